// Pieces under the mouse: selection by click and by box, picking a piece up, dragging it,
// dropping it with the slide-back that keeps pieces apart, the cut order set by clicks, and
// the unplaced pieces placed on the page or thrown away.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// A drop slides back by at most this many ordinary steps; the next one puts the piece back
// where it was picked up.
constexpr int kMaxDropSteps = 120;
// Outer-contour edges shorter than this do not select a piece by crossing the box.
constexpr double kMinCrossingEdge = 5.0;

int SatInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// One slide-back step of an offset component toward 0: a component within the threshold
// becomes 0.
long long Reduce(long long c, long long nStep, long long nThreshold)
{
    if (std::llabs(c) < nThreshold)
        return 0;
    return c > 0 ? c - nStep : c + nStep;
}

bool EdgeCrossesBox(const CPoint& a, const CPoint& b, const double (&sides)[4][4])
{
    if (DistanceInt(a.x, a.y, b.x, b.y) < kMinCrossingEdge)
        return false;
    for (const auto& s : sides)
    {
        if (SegmentsIntersect(a.x, a.y, b.x, b.y, s[0], s[1], s[2], s[3]))
            return true;
    }
    return false;
}

// Whether an edge of the closed outline (the last vertex back to the first included)
// crosses a side of the box.
bool OutlineCrossesBox(const CPointArray& pts, const double (&sides)[4][4])
{
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        if (EdgeCrossesBox(pts[i], pts[i + 1 == n ? 0 : i + 1], sides))
            return true;
    }
    return false;
}
} // namespace

CPiece* CTAVIDoc::GetFloatingPiece() const
{
    for (const auto& pPiece : PagePieces())
    {
        if (pPiece->m_nState == PIECE_FLOATING)
            return pPiece.get();
    }
    return nullptr;
}

CPiece* CTAVIDoc::GetSelectedPiece()
{
    CPiece* pFirst = nullptr;
    for (const auto& pPiece : PagePieces())
    {
        if (!pFirst && pPiece->m_nState == PIECE_SELECTED)
            pFirst = pPiece.get();
        else
            pPiece->m_nState = PIECE_NORMAL;
    }
    return pFirst;
}

void CTAVIDoc::TogglePieceSelection(CPiece* pPiece, BOOL bAdd)
{
    if (!bAdd && pPiece->m_nState != PIECE_FLOATING)
        ClearPieceSelection();
    pPiece->m_nState = pPiece->m_nState == PIECE_NORMAL ? PIECE_SELECTED : PIECE_NORMAL;
    pPiece->UpdateScreenPts();
}

void CTAVIDoc::SelectPiecesInBox(int nMinX, int nMinY, int nMaxX, int nMaxY)
{
    ClearPieceSelection();
    const double x1 = nMinX, y1 = nMinY, x2 = nMaxX, y2 = nMaxY;
    const double sides[4][4] = {
        {x1, y1, x2, y1},
        {x2, y1, x2, y2},
        {x2, y2, x1, y2},
        {x1, y2, x1, y1},
    };
    for (auto& pPiece : PagePieces())
    {
        if (pPiece->m_arrCurves.empty())
            continue;
        pPiece->RecalcBoundingBox();
        const bool bInside = pPiece->m_nMinX > nMinX && pPiece->m_nMaxX < nMaxX &&
                             pPiece->m_nMinY > nMinY && pPiece->m_nMaxY < nMaxY;
        if (bInside || OutlineCrossesBox(pPiece->GetFirstCurve()->Pts(), sides))
            pPiece->m_nState = PIECE_SELECTED;
    }
}

std::unique_ptr<CPiece> CTAVIDoc::PickUpPiece(CPiece* pPiece)
{
    ClearPieceSelection();
    auto pBackup = std::make_unique<CPiece>();
    pBackup->CopyFrom(pPiece);
    pPiece->m_nState = PIECE_FLOATING;
    pPiece->UpdateScreenPts();
    return pBackup;
}

void CTAVIDoc::DragFloatingPiece(CPiece* pPiece, int dx, int dy)
{
    pPiece->Offset(dx, dy);
    if (pPiece->m_arrCurves.empty())
        return;
    pPiece->NormalizePosition();
    pPiece->RecalcBoundingBox();
    pPiece->UpdateScreenPts();
}

