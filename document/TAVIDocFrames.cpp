// Frames around the selected curves or pieces of the current page, and the tool-radius
// compensation of the pieces' milling curves.
#include "document/TAVIDoc.h"

#include <algorithm>

#include "document/CompensationSteps.h"
#include "document/FrameFit.h"
#include "document/NestedContour.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// A frame that would cut into its piece, mill a box outside it or leave part of it outside is
// refused with a message naming where and what to set; nothing changes.
bool FrameFits(EFrameVariant nVariant, const STrialFrame& trial, const SFrameSurroundings& around)
{
    const std::string strRefusal = FrameRefusal(nVariant, trial, around);
    if (strRefusal.empty())
        return true;
    AfxMessageBox(strRefusal);
    return false;
}

// The frame goes in front of the piece's curves, the boxes after them, as the builders put
// them.
void InstallFrame(CPiece& piece, STrialFrame& trial)
{
    piece.m_arrCurves.insert(piece.m_arrCurves.begin(), std::move(trial.pFrame));
    for (auto& pBox : trial.boxes)
        piece.m_arrCurves.push_back(std::move(pBox));
}

// Whether the points lie in the frame and bound a smaller region than it.
bool InnerToFrame(const CContourRegion& frame, const CPointArray& framePts, const CPointArray& pts)
{
    if (pts.empty() || !frame.Holds(pts))
        return false;
    return !BoxMayLieIn(frame.Box(), BoxOfPoints(pts)) || !CContourRegion(pts).Holds(framePts);
}

// The page is left grouped as the job will group it: the frame's piece takes every loose
// curve and every other piece that lies in the frame, and within the piece only contours that
// nothing in it holds stay outer contours.
void GroupAroundFrame(CTAVIDoc& doc, CPiece& framed)
{
    const CPointArray& framePts = framed.GetFirstCurve()->Pts();
    const CContourRegion frame(framePts);

    CCurveList& curves = doc.PageCurves();
    CCurveList keep;
    keep.reserve(curves.size());
    for (auto& pCurve : curves)
    {
        if (InnerToFrame(frame, framePts, pCurve->Pts()))
            framed.m_arrCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);

    CPieceList& pieces = doc.PagePieces();
    std::erase_if(pieces,
                  [&](std::unique_ptr<CPiece>& pPiece)
                  {
                      if (pPiece.get() == &framed || pPiece->m_arrCurves.empty() ||
                          !InnerToFrame(frame, framePts, pPiece->GetFirstCurve()->Pts()))
                          return false;
                      for (auto& pCurve : pPiece->m_arrCurves)
                          framed.m_arrCurves.push_back(std::move(pCurve));
                      return true;
                  });

    std::vector<CCurve*> cand;
    for (auto& pCurve : framed.m_arrCurves)
    {
        pCurve->CalcBoundingBox();
        pCurve->AutoClose();
        pCurve->SetOutlineFlag();
        if (pCurve->m_bOutline)
            cand.push_back(pCurve.get());
    }
    ResolveOuterContours(cand);
    framed.RecalcBoundingBox();
}

