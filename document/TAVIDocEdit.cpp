// Selection and editing of the loose curves of the current page: picking, joining,
// closing, reversing, moving, deleting, copying and re-tooling them, drill rows and slots.
#include <algorithm>
#include <cmath>

#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// Ends of a merge lie closer than this to be joined.
constexpr double kJoinDistance = 20.0;

// Closure is judged by equal end coordinates alone, not by m_bClosed; the curve must have a point,
// which IsOpenPath guarantees by testing the size first.
bool IsClosedByEnds(const CCurve& curve)
{
    const CPointArray& pts = curve.Pts();
    return pts.front() == pts.back();
}

// A merge partner: two points at least, not closed.
bool IsOpenPath(const CCurve& curve)
{
    return curve.Pts().size() >= 2 && !IsClosedByEnds(curve);
}

double EndDistance(const CPoint& p, const CPoint& q)
{
    return DistanceInt(p.x, p.y, q.x, q.y);
}

// (p + q) / 2 truncated toward zero, without overflowing the sum.
CPoint Midpoint(const CPoint& p, const CPoint& q)
{
    return CPoint(static_cast<int>((static_cast<long long>(p.x) + q.x) / 2),
                  static_cast<int>((static_cast<long long>(p.y) + q.y) / 2));
}

// Tries the four end pairings in their fixed order and joins B to A by the first that
// holds. A and B are open paths.
bool JoinCurves(CCurve& a, CCurve& b)
{
    // The four ends are copied before any Reverse, because reversing swaps front and back; the
    // midpoints below are therefore taken from the original ends, whatever the order of the steps.
    const CPoint a0 = a.Pts().front();
    const CPoint aL = a.Pts().back();
    const CPoint b0 = b.Pts().front();
    const CPoint bL = b.Pts().back();
    CPoint mid;
    // Example: A ends at (100,0) and B starts at (110,0); the distance is 10, below 20, so the
    // shared point becomes (105,0).
    if (EndDistance(aL, b0) < kJoinDistance)
    {
        mid = Midpoint(aL, b0);
    }
    else if (EndDistance(aL, bL) < kJoinDistance)
    {
        mid = Midpoint(aL, bL);
        // B is reversed so that its matching end becomes its first point, which is the point
        // dropped when B's points are appended.
        b.Reverse();
    }
    else if (EndDistance(a0, b0) < kJoinDistance)
    {
        // A is reversed so that its matching start becomes its last point, the one overwritten by
        // the midpoint.
        a.Reverse();
        mid = Midpoint(a0, b0);
    }
    else if (EndDistance(a0, bL) < kJoinDistance)
    {
        a.Reverse();
        b.Reverse();
        mid = Midpoint(a0, bL);
    }
    else
    {
        return false;
    }
    // A's last point and B's first point collapse into the midpoint, so the joined curve has one
    // point fewer than the two together. B keeps its points, and the caller must remove it.
    CPointArray& pts = a.Pts();
    pts.back() = mid;
    pts.insert(pts.end(), b.Pts().begin() + 1, b.Pts().end());
    return true;
}

std::unique_ptr<CCurve> NewDrillHole(const CPoint& pt)
{
    auto pHole = std::make_unique<CCurve>();
    pHole->m_nTool = TOOL_DRILL;
    pHole->Pts().push_back(pt);
    return pHole;
}
} // namespace

// Tools are tried in ascending order from TOOL_PEN to TOOL_MILL6, and only the first hit is
// toggled, so a hit curve of a lower tool shadows every other curve under the cursor. Curves whose
// tool lies outside that range are never picked here.
void CTAVIDoc::SelectCurveAt(int x, int y)
{
    // Pen lines lie under the cutting lines on screen but are picked first.
    for (int nTool = TOOL_PEN; nTool <= TOOL_MILL6; ++nTool)
    {
        for (auto& pCurve : PageCurves())
        {
            if (pCurve->m_nTool == nTool && pCurve->HitTest(x, y))
            {
                pCurve->m_bSelected = pCurve->m_bSelected ? FALSE : TRUE;
                return;
            }
        }
    }
}

