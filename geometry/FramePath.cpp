/*
 * Implements the point collector for frame paths and the refusal message, which a thread-local
 * flag can silence.
 */
#include "geometry/FramePath.h"

#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
thread_local bool t_bQuiet = false;
} // namespace

void CFramePath::Add(double x, double y)
{
    // An out-of-range point is still stored, saturated by TruncToInt, so only Fits reports the
    // problem.
    if (!IsCoord(x) || !IsCoord(y))
        m_bFits = false;
    m_pts.push_back(CPoint(TruncToInt(x), TruncToInt(y)));
}

void CFramePath::CloseOnStart()
{
    if (!m_pts.empty())
        m_pts.back() = m_pts.front();
}

std::unique_ptr<CCurve> CFramePath::TakeCurve()
{
    auto pCurve = std::make_unique<CCurve>();
    // The swap hands the points over without copying; clear then drops whatever the new curve held
    // before.
    pCurve->Pts().swap(m_pts);
    m_pts.clear();
    pCurve->m_bOutline = TRUE;
    pCurve->m_bClosed = TRUE;
    pCurve->m_bSelected = FALSE;
    pCurve->m_nTool = TOOL_MILL3;
    pCurve->m_nComp = COMP_NONE;
    return pCurve;
}

void CFramePath::SetBox(CCurve& curve, int nMinX, int nMaxX, int nMinY, int nMaxY)
{
    curve.m_nMinX = nMinX;
    curve.m_nMaxX = nMaxX;
    curve.m_nMinY = nMinY;
    curve.m_nMaxY = nMaxY;
    // Subtracts in long long so that far-apart edges cannot overflow int, then saturates.
    curve.m_nWidth = TruncToInt(static_cast<double>(static_cast<long long>(nMaxX) - nMinX));
    curve.m_nHeight = TruncToInt(static_cast<double>(static_cast<long long>(nMaxY) - nMinY));
}

CFramePath::CQuiet::CQuiet() : m_bWasQuiet(t_bQuiet)
{
    t_bQuiet = true;
}

CFramePath::CQuiet::~CQuiet()
{
    t_bQuiet = m_bWasQuiet;
}

void CFramePath::ShowFailure(const std::string& strChinese, const std::string& strEnglish)
{
    if (t_bQuiet)
        return;
    AfxMessageBox(ChooseText(g_Settings.m_nLanguage, strChinese, strEnglish));
}
