// CFramePieceCheck asks whether the paths a frame command adds keep out of the piece it would
// leave: the curves the frame is built around, which it must also hold, and every loose curve
// and other piece within the frame's box. The curves are prepared once, as the piece will
// hold them, so that the same piece can be asked about many trial frames.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "document/FrameFit.h"
#include "document/NestedContour.h"
#include "geometry/GeomUtil.h"
#include "geometry/IntrusionCheck.h"
#include "geometry/ToleranceContour.h"

class CFramePieceCheck
{
public:
    explicit CFramePieceCheck(const SFrameSurroundings& around);

    // The frame the checks below ask about, and its piece: the curves it is built around,
    // and every loose curve and other piece within its box. What the frame then takes in lies
    // in its region as well, but what its notches or slots would cut through does not.
    void SetFrame(const CCurve& frame);

    // Points where the frame's path comes into its piece, and points of the curves it is
    // built around that it leaves outside.
    std::vector<DPoint> FrameConflicts() const;

    // Whether a box lies beyond the frame, comes into its piece or holds a curve of it.
    bool BoxesConflict(const CCurveList& boxes) const;

private:
    struct SPrepared
    {
        CPointArray pts;
        SGridBox box{1, 1, 0, 0};
        CIntrusionCheck check{kContourTolerance};
    };

    // Whether the frame holds a curve that keeps farther than the tolerance from its path:
    // such a curve lies wholly on one side of it, the side of its first point. False when
    // the curve comes near the path, and only the whole test can tell.
    bool HeldAwayFromPath(const CIntrusionPath& path, const CPointArray& pts) const;
    // A curve as the piece will hold it: the grouping after framing closes a curve whose
    // ends nearly meet.
    const SPrepared& Prepared(const CCurve* pCurve);

    const SFrameSurroundings& m_around;
    std::vector<SGridBox> m_looseBoxes;
    std::vector<SGridBox> m_pieceBoxes;
    std::unordered_map<const CCurve*, SPrepared> m_prepared;
    CPointArray m_framePts;
    std::unique_ptr<CContourRegion> m_pRegion;
    std::unique_ptr<CToleranceContour> m_pEdge;
    std::vector<const SPrepared*> m_piece;
};
