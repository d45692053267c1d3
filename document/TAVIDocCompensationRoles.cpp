// Closed milling curves of the page's pieces whose compensation no longer suits their role:
// after the compensation was set the page may have changed (a frame deleted, a curve moved
// out of its piece), so that the grouping now gives a curve the other role.
#include "document/TAVIDoc.h"

#include "document/CompensationSteps.h"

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