int CTAVIDoc::DropFloatingPiece(std::unique_ptr<CPiece> pBackup, BOOL bStay)
{
    CPieceList& pieces = PagePieces();
    CPiece* pFloating = GetFloatingPiece();
    if (!pFloating || !pBackup)
        return DROP_NONE;
    const CPiece& backup = *pBackup;

    // A piece that crowded another where it was picked up may crowd one where it is put.
    if (backup.m_bTooClose || backup.m_arrCurves.empty() || pFloating->m_arrCurves.empty())
    {
        pFloating->m_nState = PIECE_NORMAL;
        CheckPieceSpacing();
        pFloating->UpdateScreenPts();
        return DROP_AS_IS;
    }

    pBackup->RecalcBoundingBox();
    pFloating->RecalcBoundingBox();
    // The way back from where the piece lies to where it was picked up.
    long long dx = static_cast<long long>(backup.m_nMinX) - pFloating->m_nMinX;
    long long dy = static_cast<long long>(backup.m_nMinY) - pFloating->m_nMinY;
    const bool bMajorX = std::fabs(static_cast<double>(dx)) > std::fabs(static_cast<double>(dy));
    const long long nDistance = g_Settings.m_nPieceDistance;

    int r = CheckMovedPiece();
    int nSteps = 0;
    while (r != 1 && !bStay)
    {
        pFloating->RecalcBoundingBox();
        dx = static_cast<long long>(backup.m_nMinX) - pFloating->m_nMinX;
        dy = static_cast<long long>(backup.m_nMinY) - pFloating->m_nMinY;
        // Overlapping outlines move in large steps, a piece that is only too close in 1 mm.
        const long long nStep = r == -1 ? nDistance * 20 : 40;
        const long long nThreshold = nStep + 10;
        long long& major = bMajorX ? dx : dy;
        long long& minor = bMajorX ? dy : dx;
        if (minor != 0)
            minor = Reduce(minor, nStep, nThreshold);
        else
            major = Reduce(major, nStep, nThreshold);
        if (nSteps > kMaxDropSteps)
            dx = dy = 0;
        ++nSteps;

        // The piece keeps the shape it had when it was picked up, only translated.
        auto pMoved = std::make_unique<CPiece>();
        pMoved->CopyFrom(&backup);
        pMoved->Offset(SatInt(-dx), SatInt(-dy));
        pMoved->m_nState = PIECE_FLOATING;
        auto it = std::find_if(pieces.begin(), pieces.end(),
                               [pFloating](const auto& p) { return p.get() == pFloating; });
        *it = std::move(pMoved);
        pFloating = it->get();

        if (dx == 0 && dy == 0)
        {
            pFloating->m_nState = PIECE_NORMAL;
            CheckPieceSpacing();
            pFloating->UpdateScreenPts();
            return DROP_RETURNED;
        }
        r = CheckMovedPiece();
    }

    pFloating->m_nState = PIECE_SELECTED;
    CheckPieceSpacing();
    pFloating->UpdateScreenPts();
    return DROP_PLACED;
}

void CTAVIDoc::CancelPickUp(std::unique_ptr<CPiece> pBackup)
{
    CPieceList& pieces = PagePieces();
    auto it = std::find_if(pieces.begin(), pieces.end(),
                           [](const auto& p) { return p->m_nState == PIECE_FLOATING; });
    if (it == pieces.end())
        return;
    if (!pBackup)
    {
        // A piece that floats with no copy of where it came from (a project saved while a
        // piece floated) is put down where it lies.
        for (auto& pPiece : pieces)
        {
            if (pPiece->m_nState == PIECE_FLOATING)
                pPiece->m_nState = PIECE_NORMAL;
        }
        CheckPieceSpacing();
        return;
    }
    pBackup->UpdateScreenPts();
    *it = std::move(pBackup);
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const auto& p) { return p->m_nState == PIECE_FLOATING; }),
                 pieces.end());
    CheckPieceSpacing();
}

BOOL CTAVIDoc::MovePieceToOrder(const CPiece* pPiece, int nPos)
{
    CPieceList& pieces = PagePieces();
    auto it = std::find_if(pieces.begin(), pieces.end(),
                           [pPiece](const auto& p) { return p.get() == pPiece; });
    if (it == pieces.end() || nPos < 0 || static_cast<std::size_t>(nPos) >= pieces.size())
        return FALSE;
    auto pTaken = std::move(*it);
    pieces.erase(it);
    pieces.insert(pieces.begin() + nPos, std::move(pTaken));
    NumberPieces();
    return TRUE;
}

BOOL CTAVIDoc::PlaceListPiece(int nIndex)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_arrListPieces.size())
        return FALSE;
    auto it = m_arrListPieces.begin() + nIndex;
    (*it)->UpdateScreenPts();
    PagePieces().push_back(std::move(*it));
    m_arrListPieces.erase(it);
    // Its mark from the page it was put back from says nothing about where it lands now.
    CheckPieceSpacing();
    return TRUE;
}

void CTAVIDoc::ClearListPieces()
{
    m_arrListPieces.clear();
}

void CTAVIDoc::AddDrawnCurve(std::unique_ptr<CCurve> pCurve)
{
    PageCurves().push_back(std::move(pCurve));
}
