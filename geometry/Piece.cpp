/*
 * A cut piece owns its curves and keeps a box that is read from the archive, rebuilt from the
 * curve boxes or shifted along with the curves. Each call that reaches the first curve goes
 * through at(0) and throws std::out_of_range on a piece without curves. FindOutline refreshes
 * boxes and closed flags and marks at most one curve as the outer contour, which HitTest then
 * tests.
 */
#include "geometry/Piece.h"

#include <algorithm>
#include <cstdint>

#include "geometry/GeomUtil.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CPiece, CObject, 1)

namespace
{
// Summed in long long against overflow; the division truncates toward zero, so Midpoint(-3, 0) is
// -1.
int Midpoint(int a, int b)
{
    return static_cast<int>((static_cast<long long>(a) + b) / 2);
}
} // namespace

CPiece::CPiece() = default;

CPiece::~CPiece()
{
    for (auto& pCurve : m_arrCurves)
        pCurve.reset();
}

// The box is stored as four 32-bit values, max x, max y, min x, min y, before the curves, and is
// read back in that order.
void CPiece::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nMaxX) << static_cast<std::int32_t>(m_nMaxY)
           << static_cast<std::int32_t>(m_nMinX) << static_cast<std::int32_t>(m_nMinY);
        ar.WriteObjectArray(m_arrCurves);
        return;
    }
    std::int32_t nMaxX = 0, nMaxY = 0, nMinX = 0, nMinY = 0;
    ar >> nMaxX >> nMaxY >> nMinX >> nMinY;
    ar.ReadObjectArray(m_arrCurves);
    m_nMaxX = nMaxX;
    m_nMaxY = nMaxY;
    m_nMinX = nMinX;
    m_nMinY = nMinY;
}

// pSrc must not be null. The copies are appended to any curves the piece already holds.
void CPiece::CopyFrom(const CPiece* pSrc)
{
    m_nState = pSrc->m_nState;
    m_nMinX = pSrc->m_nMinX;
    m_nMaxX = pSrc->m_nMaxX;
    m_nMinY = pSrc->m_nMinY;
    m_nMaxY = pSrc->m_nMaxY;
    m_bTooClose = pSrc->m_bTooClose;
    m_arrCurves.reserve(m_arrCurves.size() + pSrc->m_arrCurves.size());
    for (const auto& pSrcCurve : pSrc->m_arrCurves)
    {
        auto pCurve = std::make_unique<CCurve>();
        pCurve->Copy(pSrcCurve.get());
        m_arrCurves.push_back(std::move(pCurve));
    }
}

CCurve* CPiece::GetFirstCurve() const
{
    return m_arrCurves.at(0).get();
}

BOOL CPiece::PtInFirstCurve(int x, int y) const
{
    return GetFirstCurve()->PointInPolygon(x, y);
}

// Vertices and segment midpoints are tested, then the last point. An empty curve throws at that
// last lookup, since size() - 1 wraps to the largest index.
BOOL CPiece::ContainsCurve(const CCurve* pCurve) const
{
    const CPointArray& pts = pCurve->Pts();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        if (PtInFirstCurve(pts[i].x, pts[i].y))
            return TRUE;
        if (PtInFirstCurve(Midpoint(pts[i].x, pts[i + 1].x), Midpoint(pts[i].y, pts[i + 1].y)))
            return TRUE;
    }
    const CPoint& last = pts.at(pts.size() - 1);
    return PtInFirstCurve(last.x, last.y);
}

// Every flag is cleared first, so at most one curve ends up marked, and none when no curve
// qualifies.
void CPiece::FindOutline()
{
    for (auto& pCurve : m_arrCurves)
    {
        pCurve->CalcBoundingBox();
        pCurve->m_bOutline = FALSE;
        pCurve->CheckClosed();
    }
    RecalcBoundingBox();
    for (auto& pCurve : m_arrCurves)
    {
        // Needs m_bClosed exactly 1 and a tool of TOOL_KNIFE or later other than TOOL_DRILL.
        if (pCurve->m_bClosed == 1 && pCurve->m_nTool >= TOOL_KNIFE &&
            pCurve->m_nTool != TOOL_DRILL)
        {
            pCurve->m_bOutline = TRUE;
            break;
        }
    }
}

