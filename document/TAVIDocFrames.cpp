// Frames around the selected curves or pieces of the current page, and the tool-radius
// compensation of the pieces' milling curves.
#include "document/TAVIDoc.h"

#include <algorithm>

#include "document/CompensationSteps.h"
#include "document/NestedContour.h"

namespace
{
enum class FrameVariant
{
    V1,
    V2,
    V3,
};

// The frame is the piece's outer contour now: a contour it encloses (the piece's old outline,
// the outlines of merged pieces, locating boxes) is an inner cut, milled before the frame.
// Building the pieces again would find the same, so every job of the page cuts in one order.
void HandOuterContourToFrame(CPiece& piece)
{
    const SContourShape frame = ShapeOf(piece.GetFirstCurve());
    for (std::size_t i = 1; i < piece.m_arrCurves.size(); ++i)
    {
        CCurve& curve = *piece.m_arrCurves[i];
        if (curve.m_bOutline && TakesOuterContour(frame, ShapeOf(&curve), true))
            curve.m_bOutline = FALSE;
    }
}

// The builders report a refusal themselves; the piece is kept either way.
void BuildFrame(CPiece& piece, FrameVariant nVariant)
{
    if (piece.m_arrCurves.empty())
        return;
    piece.RecalcBoundingBox();
    int nResult = -1;
    switch (nVariant)
    {
    case FrameVariant::V1:
        // Boxes placed around a frame that was refused would be milled into the template
        // after the user was told the frame failed.
        nResult = piece.CreateOutlineV1();
        if (nResult == 0)
            piece.AddLocatingBoxesV1();
        break;
    case FrameVariant::V2:
        nResult = piece.CreateOutlineV2();
        break;
    case FrameVariant::V3:
        nResult = piece.CreateOutlineV3();
        break;
    }
    if (nResult == 0)
        HandOuterContourToFrame(piece);
    piece.RecalcBoundingBox();
}

void FrameSelectedCurves(CTAVIDoc& doc, FrameVariant nVariant)
{
    CCurveList& curves = doc.PageCurves();
    // An empty piece has no first curve to build around.
    if (std::none_of(curves.begin(), curves.end(),
                     [](const auto& pCurve) { return pCurve->m_bSelected; }))
        return;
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
    BuildFrame(*pPiece, nVariant);
    doc.PagePieces().push_back(std::move(pPiece));
}

void FrameSelectedPieces(CTAVIDoc& doc, FrameVariant nVariant)
{
    doc.MergeSelectedPieces();
    CPieceList& pieces = doc.PagePieces();
    auto it = std::find_if(pieces.begin(), pieces.end(),
                           [](const auto& pPiece) { return pPiece->m_nState == PIECE_SELECTED; });
    if (it != pieces.end())
        BuildFrame(**it, nVariant);
}

} // namespace

void CTAVIDoc::AddFrameV1()
{
    FrameSelectedCurves(*this, FrameVariant::V1);
}

void CTAVIDoc::AddFrameV2()
{
    FrameSelectedCurves(*this, FrameVariant::V2);
}

void CTAVIDoc::AddFrameV3()
{
    FrameSelectedCurves(*this, FrameVariant::V3);
}

void CTAVIDoc::AddFrameV1ToPieces()
{
    FrameSelectedPieces(*this, FrameVariant::V1);
}

void CTAVIDoc::AddFrameV2ToPieces()
{
    FrameSelectedPieces(*this, FrameVariant::V2);
}

void CTAVIDoc::AddFrameV3ToPieces()
{
    FrameSelectedPieces(*this, FrameVariant::V3);
}

void CTAVIDoc::ApplyToolCompensation(BOOL bOuterOnFrames, BOOL bInnerOnCuts)
{
    for (auto& pPiece : PagePieces())
    {
        for (auto& pCurve : pPiece->m_arrCurves)
        {
            CCurve& curve = *pCurve;
            if (curve.m_nTool < TOOL_MILL3 || curve.m_nTool > TOOL_MILL6)
                continue;
            if (curve.m_bOutline)
            {
                if (!bOuterOnFrames)
                {
                    ClearCompensation(curve);
                    continue;
                }
                curve.m_nComp = COMP_OUTSIDE;
                CleanUpForCompensation(curve);
                curve.CalcOutsideCompensation();
                curve.UpdateScreenPts();
                continue;
            }
            curve.AutoClose();
            // Open inner cuts keep whatever compensation they had.
            if (!curve.m_bClosed)
                continue;
            if (!bInnerOnCuts)
            {
                ClearCompensation(curve);
                continue;
            }
            curve.m_nComp = COMP_INSIDE;
            CleanUpForCompensation(curve);
            curve.CalcBoundingBox();
            curve.CalcInsideCompensation();
            curve.UpdateScreenPts();
        }
    }
}
