// Pieces on a page: building them from the loose curves and dissolving them again, the
// outer-contour recognition, the piece list operations and the spacing checks.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "document/NestedContour.h"
#include "document/PolygonBox.h"
#include "document/TAVIDoc.h"
#include "geometry/BoxGrid.h"
#include "geometry/PieceInterference.h"
#include "geometry/RingCycle.h"
#include "geometry/Settings.h"

// Containment and spacing compare every curve or piece with every other in their straight
// form. Here a box test decides first which pairs can matter at all (PolygonBox.h says why a
// box is enough for containment), and a grid lists those neighbours, so the work follows the
// number of neighbours instead of the number of pairs. Only pairs whose test cannot succeed
// are left out, and the others run in the original order, so the results are the same.
// Copies of one contour, which all lie near each other, are sorted into classes
// (RingCycle.h) where every test gives them the same answers, and each class is tested once.

namespace
{
// What the containment test of a piece needs to know about its first curve.
struct SPieceOutline
{
    bool bCanContain = false; // has a first curve of at least two points
    bool bBoxed = false;      // nothing outside box can be inside it
    SGridBox box;
};

SPieceOutline OutlineOf(const CPiece* pPiece)
{
    SPieceOutline o;
    if (pPiece->m_arrCurves.empty())
        return o;
    const CPointArray& pts = pPiece->GetFirstCurve()->Pts();
    // PointInPolygon finds nothing inside fewer than two points.
    if (pts.size() < 2)
        return o;
    o.bCanContain = true;
    o.box = BoxOfPoints(pts);
    o.bBoxed = IsBoxedPolygon(pts);
    return o;
}

// Whether the piece's containment test can accept the curve (whose points are in box).
bool MayContain(const SPieceOutline& o, const SGridBox& box, bool bCurveInRange)
{
    if (!o.bCanContain)
        return false;
    return !o.bBoxed || !bCurveInRange || o.box.Overlaps(box);
}

// The boxes of grid that overlap box, and the ones left out of the grid because their inside
// is not bounded by their box, in ascending order. Those have empty boxes in the grid, so no
// index comes twice.
void QueryWithUnboxed(const CBoxGrid& grid, const SGridBox& box, const std::vector<int>& anUnboxed,
                      std::vector<int>& anOut)
{
    grid.Query(box, anOut);
    anOut.insert(anOut.end(), anUnboxed.begin(), anUnboxed.end());
    std::sort(anOut.begin(), anOut.end());
}

long long PieceDistanceUnits()
{
    return static_cast<long long>(g_Settings.m_nPieceDistance) * 40;
}
} // namespace

void CTAVIDoc::PrepareCurves()
{
    for (auto& pCurve : PageCurves())
    {
        pCurve->CalcBoundingBox();
        pCurve->AutoClose();
        pCurve->SetOutlineFlag();
    }
}

void CTAVIDoc::ResolveNestedContours()
{
    CCurveList& curves = PageCurves();
    if (curves.size() < 2)
        return;
    // Only the outermost candidates keep the flag. Where edges run along each other (a frame
    // with no margin) containment is no chain, so clearing pair by pair in list order would
    // make the result depend on the order and regrouping a page would change its pieces:
    // every candidate is judged against all the candidates the call began with.
    std::vector<CCurve*> cand;
    for (const auto& pCurve : curves)
    {
        if (pCurve->m_bOutline)
            cand.push_back(pCurve.get());
    }
    ResolveOuterContours(cand);
}

void CTAVIDoc::MakePiecesFromContours()
{
    CCurveList& curves = PageCurves();
    CPieceList& pieces = PagePieces();
    CCurveList keep;
    keep.reserve(curves.size());
    for (auto& pCurve : curves)
    {
        pCurve->CalcBoundingBox();
        if (!pCurve->m_bOutline)
        {
            keep.push_back(std::move(pCurve));
            continue;
        }
        auto pPiece = std::make_unique<CPiece>();
        pPiece->m_nMinX = pCurve->m_nMinX;
        pPiece->m_nMaxX = pCurve->m_nMaxX;
        pPiece->m_nMinY = pCurve->m_nMinY;
        pPiece->m_nMaxY = pCurve->m_nMaxY;
        pPiece->m_arrCurves.push_back(std::move(pCurve));
        pieces.push_back(std::move(pPiece));
    }
    curves = std::move(keep);
}

