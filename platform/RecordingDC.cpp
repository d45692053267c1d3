/*
 * Each setter swaps in the new state and returns the old one, as a device context's select calls
 * do, so a drawing routine can put back what it replaced. Each drawing call goes through Record,
 * which appends a Call holding a snapshot of the current pen, brush, font, raster mode, background
 * mode and text color; the caller then fills in the points, text or fill color. CallsOf filters
 * the log by kind.
 */
#include "platform/RecordingDC.h"

#include <utility>

CPen CRecordingDC::SelectObject(const CPen& pen)
{
    return std::exchange(m_pen, pen);
}

CBrush CRecordingDC::SelectObject(const CBrush& brush)
{
    return std::exchange(m_brush, brush);
}

CFont CRecordingDC::SelectObject(const CFont& font)
{
    return std::exchange(m_font, font);
}

int CRecordingDC::SetROP2(int nMode)
{
    return std::exchange(m_nRop, nMode);
}

int CRecordingDC::SetBkMode(int nMode)
{
    return std::exchange(m_nBkMode, nMode);
}

COLORREF CRecordingDC::SetTextColor(COLORREF clr)
{
    return std::exchange(m_clrText, clr);
}

// The returned reference points into m_aCalls, so the next emplace_back may reallocate and
// invalidate it; every caller writes its fields at once.
CRecordingDC::Call& CRecordingDC::Record(Op op)
{
    Call& call = m_aCalls.emplace_back();
    call.op = op;
    call.pen = m_pen;
    call.brush = m_brush;
    call.font = m_font;
    call.nRop = m_nRop;
    call.nBkMode = m_nBkMode;
    call.clrText = m_clrText;
    return call;
}

std::vector<CRecordingDC::Call> CRecordingDC::CallsOf(Op op) const
{
    std::vector<Call> aOut;
    for (const Call& call : m_aCalls)
        if (call.op == op)
            aOut.push_back(call);
    return aOut;
}

void CRecordingDC::MoveTo(int x, int y)
{
    Record(Op::MoveTo).pts = {CPoint(x, y)};
}

void CRecordingDC::LineTo(int x, int y)
{
    Record(Op::LineTo).pts = {CPoint(x, y)};
}

void CRecordingDC::Polyline(const CPoint* pPts, int nCount)
{
    // A count of zero or less records the call with no points, so a negative count never forms a
    // backward range.
    Record(Op::Polyline).pts.assign(pPts, pPts + (nCount > 0 ? nCount : 0));
}

void CRecordingDC::Polygon(const CPoint* pPts, int nCount)
{
    Record(Op::Polygon).pts.assign(pPts, pPts + (nCount > 0 ? nCount : 0));
}

void CRecordingDC::Rectangle(int l, int t, int r, int b)
{
    Record(Op::Rectangle).pts = {CPoint(l, t), CPoint(r, b)};
}

void CRecordingDC::Ellipse(int l, int t, int r, int b)
{
    Record(Op::Ellipse).pts = {CPoint(l, t), CPoint(r, b)};
}

void CRecordingDC::FillSolidRect(const CRect& rc, COLORREF clr)
{
    // The fill color goes to clrFill, so the brush snapshot still shows the selected brush, which
    // this call does not use.
    Call& call = Record(Op::FillSolidRect);
    call.pts = {rc.TopLeft(), rc.BottomRight()};
    call.clrFill = clr;
}

void CRecordingDC::TextOut(int x, int y, std::string_view text)
{
    Call& call = Record(Op::TextOut);
    call.pts = {CPoint(x, y)};
    call.strText = std::string(text);
}
