// Whether a frame built around curves keeps out of the piece it would leave, judged by the
// path the cutter takes, and the refusal that names the side or corner at fault and the
// setting, with its value, that would make the frame fit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/TAVIDoc.h"

enum class EFrameVariant
{
    V1,
    V2,
    V3,
};

// A frame built by the variant's builders, before anything on the page changes.
struct STrialFrame
{
    int nResult = -1; // the builders'
    std::unique_ptr<CCurve> pFrame;
    CCurveList boxes; // the curves the builders added after the piece's own
};

// The curves a frame is built around, and what else on the page it may take into its piece.
struct SFrameSurroundings
{
    std::vector<const CCurve*> own;
    std::vector<const CCurve*> loose;  // loose curves not among own
    std::vector<const CPiece*> pieces; // pieces other than the one framed
};

// The variant's builders around a piece made of these curves, their messages shown as they
// give them; the curves are not changed.
STrialFrame BuildTrialFrame(const std::vector<const CCurve*>& curves, EFrameVariant nVariant);

// Whether the frame's paths (the frame with its corners, notches and slots, and each box) keep
// out of its piece: the curves it is built around, which it must also hold, and every loose
// curve and other piece that lies within the frame's box. No path may come farther than the
// contour tolerance inside a closed curve of the piece or cross an open one, and no box may
// lie beyond the frame or hold a curve of the piece. Otherwise returns the refusal, in the
// user's language, naming the cause and where, and the setting that would make it fit; empty
// when the frame fits.
std::string FrameRefusal(EFrameVariant nVariant, const STrialFrame& trial,
                         const SFrameSurroundings& around);