void CTAVIDoc::AssignCurvesToPiece(CPiece* pPiece)
{
    CCurveList& curves = PageCurves();
    const SPieceOutline outline = OutlineOf(pPiece);
    std::unique_ptr<CContourRegion> pRegion;
    CCurveList keep;
    keep.reserve(curves.size());
    for (auto& pCurve : curves)
    {
        pCurve->CalcBoundingBox();
        // A curve without points lies inside nothing.
        const CPointArray& pts = pCurve->Pts();
        bool bInside = false;
        if (!pts.empty() && !pPiece->m_arrCurves.empty())
        {
            const SGridBox box = BoxOfPoints(pts);
            if (pCurve->IsOutlineCandidate())
            {
                if (!pRegion)
                    pRegion = std::make_unique<CContourRegion>(pPiece->GetFirstCurve()->Pts());
                bInside = pRegion->Holds(pts);
            }
            if (!bInside)
                bInside = MayContain(outline, box, IsInSafeRange(box)) &&
                          pPiece->ContainsCurve(pCurve.get());
        }
        if (bInside)
            pPiece->m_arrCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);
}

void CTAVIDoc::FillPieces()
{
    // A contour that could have been an outer contour goes to the piece of the first outer
    // contour, in list order, that it lies in, as its role was decided by; any other curve,
    // and a contour that lies in none (the tolerance adds up along a chain of nested
    // contours), to the first piece that contains one of its vertices or segment midpoints.
    // The pieces receive their curves in loose-list order.
    CPieceList& pieces = PagePieces();
    CCurveList& curves = PageCurves();
    if (pieces.empty())
        return;

    const std::size_t nPieces = pieces.size();
    // Pieces whose first curves are copies of one ring running the same way answer every
    // curve alike (the vertex test adds the same crossing for each edge, none for an edge of
    // no length; the region is the same): only the first of them can take a curve.
    std::vector<SPieceOutline> outlines(nPieces);
    std::vector<SRingItem> rings(nPieces);
    for (std::size_t k = 0; k < nPieces; ++k)
    {
        outlines[k] = OutlineOf(pieces[k].get());
        if (!outlines[k].bCanContain)
            continue;
        const SGridBox& b = outlines[k].box;
        rings[k] = {&pieces[k]->GetFirstCurve()->Pts(),
                    {CPoint(static_cast<int>(b.nMinX), static_cast<int>(b.nMinY)),
                     CPoint(static_cast<int>(b.nMaxX), static_cast<int>(b.nMaxY))}};
    }
    std::vector<char> abTakes(nPieces, 0);
    for (std::size_t k : FirstMembers(NumberRingClasses(rings, false)))
        abTakes[k] = 1;

    std::vector<SGridBox> boxes(nPieces, SGridBox{1, 1, 0, 0});
    std::vector<int> anUnboxed;
    for (std::size_t k = 0; k < nPieces; ++k)
    {
        if (!outlines[k].bCanContain || !abTakes[k])
            continue;
        if (outlines[k].bBoxed)
            boxes[k] = outlines[k].box;
        else
            anUnboxed.push_back(static_cast<int>(k));
    }
    const CBoxGrid grid(std::move(boxes));
    std::vector<std::unique_ptr<CContourRegion>> regions(nPieces);
    auto holds = [&](std::size_t k, const CPointArray& pts, const SGridBox& box)
    {
        if (!BoxMayLieIn(box, outlines[k].box))
            return false;
        if (!regions[k])
            regions[k] = std::make_unique<CContourRegion>(pieces[k]->GetFirstCurve()->Pts());
        return regions[k]->Holds(pts);
    };

    CCurveList keep;
    keep.reserve(curves.size());
    std::vector<int> anNear;
    for (auto& pCurve : curves)
    {
        pCurve->CalcBoundingBox();
        const CPointArray& pts = pCurve->Pts();
        CPiece* pOwner = nullptr;
        if (!pts.empty())
        {
            const SGridBox box = BoxOfPoints(pts);
            anNear.clear();
            if (IsInSafeRange(box))
            {
                QueryWithUnboxed(grid, box, anUnboxed, anNear);
            }
            else
            {
                for (std::size_t k = 0; k < nPieces; ++k)
                {
                    if (outlines[k].bCanContain && abTakes[k])
                        anNear.push_back(static_cast<int>(k));
                }
            }
            if (pCurve->IsOutlineCandidate())
            {
                for (int k : anNear)
                {
                    if (holds(static_cast<std::size_t>(k), pts, box))
                    {
                        pOwner = pieces[static_cast<std::size_t>(k)].get();
                        break;
                    }
                }
            }
            for (std::size_t n = 0; n < anNear.size() && !pOwner; ++n)
            {
                CPiece* pPiece = pieces[static_cast<std::size_t>(anNear[n])].get();
                if (pPiece->ContainsCurve(pCurve.get()))
                    pOwner = pPiece;
            }
        }
        if (pOwner)
            pOwner->m_arrCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);
}

void CTAVIDoc::BuildPieces()
{
    PrepareCurves();
    ResolveNestedContours();
    MakePiecesFromContours();
    FillPieces();
}

