// The display colours of the seven tools, of selected curves and of interfering pieces.
#pragma once

#include "platform/Types.h"

class CClrSet
{
public:
    static constexpr COLORREF kDefSP1 = 0xFFFFFF;
    static constexpr COLORREF kDefSP2 = 0xFF0000;
    static constexpr COLORREF kDefSP3 = 0x007FFF;
    static constexpr COLORREF kDefSP4 = 0xFF00FF;
    static constexpr COLORREF kDefSP5 = 0x00FFFF;
    static constexpr COLORREF kDefSP6 = 0x80FF80;
    static constexpr COLORREF kDefSP7 = 0x8080FF;
    static constexpr COLORREF kDefSel = 0xFFFF00;
    static constexpr COLORREF kDefErr = 0x0000FF;

    CClrSet();
    virtual ~CClrSet();

    // Back to the defaults (the software settings dialog's reset does this at once).
    void SetDefaults();
    // The colour of tool 1 to 7; other numbers give the SP1 colour.
    COLORREF ToolColor(int nTool) const;

    COLORREF m_clrSP1 = kDefSP1;
    COLORREF m_clrSP2 = kDefSP2;
    COLORREF m_clrSP3 = kDefSP3;
    COLORREF m_clrSP4 = kDefSP4;
    COLORREF m_clrSP5 = kDefSP5;
    COLORREF m_clrSP6 = kDefSP6;
    COLORREF m_clrSP7 = kDefSP7;
    COLORREF m_clrSel = kDefSel;
    COLORREF m_clrErr = kDefErr;
};

extern CClrSet g_ClrSet;
