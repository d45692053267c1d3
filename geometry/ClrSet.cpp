/*
 * Holds one shared set of display colours: one per tool, plus selection and error. Each colour
 * starts at its class default and can be reset to it. ToolColor gives the first tool's colour for
 * any number outside 2 to 7.
 */
#include "geometry/ClrSet.h"

CClrSet g_ClrSet;

CClrSet::CClrSet() = default;

CClrSet::~CClrSet() = default;

void CClrSet::SetDefaults()
{
    m_clrSP1 = kDefSP1;
    m_clrSP2 = kDefSP2;
    m_clrSP3 = kDefSP3;
    m_clrSP4 = kDefSP4;
    m_clrSP5 = kDefSP5;
    m_clrSP6 = kDefSP6;
    m_clrSP7 = kDefSP7;
    m_clrSel = kDefSel;
    m_clrErr = kDefErr;
}

COLORREF CClrSet::ToolColor(int nTool) const
{
    switch (nTool)
    {
    case 2:
        return m_clrSP2;
    case 3:
        return m_clrSP3;
    case 4:
        return m_clrSP4;
    case 5:
        return m_clrSP5;
    case 6:
        return m_clrSP6;
    case 7:
        return m_clrSP7;
    default:
        return m_clrSP1;
    }
}