void CTAVIDoc::DissolvePieces()
{
    CCurveList& curves = PageCurves();
    CPieceList& pieces = PagePieces();
    for (auto& pPiece : pieces)
    {
        for (auto& pCurve : pPiece->m_arrCurves)
            curves.push_back(std::move(pCurve));
        pPiece->m_arrCurves.clear();
    }
    pieces.clear();
}

void CTAVIDoc::AutoOuterContour()
{
    CCurveList& curves = PageCurves();
    for (auto& pCurve : curves)
    {
        if (pCurve->m_nTool != TOOL_DRILL)
            pCurve->m_nTool = TOOL_PEN;
    }
    for (auto& pCurve : curves)
    {
        const CPointArray& pts = pCurve->Pts();
        if (pts.size() < 4)
            continue;
        const double w =
            static_cast<double>(static_cast<long long>(pCurve->m_nMaxX) - pCurve->m_nMinX) / 40.0;
        const double h =
            static_cast<double>(static_cast<long long>(pCurve->m_nMaxY) - pCurve->m_nMinY) / 40.0;
        if (w < 10 || h < 10 || w * h < 900)
            continue;
        if (std::llabs(static_cast<long long>(pts.front().x) - pts.back().x) <= 12 &&
            std::llabs(static_cast<long long>(pts.front().y) - pts.back().y) <= 12)
            pCurve->m_nTool = TOOL_MILL3;
    }
}

void CTAVIDoc::NumberPieces()
{
    CPieceList& pieces = PagePieces();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->m_nOrder = static_cast<int>(i);
}

void CTAVIDoc::ClearPieceSelection()
{
    for (auto& pPiece : PagePieces())
        pPiece->m_nState = PIECE_NORMAL;
}

void CTAVIDoc::PutAllPiecesBack()
{
    CPieceList& pieces = PagePieces();
    for (auto& pPiece : pieces)
    {
        pPiece->m_nState = PIECE_NORMAL;
        m_arrListPieces.push_back(std::move(pPiece));
    }
    pieces.clear();
}

void CTAVIDoc::ReturnSelectedPieces()
{
    CPieceList& pieces = PagePieces();
    CPieceList keep;
    keep.reserve(pieces.size());
    for (auto& pPiece : pieces)
    {
        if (pPiece->m_nState == PIECE_SELECTED)
        {
            pPiece->m_nState = PIECE_NORMAL;
            m_arrListPieces.push_back(std::move(pPiece));
        }
        else
            keep.push_back(std::move(pPiece));
    }
    pieces = std::move(keep);
}

void CTAVIDoc::DeleteSelectedPieces()
{
    CPieceList& pieces = PagePieces();
    std::erase_if(pieces, [](const auto& pPiece) { return pPiece->m_nState == PIECE_SELECTED; });
    CheckPieceSpacing();
}

void CTAVIDoc::MergeSelectedPieces()
{
    CPieceList& pieces = PagePieces();
    auto itFirst =
        std::find_if(pieces.begin(), pieces.end(),
                     [](const auto& pPiece) { return pPiece->m_nState == PIECE_SELECTED; });
    if (itFirst == pieces.end())
        return;
    CPiece* pFirst = itFirst->get();
    const std::size_t nFirst = static_cast<std::size_t>(itFirst - pieces.begin());
    CPieceList keep;
    keep.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        auto& pPiece = pieces[i];
        if (i <= nFirst || pPiece->m_nState != PIECE_SELECTED)
        {
            keep.push_back(std::move(pPiece));
            continue;
        }
        for (const auto& pCurve : pPiece->m_arrCurves)
        {
            auto pCopy = std::make_unique<CCurve>();
            pCopy->Copy(pCurve.get());
            pFirst->m_arrCurves.push_back(std::move(pCopy));
        }
        pPiece.reset();
    }
    pieces = std::move(keep);
}

