// Puts the frame parameter blocks at their defaults and the cutter at a given diameter for
// one test, and restores the previous values when the test ends, however it ends.
#pragma once

#include "geometry/FrameParams.h"
#include "geometry/Settings.h"

class CFrameSettingsScope
{
public:
    // The diameter in 0.01 mm.
    explicit CFrameSettingsScope(int nCutterDiameter = 300)
    {
        g_FrameV1 = FrameParamsV1();
        g_FrameV2 = FrameParamsV2();
        g_FrameV3 = FrameParamsV3();
        g_Settings.m_nDirllerDimension = nCutterDiameter;
    }
    ~CFrameSettingsScope()
    {
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
        g_Settings.m_nDirllerDimension = m_nDiameter;
    }
    CFrameSettingsScope(const CFrameSettingsScope&) = delete;
    CFrameSettingsScope& operator=(const CFrameSettingsScope&) = delete;

private:
    FrameParamsV1 m_v1 = g_FrameV1;
    FrameParamsV2 m_v2 = g_FrameV2;
    FrameParamsV3 m_v3 = g_FrameV3;
    int m_nDiameter = g_Settings.m_nDirllerDimension;
};