void CTAVIDoc::SelectCurveAt(int x, int y, CPageHits& hits)
{
    if (CCurve* pCurve = hits.PickCurve(x, y))
        pCurve->m_bSelected = pCurve->m_bSelected ? FALSE : TRUE;
}

void CTAVIDoc::SelectCurvesInRect(CRect rc, BOOL bCrossing)
{
    const CPoint p1 = ScreenToWorld(rc.left, rc.top);
    const CPoint p2 = ScreenToWorld(rc.right, rc.bottom);
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    // The four sides of the rectangle in world units, each written as x1, y1, x2, y2 for
    // SegmentsIntersect.
    const double edges[4][4] = {
        {x1, y2, x1, y1},
        {x2, y2, x2, y1},
        {x1, y2, x2, y2},
        {x1, y1, x2, y1},
    };
    // A curve wholly inside the rectangle is selected in either mode. In crossing mode a curve is
    // also selected when one of its segments crosses a side. Curves that match neither test keep
    // their current selection state.
    for (auto& pCurve : PageCurves())
    {
        pCurve->CalcBoundingBox();
        if (pCurve->IsInScreenRect(rc))
        {
            pCurve->m_bSelected = TRUE;
            continue;
        }
        if (!bCrossing)
            continue;
        const CPointArray& pts = pCurve->Pts();
        // The loop ends as soon as the curve is selected, which also skips the test for curves
        // that were selected before the call.
        for (std::size_t i = 1; i < pts.size() && !pCurve->m_bSelected; ++i)
        {
            const CPoint& a = pts[i - 1];
            const CPoint& b = pts[i];
            // Segments shorter than 5 units are left out of the crossing test.
            if (DistanceInt(a.x, a.y, b.x, b.y) < 5.0)
                continue;
            for (const auto& e : edges)
            {
                if (SegmentsIntersect(a.x, a.y, b.x, b.y, e[0], e[1], e[2], e[3]))
                {
                    pCurve->m_bSelected = TRUE;
                    break;
                }
            }
        }
    }
}

void CTAVIDoc::ClearCurveSelection()
{
    for (auto& pCurve : PageCurves())
        pCurve->m_bSelected = FALSE;
}

void CTAVIDoc::SelectAllCurves()
{
    for (auto& pCurve : PageCurves())
        pCurve->m_bSelected = TRUE;
}

// Selected curves are moved into m_arrTmpCurves, and unselected ones keep their order. The merged
// result goes behind the unselected curves, so the page order changes and the joined curves stay
// selected.
void CTAVIDoc::MergeSelectedCurves()
{
    CCurveList& curves = PageCurves();
    m_arrTmpCurves.clear();
    CCurveList keep;
    keep.reserve(curves.size());
    for (auto& pCurve : curves)
    {
        if (pCurve->m_bSelected)
            m_arrTmpCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);

    CCurveList& work = m_arrTmpCurves;
    std::size_t i = 0;
    // Writing the test as i + 1 < size avoids unsigned underflow when no curve is selected.
    while (i + 1 < work.size())
    {
        CCurve& a = *work[i];
        // A curve that has become closed takes no more partners.
        if (!IsOpenPath(a))
        {
            ++i;
            continue;
        }
        bool bJoined = false;
        for (std::size_t j = i + 1; j < work.size(); ++j)
        {
            CCurve& b = *work[j];
            // Only open curves of the same tool are joined, and the first partner in list order
            // that JoinCurves accepts wins, not the nearest one.
            if (!IsOpenPath(b) || b.m_nTool != a.m_nTool)
                continue;
            if (JoinCurves(a, b))
            {
                // i is not advanced after a join, so A tries every remaining curve again. This
                // lets a chain A-B-C grow in one pass until A closes or finds no partner.
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(j));
                bJoined = true;
                break;
            }
        }
        if (!bJoined)
            ++i;
    }

    for (auto& pCurve : work)
        curves.push_back(std::move(pCurve));
    work.clear();
}

