/*
 * Paints a flat push button in its own colours and tracks the hover state itself. The four colours
 * are COLORREF values, turned into QColor only when painting; the constructor seeds them from the
 * palette's button and button-text colours. The enter, leave, move, release and focus handlers
 * keep m_bHover in step with the pointer, including while a press holds the mouse. paintEvent uses
 * the active colours whenever the button is hovered, down or checked.
 */
#include "app/dialogs/ButtonClr.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace
{
QColor ToQ(COLORREF clr)
{
    // The three channels become an opaque QColor.
    return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

COLORREF FromQ(const QColor& color)
{
    // The colour's alpha is dropped; only red, green and blue reach the COLORREF.
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()),
               static_cast<BYTE>(color.blue()));
}
} // namespace

CButtonClr::CButtonClr(const QString& strText, QWidget* pParent) : QPushButton(strText, pParent)
{
    setFlat(true);
    setAutoDefault(false);
    // WA_Hover makes Qt repaint the button as the pointer enters and leaves.
    setAttribute(Qt::WA_Hover);
    // A nRepaint of 0 stores the palette colours without calling update.
    SetDefaultBkColor(0);
    SetDefaultFgColor(0);
    SetDefaultActiveBkColor(0);
    SetDefaultActiveFgColor(0);
}

CButtonClr::~CButtonClr() = default;

void CButtonClr::SetColor(COLORREF& clrMember, COLORREF clr, int nRepaint)
{
    clrMember = clr;
    // Only exactly 1 repaints: a value of 2 stores the colour and waits for the next paint.
    if (nRepaint == 1)
        update();
}

void CButtonClr::SetBkColor(COLORREF clr, int nRepaint)
{
    SetColor(m_clrBk, clr, nRepaint);
}

void CButtonClr::SetActiveBkColor(COLORREF clr, int nRepaint)
{
    SetColor(m_clrActiveBk, clr, nRepaint);
}

void CButtonClr::SetFgColor(COLORREF clr, int nRepaint)
{
    SetColor(m_clrFg, clr, nRepaint);
}

void CButtonClr::SetActiveFgColor(COLORREF clr, int nRepaint)
{
    SetColor(m_clrActiveFg, clr, nRepaint);
}

void CButtonClr::SetDefaultBkColor(int nRepaint)
{
    SetColor(m_clrBk, FromQ(palette().color(QPalette::Button)), nRepaint);
}

void CButtonClr::SetDefaultActiveBkColor(int nRepaint)
{
    SetColor(m_clrActiveBk, FromQ(palette().color(QPalette::Button)), nRepaint);
}

void CButtonClr::SetDefaultFgColor(int nRepaint)
{
    SetColor(m_clrFg, FromQ(palette().color(QPalette::ButtonText)), nRepaint);
}

void CButtonClr::SetDefaultActiveFgColor(int nRepaint)
{
    SetColor(m_clrActiveFg, FromQ(palette().color(QPalette::ButtonText)), nRepaint);
}

QSize CButtonClr::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    // The caption size plus 12 pixels across and 8 down, never below 32 by 20: a 40 by 14 caption
    // asks for 52 by 22, a 10 by 10 one for 32 by 20.
    return QSize(std::max(textSize.width() + 12, 32), std::max(textSize.height() + 8, 20));
}

void CButtonClr::enterEvent(QEnterEvent* pEvent)
{
    m_bHover = true;
    update();
    QPushButton::enterEvent(pEvent);
}

void CButtonClr::leaveEvent(QEvent* pEvent)
{
    m_bHover = false;
    update();
    QPushButton::leaveEvent(pEvent);
}

void CButtonClr::mouseMoveEvent(QMouseEvent* pEvent)
{
    QPushButton::mouseMoveEvent(pEvent);
    // A press holds the mouse, and Qt holds back the leave until the release: the pointer
    // dragged off turns the light off here. Dragged back, the press shows again, unlit.
    if (m_bHover && !rect().contains(pEvent->position().toPoint()))
    {
        m_bHover = false;
        update();
    }
}

void CButtonClr::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Released over the button after a drag off and back: lit again, before the click.
    if (pEvent->button() == Qt::LeftButton && !m_bHover &&
        rect().contains(pEvent->position().toPoint()))
    {
        m_bHover = true;
        update();
    }
    QPushButton::mouseReleaseEvent(pEvent);
}

void CButtonClr::focusOutEvent(QFocusEvent* pEvent)
{
    // Losing focus turns the light off, so no stale hover look is left behind.
    if (m_bHover)
    {
        m_bHover = false;
        update();
    }
    QPushButton::focusOutEvent(pEvent);
}

void CButtonClr::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    // A checked button counts as pressed, so a checkable button that is on stays sunken and lit.
    const bool bPressed = isDown() || isChecked();
    const bool bLit = bPressed || m_bHover;
    painter.fillRect(rc, ToQ(bLit ? m_clrActiveBk : m_clrBk));

    // A one-pixel border: raised while lit, sunken while pressed, none otherwise.
    if (bLit)
    {
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor topLeft = bPressed ? shadow : light;
        const QColor bottomRight = bPressed ? light : shadow;
        painter.setPen(topLeft);
        painter.drawLine(rc.topLeft(), rc.topRight());
        painter.drawLine(rc.topLeft(), rc.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rc.bottomLeft(), rc.bottomRight());
        painter.drawLine(rc.topRight(), rc.bottomRight());
    }

    if (text().isEmpty())
        return;
    QRect rcText = rc;
    if (bPressed)
        rcText.translate(1, 1);
    // A disabled button ignores the colours set on it and takes the palette's disabled button
    // text.
    if (isEnabled())
        painter.setPen(ToQ(bLit ? m_clrActiveFg : m_clrFg));
    else
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rcText, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
