// Closed milling curves of the page's pieces whose compensation no longer suits their role:
// after the compensation was set the page may have changed (a frame deleted, a curve moved
// out of its piece), so that the grouping now gives a curve the other role.
#include "document/TAVIDoc.h"

namespace
{
bool IsMilled(const CCurve& curve)
{
    return curve.m_nTool >= TOOL_MILL3 && curve.m_nTool <= TOOL_MILL6;
}

// An outer contour is cut outside its line and a closed inner cut inside, so that the
// template keeps its drawn size.
int CompensationOfRole(const CCurve& curve)
{
    return curve.m_bOutline ? COMP_OUTSIDE : COMP_INSIDE;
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
            if (!IsMilled(curve) || !curve.m_bClosed || curve.m_nComp == COMP_NONE)
                continue;
            if (curve.m_nComp != CompensationOfRole(curve))
                against.push_back(&curve);
        }
    }
    return against;
}

void CTAVIDoc::ReapplyCompensationByRole(const std::vector<CCurve*>& curves)
{
    for (CCurve* pCurve : curves)
    {
        CCurve& curve = *pCurve;
        // The points stay as they are (no clean-up): the grouping that gave the roles was
        // worked out from them.
        curve.m_nComp = CompensationOfRole(curve);
        if (curve.m_nComp == COMP_OUTSIDE)
        {
            curve.CalcOutsideCompensation();
        }
        else
        {
            curve.CalcBoundingBox();
            curve.CalcInsideCompensation();
        }
        curve.UpdateScreenPts();
    }
}
