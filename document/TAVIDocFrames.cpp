// Frames around the selected curves or pieces of the current page, and the tool-radius
// compensation of the pieces' milling curves.
#include "document/TAVIDoc.h"

#include <algorithm>

#include "document/CompensationSteps.h"
#include "document/NestedContour.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
enum class FrameVariant
{
    V1,
    V2,
    V3,
};

// The variant's builders on the piece, whose box is current; their result.
int RunBuilders(CPiece& piece, FrameVariant nVariant)
{
    switch (nVariant)
    {
    case FrameVariant::V1:
    {
        // Boxes placed around a frame that was refused would be milled into the template
        // after the user was told the frame failed.
        const int nResult = piece.CreateOutlineV1();
        if (nResult == 0)
            piece.AddLocatingBoxesV1();
        return nResult;
    }
    case FrameVariant::V2:
        return piece.CreateOutlineV2();
    case FrameVariant::V3:
        return piece.CreateOutlineV3();
    }
    return -1;
}

// A frame built around copies of the curves it is for, before anything on the page changes.
struct STrialFrame
{
    int nResult = -1; // the builders'
    std::unique_ptr<CCurve> pFrame;
    CCurveList boxes; // the curves the builders added after the piece's own
};

STrialFrame BuildTrialFrame(const std::vector<const CCurve*>& curves, FrameVariant nVariant)
{
    STrialFrame trial;
    CPiece piece;
    for (const CCurve* pCurve : curves)
    {
        auto pCopy = std::make_unique<CCurve>();
        pCopy->Copy(pCurve);
        piece.m_arrCurves.push_back(std::move(pCopy));
    }
    piece.RecalcBoundingBox();
    trial.nResult = RunBuilders(piece, nVariant);
    if (trial.nResult != 0)
        return trial;
    trial.pFrame = std::move(piece.m_arrCurves.front());
    for (std::size_t i = 1 + curves.size(); i < piece.m_arrCurves.size(); ++i)
        trial.boxes.push_back(std::move(piece.m_arrCurves[i]));
    return trial;
}

// A frame that does not hold everything in its piece would be milled through the template or
// into a neighbour: it is refused with a message naming the cause.
bool FrameHoldsItsPiece(const STrialFrame& trial, const std::vector<const CCurve*>& curves)
{
    const CContourRegion frame(trial.pFrame->Pts());
    const int nLanguage = g_Settings.m_nLanguage;
    for (const CCurve* pCurve : curves)
    {
        if (!pCurve->Pts().empty() && !frame.Holds(pCurve->Pts()))
        {
            AfxMessageBox(ChooseText(nLanguage,
                                     "边距太小,外框的圆角、缺口或卡槽会切入裁片,创建外框失败",
                                     "Margins too small for the frame's rounded corners, notches "
                                     "or slots: failed to create outline"));
            return false;
        }
    }
    for (const auto& pBox : trial.boxes)
    {
        if (!frame.Holds(pBox->Pts()))
        {
            AfxMessageBox(ChooseText(nLanguage, "定位框超出外框,创建外框失败",
                                     "Locating boxes lie beyond the frame: failed to create "
                                     "outline"));
            return false;
        }
    }
    return true;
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

bool FrameSelectedCurves(CTAVIDoc& doc, FrameVariant nVariant)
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
    if (trial.nResult == 0 && !FrameHoldsItsPiece(trial, selected))
        return false;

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

bool FrameSelectedPieces(CTAVIDoc& doc, FrameVariant nVariant)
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
        if (trial.nResult == 0 && !FrameHoldsItsPiece(trial, merged))
            return false;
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
    return FrameSelectedCurves(*this, FrameVariant::V1);
}

BOOL CTAVIDoc::AddFrameV2()
{
    return FrameSelectedCurves(*this, FrameVariant::V2);
}

BOOL CTAVIDoc::AddFrameV3()
{
    return FrameSelectedCurves(*this, FrameVariant::V3);
}

BOOL CTAVIDoc::AddFrameV1ToPieces()
{
    return FrameSelectedPieces(*this, FrameVariant::V1);
}

BOOL CTAVIDoc::AddFrameV2ToPieces()
{
    return FrameSelectedPieces(*this, FrameVariant::V2);
}

BOOL CTAVIDoc::AddFrameV3ToPieces()
{
    return FrameSelectedPieces(*this, FrameVariant::V3);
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