void CTAVIDoc::CloseSelectedCurves()
{
    for (auto& pCurve : PageCurves())
    {
        // A curve of two points or fewer is left as it is.
        if (!pCurve->m_bSelected || pCurve->Pts().size() <= 2)
            continue;
        const CPoint first = pCurve->Pts().front();
        pCurve->Pts().push_back(first);
        pCurve->m_bClosed = TRUE;
        pCurve->UpdateScreenPts();
    }
}

void CTAVIDoc::ReverseSelectedCurves()
{
    for (auto& pCurve : PageCurves())
    {
        if (!pCurve->m_bSelected)
            continue;
        // The curve is tidied and simplified before it is reversed, so reversing can also change
        // its point count.
        pCurve->TidyEnds();
        pCurve->Simplify();
        pCurve->Simplify();
        pCurve->Simplify();
        pCurve->Reverse();
        pCurve->UpdateScreenPts();
    }
}

void CTAVIDoc::DeleteSelectedCurves()
{
    CCurveList& curves = PageCurves();
    // The removed curves are destroyed with their owning pointers.
    std::erase_if(curves, [](const auto& pCurve) { return pCurve->m_bSelected; });
}

void CTAVIDoc::MoveSelectedX(int dx)
{
    for (auto& pCurve : PageCurves())
    {
        if (!pCurve->m_bSelected)
            continue;
        pCurve->CalcBoundingBox();
        pCurve->Move(dx, 0);
        pCurve->UpdateScreenPts();
    }
}

void CTAVIDoc::MoveSelectedY(int dy)
{
    for (auto& pCurve : PageCurves())
    {
        if (!pCurve->m_bSelected)
            continue;
        pCurve->CalcBoundingBox();
        pCurve->Move(0, dy);
        pCurve->UpdateScreenPts();
    }
}

void CTAVIDoc::SetToolOfSelected(BYTE tool)
{
    for (auto& pCurve : PageCurves())
    {
        // Drill holes keep their tool, so a one-point hole never turns into a cutting curve.
        if (pCurve->m_bSelected && pCurve->m_nTool != TOOL_DRILL)
            pCurve->m_nTool = tool;
    }
}

// Unlike the other tool edits, this one changes every curve on the page, whether selected or not.
void CTAVIDoc::ReplaceTool(int from, int to)
{
    for (auto& pCurve : PageCurves())
    {
        if (pCurve->m_nTool == from)
            pCurve->m_nTool = to;
    }
}

void CTAVIDoc::CopySelectedCurves(int nDirection, double dDistanceMm)
{
    if (!GetFirstSelectedCurve())
        return;
    int dx = 0;
    int dy = 0;
    // Distances in mm are converted at 40 units per mm. Direction 0 is X, 1 is Y and 2 is the page
    // box diagonal; any other value leaves dx and dy at 0, and the copies then lie exactly on the
    // originals.
    if (nDirection == 0)
    {
        dx = TruncToInt(dDistanceMm * 40);
    }
    else if (nDirection == 1)
    {
        dy = TruncToInt(dDistanceMm * 40);
    }
    else if (nDirection == 2)
    {
        CalcPageBBox();
        // Example: a box 400 by 300 units and 10 mm give an angle whose cos is 0.8, so dx = 320
        // and dy = 240. The differences are taken in long long so that the int subtraction cannot
        // overflow.
        const double a = std::atan2(static_cast<double>(static_cast<long long>(m_nMaxY) - m_nMinY),
                                    static_cast<double>(static_cast<long long>(m_nMaxX) - m_nMinX));
        dx = TruncToInt(std::cos(a) * dDistanceMm * 40);
        dy = TruncToInt(std::sin(a) * dDistanceMm * 40);
    }

    CCurveList& curves = PageCurves();
    // Copies go behind the list and are not copied again.
    const std::size_t nCount = curves.size();
    for (std::size_t i = 0; i < nCount; ++i)
    {
        if (!curves[i]->m_bSelected)
            continue;
        auto pCopy = std::make_unique<CCurve>();
        pCopy->Copy(curves[i].get());
        pCopy->Move(dx, dy);
        pCopy->UpdateScreenPts();
        // The copies are unselected, so the selection stays on the originals.
        pCopy->m_bSelected = FALSE;
        curves.push_back(std::move(pCopy));
    }
}

