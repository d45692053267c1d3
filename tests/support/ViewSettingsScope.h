// Puts the view at a 1:1 scale for one test, so that world (x, y) is client pixel
// (x + 80, 550 - y), and restores the previous view when the test ends, however it ends.
#pragma once

#include "geometry/Settings.h"

class CViewSettingsScope
{
public:
    CViewSettingsScope()
    {
        g_Settings.m_dScale = 1.0;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        g_Settings.m_nClientH = 600;
    }
    ~CViewSettingsScope()
    {
        g_Settings.m_dScale = m_dScale;
        g_Settings.m_nScrollX = m_nScrollX;
        g_Settings.m_nScrollY = m_nScrollY;
        g_Settings.m_nClientH = m_nClientH;
    }
    CViewSettingsScope(const CViewSettingsScope&) = delete;
    CViewSettingsScope& operator=(const CViewSettingsScope&) = delete;

private:
    double m_dScale = g_Settings.m_dScale;
    int m_nScrollX = g_Settings.m_nScrollX;
    int m_nScrollY = g_Settings.m_nScrollY;
    int m_nClientH = g_Settings.m_nClientH;
};