void CTAVIDoc::CheckPieceSpacing()
{
    CPieceList& pieces = PagePieces();
    for (auto& pPiece : pieces)
        pPiece->m_bTooClose = FALSE;
    if (pieces.size() < 2)
        return;

    // Every piece of a pair gets a fresh box; a piece without curves has none and cannot
    // crowd another.
    const std::size_t nPieces = pieces.size();
    const long long d = PieceDistanceUnits();
    const long long nReach = std::max(d, 0LL);
    std::vector<SGridBox> boxes(nPieces, SGridBox{1, 1, 0, 0});
    // Pieces with one box whose first curves PiecesInterfere reads alike are one class.
    std::vector<SRingItem> rings(nPieces);
    for (std::size_t k = 0; k < nPieces; ++k)
    {
        CPiece* pPiece = pieces[k].get();
        if (pPiece->m_arrCurves.empty())
            continue;
        pPiece->RecalcBoundingBox();
        // Two boxes come closer than d on both axes only if these widened boxes meet.
        boxes[k] = {pPiece->m_nMinX, pPiece->m_nMinY, pPiece->m_nMaxX + nReach,
                    pPiece->m_nMaxY + nReach};
        const CCurve* pFirst = pPiece->GetFirstCurve();
        if (!pFirst)
            continue;
        const std::optional<CPoint> lone = LoneFirstPoint(pFirst->Pts());
        rings[k] = {&pFirst->Pts(),
                    {CPoint(pPiece->m_nMinX, pPiece->m_nMinY),
                     CPoint(pPiece->m_nMaxX, pPiece->m_nMaxY), CPoint(lone ? 1 : 0, 0),
                     lone.value_or(CPoint())}};
    }
    const std::vector<int> anClass = NumberRingClasses(rings, false);
    const std::vector<std::size_t> anFirst = FirstMembers(anClass);
    const std::size_t nClasses = anFirst.size();
    std::vector<std::size_t> anSecond(nClasses, nPieces), anLast(nClasses, 0);
    for (std::size_t k = 0; k < nPieces; ++k)
    {
        const std::size_t c = static_cast<std::size_t>(anClass[k]);
        if (k != anFirst[c] && anSecond[c] == nPieces)
            anSecond[c] = k;
        anLast[c] = k;
    }
    std::vector<SGridBox> classBoxes;
    classBoxes.reserve(nClasses);
    for (std::size_t k : anFirst)
        classBoxes.push_back(boxes[k]);
    const CBoxGrid grid(std::move(classBoxes));

    // The test of a pair with piece i first, as for i < j: the order can change the answer.
    auto tooClose = [&](std::size_t i, std::size_t j)
    {
        const CPiece* pI = pieces[i].get();
        const CPiece* pJ = pieces[j].get();
        const bool bNear = pI->m_nMinX < pJ->m_nMaxX + d && pJ->m_nMinX < pI->m_nMaxX + d &&
                           pI->m_nMinY < pJ->m_nMaxY + d && pJ->m_nMinY < pI->m_nMaxY + d;
        return bNear && PiecesInterfere(pI, pJ) < 1;
    };
    // Each pair of classes is tested once in each order that some pair of their pieces
    // takes. A piece is then too close when a pair within its class is, or a test of its
    // class first is with a class that has a later piece, or one of its class second with a
    // class that has an earlier piece: the latest such later piece and the earliest such
    // earlier one are all a class needs to know.
    std::vector<char> abWithin(nClasses, 0);
    std::vector<std::size_t> anLatestAfter(nClasses, 0), anEarliestBefore(nClasses, nPieces);
    std::vector<int> anNear;
    for (std::size_t c = 0; c < nClasses; ++c)
    {
        const std::size_t i = anFirst[c];
        if (pieces[i]->m_arrCurves.empty())
            continue;
        if (anSecond[c] < nPieces)
            abWithin[c] = tooClose(i, anSecond[c]) ? 1 : 0;
        grid.Query(boxes[i], anNear);
        for (int nc : anNear)
        {
            const std::size_t c2 = static_cast<std::size_t>(nc);
            if (c2 <= c)
                continue;
            // Classes are numbered by their first pieces: this class has the earlier one.
            const std::size_t j = anFirst[c2];
            if (tooClose(i, j))
            {
                anLatestAfter[c] = std::max(anLatestAfter[c], anLast[c2]);
                anEarliestBefore[c2] = std::min(anEarliestBefore[c2], i);
            }
            if (j < anLast[c] && tooClose(j, i))
            {
                anLatestAfter[c2] = std::max(anLatestAfter[c2], anLast[c]);
                anEarliestBefore[c] = std::min(anEarliestBefore[c], j);
            }
        }
    }
    for (std::size_t k = 0; k < nPieces; ++k)
    {
        const std::size_t c = static_cast<std::size_t>(anClass[k]);
        if (abWithin[c] || k < anLatestAfter[c] || k > anEarliestBefore[c])
            pieces[k]->m_bTooClose = TRUE;
    }
}

int CTAVIDoc::CheckMovedPiece()
{
    CPieceList& pieces = PagePieces();
    auto itFloating =
        std::find_if(pieces.begin(), pieces.end(),
                     [](const auto& pPiece) { return pPiece->m_nState == PIECE_FLOATING; });
    if (itFloating == pieces.end())
        return 0;
    const CPiece* pFloating = itFloating->get();
    for (const auto& pPiece : pieces)
    {
        if (pPiece.get() == pFloating)
            continue;
        const int r = PiecesInterfere(pPiece.get(), pFloating);
        if (r == -1)
            return -1;
        if (r == 0)
            return 0;
    }
    return 1;
}
