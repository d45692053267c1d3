// Puts the machine values that the job conversion and planning read at their defaults for
// one test, clears the job list, and restores both when the test ends.
#pragma once

#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"

// Declared as a local in a test, so the destructor runs on any way out of that scope, including an
// ASSERT that returns early or an exception.
class CMachineSettingsScope
{
public:
    // The fields below are initialized from g_Settings before this body runs, so they hold the
    // values in force before the test; only then does the body overwrite g_Settings.
    CMachineSettingsScope()
    {
        CSettings& s = g_Settings;
        s.m_dXPulsePerMm = 160.0;
        s.m_dYPulsePerMm = 160.0;
        s.m_nXOutPerM = 10000;
        s.m_nYOutPerM = 10000;
        s.m_nPenOffX = 50;
        s.m_nPenOffY = 50;
        s.m_nKnifeOffX = 50;
        s.m_nKnifeOffY = 50;
        s.m_nCncStartX = 0;
        s.m_nCncStartY = 0;
        s.m_nAccLen = 75;
        s.m_nMillSpeed = 5;
        s.m_nOverCutLen = 6;
        s.m_nXTravel = 1200;
        s.m_nYTravel = 900;
        s.m_nPerpCorr = 100;
        s.m_bNoCloseCurveFirst = FALSE;
        s.m_nLanguage = LANG_CHINESE;
        // The job list is cleared only after the values are set, so the test starts with no jobs
        // as well as with known settings.
        ClearMotionList();
    }
    ~CMachineSettingsScope()
    {
        CSettings& s = g_Settings;
        s.m_dXPulsePerMm = m_dXPulse;
        s.m_dYPulsePerMm = m_dYPulse;
        s.m_nXOutPerM = m_nXOut;
        s.m_nYOutPerM = m_nYOut;
        s.m_nPenOffX = m_nPenOffX;
        s.m_nPenOffY = m_nPenOffY;
        s.m_nKnifeOffX = m_nKnifeOffX;
        s.m_nKnifeOffY = m_nKnifeOffY;
        s.m_nCncStartX = m_nCncStartX;
        s.m_nCncStartY = m_nCncStartY;
        s.m_nAccLen = m_nAccLen;
        s.m_nMillSpeed = m_nMillSpeed;
        s.m_nOverCutLen = m_nOverCutLen;
        s.m_nXTravel = m_nXTravel;
        s.m_nYTravel = m_nYTravel;
        s.m_nPerpCorr = m_nPerpCorr;
        s.m_bNoCloseCurveFirst = m_bNoCloseFirst;
        s.m_nLanguage = m_nLanguage;
        // The list is cleared again rather than given back its earlier contents, so jobs a test
        // added do not reach the next test.
        ClearMotionList();
    }
    // Copying is deleted because a copy would write the same saved values back a second time, at
    // some later point.
    CMachineSettingsScope(const CMachineSettingsScope&) = delete;
    CMachineSettingsScope& operator=(const CMachineSettingsScope&) = delete;

private:
    // Default member initializers run in declaration order before the constructor body; each must
    // read the same g_Settings member that its line in the destructor writes back.
    double m_dXPulse = g_Settings.m_dXPulsePerMm;
    double m_dYPulse = g_Settings.m_dYPulsePerMm;
    int m_nXOut = g_Settings.m_nXOutPerM;
    int m_nYOut = g_Settings.m_nYOutPerM;
    int m_nPenOffX = g_Settings.m_nPenOffX;
    int m_nPenOffY = g_Settings.m_nPenOffY;
    int m_nKnifeOffX = g_Settings.m_nKnifeOffX;
    int m_nKnifeOffY = g_Settings.m_nKnifeOffY;
    int m_nCncStartX = g_Settings.m_nCncStartX;
    int m_nCncStartY = g_Settings.m_nCncStartY;
    int m_nAccLen = g_Settings.m_nAccLen;
    int m_nMillSpeed = g_Settings.m_nMillSpeed;
    int m_nOverCutLen = g_Settings.m_nOverCutLen;
    int m_nXTravel = g_Settings.m_nXTravel;
    int m_nYTravel = g_Settings.m_nYTravel;
    int m_nPerpCorr = g_Settings.m_nPerpCorr;
    BOOL m_bNoCloseFirst = g_Settings.m_bNoCloseCurveFirst;
    int m_nLanguage = g_Settings.m_nLanguage;
};