void CTAVIDoc::RemoveDuplicateCurves()
{
    CCurveList& curves = PageCurves();
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        CCurve& a = *curves[i];
        a.CalcBoundingBox();
        if (!a.m_bSelected)
            continue;
        // Every later duplicate goes, also several in a row.
        for (std::size_t j = i + 1; j < curves.size();)
        {
            CCurve& b = *curves[j];
            // Two selected curves count as duplicates when their point counts and bounding boxes
            // match; the points themselves are not compared. The box of every curve, selected or
            // not, is recalculated on the way.
            if (b.m_bSelected && b.Pts().size() == a.Pts().size())
            {
                b.CalcBoundingBox();
                if (b.m_nMinX == a.m_nMinX && b.m_nMaxX == a.m_nMaxX && b.m_nMinY == a.m_nMinY &&
                    b.m_nMaxY == a.m_nMaxY)
                {
                    curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(j));
                    continue;
                }
            }
            ++j;
        }
    }
}

BOOL CTAVIDoc::CurveToDrillRow()
{
    CCurveList& curves = PageCurves();
    const auto it = std::find_if(curves.begin(), curves.end(),
                                 [](const auto& pCurve) { return pCurve->m_bSelected; });
    if (it == curves.end())
        return FALSE;
    // The setting is in 0.1 mm; a spacing of 0 or less would never advance along the curve.
    const double dSpacing = g_Settings.m_nDrillSpacing * 4.0;
    if (!(dSpacing > 0.0))
        return FALSE;
    const CPointArray& pts = (*it)->Pts();
    if (pts.empty())
        return FALSE;
    // A tiny spacing along a long curve would ask for more holes than memory holds.
    double dLength = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        dLength += PointDistance(pts[i - 1], pts[i]);
    if (dLength / dSpacing > kMaxDrillRowHoles)
        return FALSE;

    CCurveList holes;
    CPoint p = pts[0];
    holes.push_back(NewDrillHole(p));
    // c is the distance walked since the last hole along the vertices already passed.
    double c = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i)
    {
        const CPoint& v = pts[i];
        double d = PointDistance(p, v);
        // Example: spacing 200 and a segment from (0,0) to (500,0) give holes at 200 and 400. The
        // remaining 100 is carried into c, so the next hole falls 100 units along the next
        // segment.
        while (d > dSpacing - c)
        {
            const double a = SegmentAngle(p, v);
            const double s = dSpacing - c;
            // Each hole starts from the truncated position of the one before.
            p.x = WrapAdd(p.x, TruncToInt(std::cos(a) * s));
            p.y = WrapAdd(p.y, TruncToInt(std::sin(a) * s));
            holes.push_back(NewDrillHole(p));
            c = 0.0;
            d = PointDistance(p, v);
        }
        c = c + d;
        p = v;
    }

    // it and pts are not used after this erase, which destroys the curve they refer to. The holes
    // are appended behind the page list.
    curves.erase(it);
    for (auto& pHole : holes)
        curves.push_back(std::move(pHole));
    return TRUE;
}

void CTAVIDoc::MakeSlot(double width, BOOL bClean)
{
    // The half width is in units: a 3 mm slot gives 60.
    const double h = width * 40 * 0.5;
    for (auto& pCurve : PageCurves())
    {
        // Only a flag exactly equal to 1 counts as selected. Closed curves are skipped, and each
        // outlined curve becomes TOOL_MILL3 whether or not it was cleaned.
        if (pCurve->m_bSelected != 1)
            continue;
        pCurve->CheckClosed();
        if (pCurve->m_bClosed)
            continue;
        if (bClean)
        {
            pCurve->TidyEnds();
            pCurve->Simplify();
            pCurve->Simplify();
            pCurve->Simplify();
        }
        pCurve->OutlineOpenPath(h);
        if (bClean)
        {
            pCurve->RemoveSelfIntersections();
            pCurve->Simplify();
            pCurve->Simplify();
            pCurve->Simplify();
            pCurve->ChamferCorners(120.0);
        }
        pCurve->m_nTool = TOOL_MILL3;
    }
}
