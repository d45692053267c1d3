// CButtonClr is the program's colour button: a flat push button whose face is filled with
// a colour of its own, lit with a thin raised border while the pointer is over it and shown
// with a thin sunken border, its caption moved by one pixel, while it is pressed. The
// software settings dialog uses it for its colour swatches and the control panel for the
// SP1 to SP7 tool buttons; both give the normal and the lit face the same colour.
#pragma once

#include <QPushButton>

#include "platform/Types.h"

class CButtonClr : public QPushButton
{
    Q_OBJECT

public:
    explicit CButtonClr(const QString& strText = QString(), QWidget* pParent = nullptr);
    ~CButtonClr() override;

    // The face and caption colours of the normal and of the lit or pressed look. A
    // nRepaint of exactly 1 repaints at once; otherwise the colour shows at the next paint.
    void SetBkColor(COLORREF clr, int nRepaint = 1);
    void SetActiveBkColor(COLORREF clr, int nRepaint = 1);
    void SetFgColor(COLORREF clr, int nRepaint = 1);
    void SetActiveFgColor(COLORREF clr, int nRepaint = 1);
    // Back to the desktop's button face and button text colours.
    void SetDefaultBkColor(int nRepaint = 1);
    void SetDefaultActiveBkColor(int nRepaint = 1);
    void SetDefaultFgColor(int nRepaint = 1);
    void SetDefaultActiveFgColor(int nRepaint = 1);

    COLORREF GetBkColor() const { return m_clrBk; }
    COLORREF GetActiveBkColor() const { return m_clrActiveBk; }
    COLORREF GetFgColor() const { return m_clrFg; }
    COLORREF GetActiveFgColor() const { return m_clrActiveFg; }
    // The pointer is over the button.
    bool IsHover() const { return m_bHover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void SetColor(COLORREF& clrMember, COLORREF clr, int nRepaint);

    COLORREF m_clrBk = 0;
    COLORREF m_clrFg = 0;
    COLORREF m_clrActiveBk = 0;
    COLORREF m_clrActiveFg = 0;
    bool m_bHover = false;
};