bool FrameSelectedCurves(CTAVIDoc& doc, EFrameVariant nVariant)
{
    CCurveList& curves = doc.PageCurves();
    std::vector<const CCurve*> selected;
    for (const auto& pCurve : curves)
    {
        if (pCurve->m_bSelected)
            selected.push_back(pCurve.get());
    }
    // An empty piece has no first curve to build around.
    if (selected.empty())
        return false;
    STrialFrame trial = BuildTrialFrame(selected, nVariant);
    if (trial.nResult == 0)
    {
        SFrameSurroundings around;
        around.own = selected;
        for (const auto& pCurve : curves)
        {
            if (!pCurve->m_bSelected)
                around.loose.push_back(pCurve.get());
        }
        for (const auto& pPiece : doc.PagePieces())
            around.pieces.push_back(pPiece.get());
        if (!FrameFits(nVariant, trial, around))
            return false;
    }

    auto pPiece = std::make_unique<CPiece>();
    CCurveList keep;
    keep.reserve(curves.size());
    for (auto& pCurve : curves)
    {
        if (pCurve->m_bSelected)
            pPiece->m_arrCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves.swap(keep);
    // A frame the builders refused (they said so) leaves the piece without it.
    if (trial.nResult == 0)
        InstallFrame(*pPiece, trial);
    pPiece->RecalcBoundingBox();
    CPiece& framed = *pPiece;
    doc.PagePieces().push_back(std::move(pPiece));
    if (trial.nResult == 0)
        GroupAroundFrame(doc, framed);
    return true;
}

bool FrameSelectedPieces(CTAVIDoc& doc, EFrameVariant nVariant)
{
    CPieceList& pieces = doc.PagePieces();
    const auto itFirst =
        std::find_if(pieces.begin(), pieces.end(),
                     [](const auto& pPiece) { return pPiece->m_nState == PIECE_SELECTED; });
    if (itFirst == pieces.end())
        return false;
    // Merging keeps the first selected piece where it is.
    const std::size_t nFirst = static_cast<std::size_t>(itFirst - pieces.begin());
    // The curves of the piece merging would make: the first selected piece's, then the later
    // selected pieces'.
    std::vector<const CCurve*> merged;
    for (const auto& pPiece : pieces)
    {
        if (pPiece->m_nState == PIECE_SELECTED)
        {
            for (const auto& pCurve : pPiece->m_arrCurves)
                merged.push_back(pCurve.get());
        }
    }
    STrialFrame trial;
    if (!merged.empty())
    {
        trial = BuildTrialFrame(merged, nVariant);
        if (trial.nResult == 0)
        {
            SFrameSurroundings around;
            around.own = merged;
            for (const auto& pCurve : doc.PageCurves())
                around.loose.push_back(pCurve.get());
            for (const auto& pPiece : pieces)
            {
                if (pPiece->m_nState != PIECE_SELECTED)
                    around.pieces.push_back(pPiece.get());
            }
            if (!FrameFits(nVariant, trial, around))
                return false;
        }
    }

    doc.MergeSelectedPieces();
    CPiece& framed = *pieces[nFirst];
    if (framed.m_arrCurves.empty())
        return true;
    if (trial.nResult == 0)
        InstallFrame(framed, trial);
    framed.RecalcBoundingBox();
    if (trial.nResult == 0)
        GroupAroundFrame(doc, framed);
    return true;
}

} // namespace

BOOL CTAVIDoc::AddFrameV1()
{
    return FrameSelectedCurves(*this, EFrameVariant::V1);
}

BOOL CTAVIDoc::AddFrameV2()
{
    return FrameSelectedCurves(*this, EFrameVariant::V2);
}

BOOL CTAVIDoc::AddFrameV3()
{
    return FrameSelectedCurves(*this, EFrameVariant::V3);
}

BOOL CTAVIDoc::AddFrameV1ToPieces()
{
    return FrameSelectedPieces(*this, EFrameVariant::V1);
}

BOOL CTAVIDoc::AddFrameV2ToPieces()
{
    return FrameSelectedPieces(*this, EFrameVariant::V2);
}

BOOL CTAVIDoc::AddFrameV3ToPieces()
{
    return FrameSelectedPieces(*this, EFrameVariant::V3);
}

void CTAVIDoc::ApplyToolCompensation(BOOL bOuterOnFrames, BOOL bInnerOnCuts)
{
    // Grouped once, as every job groups the page. Nothing below moves a drawn point, so the
    // job right after, and every later one, gives each contour the role it is compensated
    // for here. The grouping has closed every curve that nearly closes.
    ClearPieceSelection();
    DissolvePieces();
    BuildPieces();
    for (auto& pPiece : PagePieces())
    {
        for (auto& pCurve : pPiece->m_arrCurves)
        {
            CCurve& curve = *pCurve;
            if (!IsMillingCurve(curve))
                continue;
            // Open inner cuts keep whatever compensation they had.
            if (!curve.m_bOutline && !curve.m_bClosed)
                continue;
            const BOOL bWanted = curve.m_bOutline ? bOuterOnFrames : bInnerOnCuts;
            if (bWanted)
                CompensateOnSide(curve, CompensationOfRole(curve));
            else
                ClearCompensation(curve);
        }
    }
    CheckPieceSpacing();
}
