// Shared helpers of the curve tests: building curves from point lists and keeping the
// settings the curve code reads at known values.
#pragma once

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/Curve.h"
#include "geometry/Settings.h"
#include "support/ViewSettingsScope.h"

inline std::ostream& operator<<(std::ostream& os, const CPoint& pt)
{
    return os << '(' << pt.x << ',' << pt.y << ')';
}

inline std::unique_ptr<CCurve> MakeCurve(const std::vector<CPoint>& pts, int nTool = TOOL_PEN)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    return pCurve;
}

// A closed, box-current curve, as the callers of the compensation hand it over.
inline std::unique_ptr<CCurve> MakeClosedCurve(const std::vector<CPoint>& pts,
                                               int nTool = TOOL_MILL3)
{
    auto pCurve = MakeCurve(pts, nTool);
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

// Restores the settings that curve operations read, and sets a plain 1:1 view.
class CurveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nDiameter = g_Settings.m_nDirllerDimension;
        m_bRoundEnds = g_Settings.m_bSlotRoundEnds;
        g_Settings.m_nDirllerDimension = 300;
        g_Settings.m_bSlotRoundEnds = TRUE;
    }
    void TearDown() override
    {
        g_Settings.m_nDirllerDimension = m_nDiameter;
        g_Settings.m_bSlotRoundEnds = m_bRoundEnds;
    }

private:
    CViewSettingsScope m_view;
    int m_nDiameter = 0;
    BOOL m_bRoundEnds = FALSE;
};