void CPiece::RecalcBoundingBox()
{
    for (auto& pCurve : m_arrCurves)
        pCurve->CalcBoundingBox();
    const CCurve* pFirst = GetFirstCurve();
    m_nMinX = pFirst->m_nMinX;
    m_nMaxX = pFirst->m_nMaxX;
    m_nMinY = pFirst->m_nMinY;
    m_nMaxY = pFirst->m_nMaxY;
    for (std::size_t i = 1; i < m_arrCurves.size(); ++i)
    {
        const CCurve* pCurve = m_arrCurves[i].get();
        m_nMinX = std::min(m_nMinX, pCurve->m_nMinX);
        m_nMaxX = std::max(m_nMaxX, pCurve->m_nMaxX);
        m_nMinY = std::min(m_nMinY, pCurve->m_nMinY);
        m_nMaxY = std::max(m_nMaxY, pCurve->m_nMaxY);
    }
}

void CPiece::Offset(int dx, int dy)
{
    for (auto& pCurve : m_arrCurves)
        pCurve->Move(dx, dy);
    m_nMinX = WrapAdd(m_nMinX, dx);
    m_nMaxX = WrapAdd(m_nMaxX, dx);
    m_nMinY = WrapAdd(m_nMinY, dy);
    m_nMaxY = WrapAdd(m_nMaxY, dy);
}

void CPiece::NormalizePosition()
{
    if (m_nMinX < 0)
    {
        // Negating in unsigned arithmetic keeps INT_MIN from overflowing; a minimum of -150 moves
        // every curve by 150.
        const int dx = static_cast<int>(0u - static_cast<std::uint32_t>(m_nMinX));
        for (auto& pCurve : m_arrCurves)
            pCurve->Move(dx, 0);
        m_nMinX = 0;
    }
    if (m_nMinY < 0)
    {
        const int dy = static_cast<int>(0u - static_cast<std::uint32_t>(m_nMinY));
        for (auto& pCurve : m_arrCurves)
            pCurve->Move(0, dy);
        m_nMinY = 0;
    }
}

void CPiece::Mirror()
{
    for (auto& pCurve : m_arrCurves)
        pCurve->MirrorX(m_nMaxX);
}

void CPiece::Rotate(double a)
{
    // Fetched first, so an empty piece throws before any curve turns; the centre comes from the
    // stored box, not from the curves.
    const CCurve* pFirst = GetFirstCurve();
    const int cx = Midpoint(m_nMinX, m_nMaxX);
    const int cy = Midpoint(m_nMinY, m_nMaxY);
    for (auto& pCurve : m_arrCurves)
    {
        pCurve->Rotate(cx, cy, a);
        pCurve->CalcBoundingBox();
    }
    m_nMinX = pFirst->m_nMinX;
    m_nMaxX = pFirst->m_nMaxX;
    m_nMinY = pFirst->m_nMinY;
    m_nMaxY = pFirst->m_nMaxY;
}

void CPiece::UpdateScreenPts()
{
    for (auto& pCurve : m_arrCurves)
        pCurve->UpdateScreenPts();
}

BOOL CPiece::HitTest(int x, int y)
{
    // A piece without curves is never hit (and has no contour to look at).
    if (m_arrCurves.empty())
        return FALSE;
    // Runs on every hit test; when no outline is marked, the first curve stands in.
    FindOutline();
    const CCurve* pContour = GetFirstCurve();
    for (const auto& pCurve : m_arrCurves)
    {
        if (pCurve->m_bOutline)
        {
            pContour = pCurve.get();
            break;
        }
    }
    const CPointArray& pts = pContour->Pts();
    if (pts.size() < 2)
        return FALSE;
    int wn = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const CPoint s = WorldToScreen(pts[i].x, pts[i].y);
        const CPoint e = WorldToScreen(pts[i + 1].x, pts[i + 1].y);
        // l is the cross product of the edge with the vector from the edge start to the pixel, in
        // screen coordinates and built from long long differences. The positive factor leaves its
        // sign unchanged, and the sign is all the half-open edge test below uses.
        const double l = static_cast<double>(static_cast<long long>(e.x) - s.x) * 0.025 *
                             static_cast<double>(static_cast<long long>(y) - s.y) -
                         static_cast<double>(static_cast<long long>(x) - s.x) * 0.025 *
                             static_cast<double>(static_cast<long long>(e.y) - s.y);
        if (s.y <= y && e.y > y && l > 0)
            ++wn;
        else if (s.y > y && e.y <= y && l < 0)
            --wn;
    }
    return wn != 0 ? TRUE : FALSE;
}
