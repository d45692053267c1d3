// Closed milling curves of the page's pieces whose compensation no longer suits their role:
// after the compensation was set the page may have changed (a frame deleted, a curve moved
// out of its piece), so that the grouping now gives a curve the other role. The user's No to
// the job's question about them is kept as a print of the page it was given for.
#include "document/TAVIDoc.h"

#include <bit>

#include "document/CompensationSteps.h"
#include "geometry/CurvePrefetch.h"
#include "geometry/GeomUtil.h"

namespace
{
// One value into a curve's print. For a given print it is one-to-one in the value, and for a
// given value in the print, so two curves that differ in a single value always print apart.
std::uint64_t PrintStep(std::uint64_t nPrint, std::uint64_t nValue)
{
    return std::rotl(nPrint ^ nValue, 23) * 0x9E3779B97F4A7C15ull;
}

std::uint64_t PrintPoints(std::uint64_t nPrint, const CPointArray& pts)
{
    nPrint = PrintStep(nPrint, pts.size());
    for (const CPoint& pt : pts)
        nPrint = PrintStep(nPrint, PointBits(pt));
    return nPrint;
}

std::uint64_t CurvePrint(const CCurve& curve)
{
    std::uint64_t nPrint =
        PrintStep(0, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(curve.m_nTool)) << 32) |
                         static_cast<std::uint32_t>(curve.m_nComp));
    nPrint = PrintPoints(nPrint, curve.Pts());
    nPrint = PrintPoints(nPrint, curve.CompPts());
    // Spread, so that the sum of similar curves' prints does not let their differences
    // cancel.
    return MixBits(nPrint);
}

// The curves' prints added up: the sum is the same in any order, and a curve that is there
// twice counts twice.
std::uint64_t SumOfPrints(const CCurveList& curves)
{
    std::uint64_t nSum = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        PrefetchCurveAhead(curves, i);
        nSum += CurvePrint(*curves[i]);
    }
    return nSum;
}
} // namespace

std::vector<CCurve*> CTAVIDoc::FindCompensationAgainstRole()
{
    std::vector<CCurve*> against;
    for (auto& pPiece : PagePieces())
    {
        for (auto& pCurve : pPiece->m_arrCurves)
        {
            CCurve& curve = *pCurve;
            // Curves without compensation, open ones and those of other tools have no side
            // to be wrong about.
            if (!IsMillingCurve(curve) || !curve.m_bClosed || curve.m_nComp == COMP_NONE)
                continue;
            if (curve.m_nComp != CompensationOfRole(curve))
                against.push_back(&curve);
        }
    }
    return against;
}

void CTAVIDoc::ReapplyCompensationByRole(const std::vector<CCurve*>& curves)
{
    // The path "设置刀补" would give; the points, from which the job's grouping gave the
    // roles, stay as they are.
    for (CCurve* pCurve : curves)
        CompensateOnSide(*pCurve, CompensationOfRole(*pCurve));
}

std::uint64_t CTAVIDoc::PagePrint() const
{
    // The page's number keeps another page with the same curves apart.
    std::uint64_t nPrint = MixBits(static_cast<std::uint64_t>(m_nCurPage) + 1);
    nPrint += SumOfPrints(PageCurves());
    for (const auto& pPiece : PagePieces())
        nPrint += SumOfPrints(pPiece->m_arrCurves);
    // Curves waiting in curve-order mode are still part of their page.
    if (m_nSeqPage == m_nCurPage)
        nPrint += SumOfPrints(m_arrSeqCurves);
    return nPrint;
}

void CTAVIDoc::KeepCompensationAsSet()
{
    m_keptAsSetPrint = PagePrint();
}

BOOL CTAVIDoc::IsCompensationKeptAsSet() const
{
    return m_keptAsSetPrint && PagePrint() == *m_keptAsSetPrint ? TRUE : FALSE;
}
