// The view's commands on the loose curves of the current page: compensation of the selected
// curves, orientation of all curves, extending or shortening the selected curves and moving
// a closed curve's start.
#include <cstddef>

#include "document/CompensationSteps.h"
#include "document/TAVIDoc.h"

void CTAVIDoc::CompensateSelectedCurves(int nComp)
{
    for (auto& pCurve : PageCurves())
    {
        CCurve& curve = *pCurve;
        if (!curve.m_bSelected)
            continue;
        curve.m_bSelected = FALSE;
        // The pen and the knife cut on the line.
        if (curve.m_nTool <= TOOL_KNIFE)
            continue;
        curve.AutoClose();
        if (!curve.m_bClosed)
            continue;
        CompensateOnSide(curve, nComp);
    }
}

void CTAVIDoc::CancelCompensationOfSelected()
{
    for (auto& pCurve : PageCurves())
    {
        if (pCurve->m_bSelected)
            ClearCompensation(*pCurve);
    }
}

void CTAVIDoc::OrientAllCurves(BOOL bClockwise)
{
    for (auto& pCurve : PageCurves())
    {
        CCurve& curve = *pCurve;
        curve.AutoClose();
        if (!curve.m_bClosed)
            continue;
        curve.CalcOrientation();
        if ((curve.m_bClockwise != FALSE) != (bClockwise != FALSE))
        {
            curve.Reverse();
            curve.CalcOrientation();
        }
        curve.UpdateScreenPts();
    }
}

void CTAVIDoc::ExtendSelectedCurves(int nStartMm, int nEndMm, BOOL bMerge)
{
    CCurveList& curves = PageCurves();
    // Extensions made as separate curves go behind the list and are never extended again.
    const std::size_t nCount = curves.size();
    for (std::size_t i = 0; i < nCount; ++i)
    {
        CCurve& curve = *curves[i];
        if (!curve.m_bSelected)
            continue;
        curve.m_bSelected = FALSE;
        // A curve without a segment has no direction to extend in.
        if (curve.Pts().size() < 2)
            continue;
        if (bMerge)
        {
            curve.ExtendEnds(nStartMm, nEndMm);
            curve.UpdateScreenPts();
            continue;
        }
        if (nStartMm > 0)
        {
            // The start's continuation is the end extension of the curve run backwards: its
            // first two points backwards are all that extension looks at.
            const CPointArray& pts = curve.Pts();
            CCurve reversedStart;
            reversedStart.Pts() = {pts[1], pts[0]};
            auto pExtension = std::make_unique<CCurve>();
            reversedStart.MakeEndExtension(nStartMm, pExtension.get());
            pExtension->Reverse();
            pExtension->UpdateScreenPts();
            curves.push_back(std::move(pExtension));
        }
        if (nEndMm > 0)
        {
            auto pExtension = std::make_unique<CCurve>();
            curves[i]->MakeEndExtension(nEndMm, pExtension.get());
            pExtension->UpdateScreenPts();
            curves.push_back(std::move(pExtension));
        }
        curves[i]->UpdateScreenPts();
    }
}

int CTAVIDoc::SetStartOfSelectedCurve(int x, int y)
{
    CCurve* pCurve = GetFirstSelectedCurve();
    if (!pCurve)
        return START_NO_CURVE;
    pCurve->CheckClosed();
    if (!pCurve->m_bClosed)
        return START_NOT_CLOSED;
    const CPointArray before = pCurve->Pts();
    pCurve->SetStartAtScreenPoint(x, y);
    if (pCurve->Pts() == before)
        return START_UNCHANGED;
    pCurve->UpdateScreenPts();
    return START_MOVED;
}
