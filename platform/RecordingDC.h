// CRecordingDC is a drawing surface that draws nothing and keeps every call with the
// pen, brush, font and modes in force at the time, so tests can check what was drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DC.h"

class CRecordingDC : public CDC
{
public:
    enum class Op
    {
        MoveTo,
        LineTo,
        Polyline,
        Polygon,
        Rectangle,
        Ellipse,
        FillSolidRect,
        TextOut,
    };

    struct Call
    {
        Op op = Op::MoveTo;
        std::vector<CPoint> pts; // points of lines and polygons, two corners of boxes
        std::string strText;
        COLORREF clrFill = 0; // FillSolidRect only
        CPen pen;
        CBrush brush;
        CFont font;
        int nRop = R2_COPYPEN;
        int nBkMode = OPAQUE;
        COLORREF clrText = 0;
    };

    CPen SelectObject(const CPen& pen) override;
    CBrush SelectObject(const CBrush& brush) override;
    CFont SelectObject(const CFont& font) override;
    int SetROP2(int nMode) override;
    int SetBkMode(int nMode) override;
    COLORREF SetTextColor(COLORREF clr) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const CPoint* pPts, int nCount) override;
    void Polygon(const CPoint* pPts, int nCount) override;
    void Rectangle(int l, int t, int r, int b) override;
    void Ellipse(int l, int t, int r, int b) override;
    void FillSolidRect(const CRect& rc, COLORREF clr) override;
    void TextOut(int x, int y, std::string_view text) override;
    using CDC::LineTo;
    using CDC::MoveTo;

    const std::vector<Call>& Calls() const { return m_aCalls; }
    std::vector<Call> CallsOf(Op op) const;
    void Clear() { m_aCalls.clear(); }

    // The state a drawing routine leaves behind.
    const CPen& CurrentPen() const { return m_pen; }
    const CBrush& CurrentBrush() const { return m_brush; }
    const CFont& CurrentFont() const { return m_font; }
    int CurrentRop() const { return m_nRop; }
    int CurrentBkMode() const { return m_nBkMode; }
    COLORREF CurrentTextColor() const { return m_clrText; }

private:
    Call& Record(Op op);

    std::vector<Call> m_aCalls;
    CPen m_pen{PS_SOLID, 0, RGB(0, 0, 0)};
    CBrush m_brush{RGB(255, 255, 255)};
    CFont m_font;
    int m_nRop = R2_COPYPEN;
    int m_nBkMode = OPAQUE;
    COLORREF m_clrText = RGB(0, 0, 0);
};
