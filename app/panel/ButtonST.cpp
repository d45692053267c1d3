/*
 * Works in two layers. The mouse, focus, enable, hide and window handlers keep m_bHover and
 * m_bPressOpen, and Report walks the press and release reports up the parents. paintEvent then
 * copies the pressed, focused and disabled state into members and runs the drawing steps in a
 * fixed order: background, border, icon, caption, focus frame. EndPress is the only path that
 * closes a reported press, and m_bPressOpen makes it do nothing when called again, so several
 * ending events still send one release.
 */
#include "app/panel/ButtonST.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "app/panel/IconSet.h"

// The type is registered on the first call, and later calls return that same value.
// registerEventType hands out another free number when the hinted one is taken, so receivers must
// compare against EventType(), never the literal.
QEvent::Type CJogButtonEvent::EventType()
{
    // The number the buttons' report has always had, when it is free.
    static const auto s_type = static_cast<QEvent::Type>(QEvent::registerEventType(9999));
    return s_type;
}

CJogButtonEvent::CJogButtonEvent(int nId, bool bDown)
    : QEvent(EventType()), m_nId(nId), m_bDown(bDown)
{
}

CButtonST::CButtonST(QWidget* pParent) : QPushButton(pParent)
{
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
}

// A press still open when the button goes is ended by its owner: the parent is being
// destroyed around it by then and takes no reports.
CButtonST::~CButtonST() = default;

void CButtonST::SetCheckBoxMode(bool bOn)
{
    m_bCheckBox = bOn;
    setCheckable(bOn);
    update();
}

// Signals are blocked while the check changes, so a check set from code emits no toggled signal.
// Outside check-button mode the call changes nothing.
int CButtonST::SetCheck(int nCheck, bool bRepaint)
{
    if (!m_bCheckBox)
        return 0;
    const QSignalBlocker block(this);
    setChecked(nCheck != 0);
    if (bRepaint)
        update();
    return 0;
}

int CButtonST::GetCheck() const
{
    return m_bCheckBox && isChecked() ? 1 : 0;
}

// The numbers are kept as given; whether an icon exists is checked only when it is drawn. The
// geometry is refreshed because sizeHint adds the icon's room whenever m_nIconIn is not 0.
int CButtonST::SetIcon(int nIconIn, int nIconOut)
{
    m_nIconIn = nIconIn;
    m_nIconOut = nIconOut;
    updateGeometry();
    update();
    return 0;
}

// Lit means checked in check-button mode, and held down or hovered otherwise. Example: with in 12
// and out 13, an unlit button shows 13 and a hovered one 12. With out 0 it shows 12 in every
// state. A number without an SVG gives 0.
int CButtonST::ShownIconId() const
{
    const bool bLit = m_bCheckBox ? isChecked() : (isDown() || m_bHover);
    const int nIcon = (m_nIconOut != 0 && !bLit) ? m_nIconOut : m_nIconIn;
    return HasIcon(nIcon) ? nIcon : 0;
}

void CButtonST::SetIconSize(int nSize)
{
    m_nIconSize = nSize;
    updateGeometry();
    update();
}

void CButtonST::SetTooltipText(const QString& strText, bool bActivate)
{
    m_strTip = strText;
    setToolTip(bActivate ? strText : QString());
}

void CButtonST::SetFlat(bool bFlat, bool bRepaint)
{
    m_bFlat = bFlat;
    if (bRepaint)
        update();
}

// Example: a 40 by 14 caption with a 32 icon and margin 3 gives 40+12+32+3 = 87 wide and max(24,
// 32+6+4) = 42 high. Without a caption the icon has a margin on both sides: 0+12+32+6 = 50 wide.
QSize CButtonST::sizeHint() const
{
    const bool bIcon = m_nIconIn != 0;
    const bool bText = !text().isEmpty();
    const QSize textSize = bText ? fontMetrics().size(0, text()) : QSize(0, 0);
    int cx = textSize.width() + 12;
    int cy = textSize.height() + 10;
    if (bIcon)
    {
        cx += m_nIconSize + m_ptImageMargin.x() * (bText ? 1 : 2);
        cy = std::max(cy, m_nIconSize + 2 * m_ptImageMargin.y() + 4);
    }
    return {cx, cy};
}

QSize CButtonST::minimumSizeHint() const
{
    return sizeHint();
}

void CButtonST::Report(bool bDown)
{
    CJogButtonEvent report(m_nId, bDown);
    // The first ancestor that takes the report handles it; containers pass it on.
    for (QWidget* pTarget = parentWidget(); pTarget; pTarget = pTarget->parentWidget())
    {
        // The flag is cleared before each send, so only an ancestor that accepts the report
        // explicitly stops the walk. The walk also stops at the window, so the report never leaves
        // it.
        report.ignore();
        QCoreApplication::sendEvent(pTarget, &report);
        if (report.isAccepted() || pTarget->isWindow())
            break;
    }
}

// m_bPressOpen is set only by a reported left press, so every ending event can call this and still
// at most one release goes out per press.
void CButtonST::EndPress()
{
    if (!m_bPressOpen)
        return;
    m_bPressOpen = false;
    Report(false);
}

void CButtonST::CancelHover()
{
    if (!m_bHover)
        return;
    m_bHover = false;
    update();
}

void CButtonST::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && !m_bPressOpen)
    {
        m_bPressOpen = true;
        Report(true);
    }
    QPushButton::mousePressEvent(pEvent);
}

void CButtonST::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
    {
        // The release is reported before Qt's own handling, which may emit clicked and run a
        // command that disables or hides the button.
        EndPress();
        // Released over the button after a drag off and back: lit again, before the click
        // that may disable or hide it.
        if (m_bFlat && !m_bHover && rect().contains(pEvent->position().toPoint()))
        {
            m_bHover = true;
            update();
        }
    }
    QPushButton::mouseReleaseEvent(pEvent);
}

void CButtonST::mouseMoveEvent(QMouseEvent* pEvent)
{
    QPushButton::mouseMoveEvent(pEvent);
    // A press holds the mouse, and Qt holds back the leave until the release: the pointer
    // dragged off turns the light off here. Dragged back, the press shows again, unlit.
    if (!rect().contains(pEvent->position().toPoint()))
        CancelHover();
}

void CButtonST::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // A quick second click is a second press.
    mousePressEvent(pEvent);
}

void CButtonST::enterEvent(QEnterEvent* pEvent)
{
    QPushButton::enterEvent(pEvent);
    // Passing over the button with the left button held from elsewhere does not light it.
    const bool bHeldElsewhere = (QApplication::mouseButtons() & Qt::LeftButton) && !isDown();
    if (m_bFlat && !bHeldElsewhere)
    {
        m_bHover = true;
        update();
    }
}

void CButtonST::leaveEvent(QEvent* pEvent)
{
    QPushButton::leaveEvent(pEvent);
    CancelHover();
}

// Losing the focus, being disabled or hidden, or having the window deactivated each end an open
// press and clear the light, since no release may follow them.
void CButtonST::focusOutEvent(QFocusEvent* pEvent)
{
    EndPress();
    CancelHover();
    QPushButton::focusOutEvent(pEvent);
}

void CButtonST::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::EnabledChange && !isEnabled())
    {
        EndPress();
        CancelHover();
    }
    QPushButton::changeEvent(pEvent);
}

void CButtonST::hideEvent(QHideEvent* pEvent)
{
    EndPress();
    CancelHover();
    QPushButton::hideEvent(pEvent);
}

bool CButtonST::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowDeactivate)
    {
        EndPress();
        CancelHover();
    }
    return QPushButton::event(pEvent);
}

void CButtonST::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // These members are refreshed at every paint before the steps run, because DrawBackground and
    // DrawBorder read them instead of taking arguments. A checked check-button draws as pressed.
    m_bPressed = isDown() || (m_bCheckBox && isChecked());
    m_bFocused = hasFocus();
    m_bDisabled = !isEnabled();

    QRect rcItem = rect();
    DrawBackground(painter, rcItem);
    DrawBorder(painter, rcItem);

    const QString strTitle = text();
    QRect rcCaption = rcItem;
    if (m_nIconIn != 0)
        DrawTheIcon(painter, !strTitle.isEmpty(), rcItem, rcCaption, m_bPressed, m_bDisabled);
    if (!strTitle.isEmpty())
        DrawTheText(painter, strTitle, rcCaption, m_bPressed, m_bDisabled);

    if ((!m_bFlat || m_bFlatFocus) && m_bFocused)
    {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rcItem.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CButtonST::DrawBackground(QPainter& painter, QRect& rc)
{
    // A focused non-flat button gets a one-pixel black frame. rc then shrinks by one pixel on each
    // side, so the fill and the border drawn after it stay inside the frame.
    if (!m_bFlat && m_bFocused)
    {
        painter.setPen(Qt::black);
        painter.drawRect(rc.adjusted(0, 0, -1, -1));
        rc.adjust(1, 1, -1, -1);
    }
    painter.fillRect(rc, palette().color(QPalette::Button));
}

void CButtonST::DrawBorder(QPainter& painter, const QRect& rc)
{
    const QColor highlight = palette().color(QPalette::Light);
    const QColor light3d = palette().color(QPalette::Midlight);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor darkShadow = palette().color(QPalette::Shadow);
    // One pixel lines along the edges of r: top and left, then bottom and right.
    auto edge = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight)
    {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    // Pressed, a non-flat button gets one shadow outline, and a flat one with m_bFlatBorder gets a
    // sunken edge with shadow on top and left. At rest a non-flat button gets two raised rings,
    // and a flat one gets a raised ring only while hovered.
    if (m_bPressed)
    {
        if (!m_bFlat)
        {
            painter.setPen(shadow);
            painter.drawRect(rc.adjusted(0, 0, -1, -1));
        }
        else if (m_bFlatBorder)
            edge(rc, shadow, highlight);
        return;
    }
    if (!m_bFlat)
    {
        edge(rc, highlight, darkShadow);
        edge(rc.adjusted(1, 1, -1, -1), light3d, shadow);
    }
    else if (m_bHover && m_bFlatBorder)
        edge(rc, highlight, shadow);
}

// Example: a 100 by 40 item with a 32 icon, margin 3 and a caption puts the icon at left 3, right
// 34, top (40-32)/2 = 4, and the caption starts at 38. Without a caption the icon is centred at
// left (100-32)/2 = 34. Pressed outside check-button mode, the icon shifts by the pressed offset.
QRect CButtonST::CalcImageRect(bool bHasTitle, const QRect& rcItem, QRect& rcCaption, bool bPressed,
                               int cx, int cy) const
{
    QRect rcImage(0, 0, cx, cy);
    if (bHasTitle)
    {
        rcImage.moveLeft(rcItem.left() + m_ptImageMargin.x());
        rcCaption.setLeft(rcImage.right() + 1 + m_ptImageMargin.x());
    }
    else
        rcImage.moveLeft(rcItem.left() + (rcItem.width() - cx) / 2);
    rcImage.moveTop(rcItem.top() + (rcItem.height() - cy) / 2);
    if (bPressed && !m_bCheckBox)
        rcImage.translate(m_ptPressedOffset);
    return rcImage;
}

void CButtonST::DrawTheIcon(QPainter& painter, bool bHasTitle, const QRect& rcItem,
                            QRect& rcCaption, bool bPressed, bool bDisabled)
{
    const QRect rcImage =
        CalcImageRect(bHasTitle, rcItem, rcCaption, bPressed, m_nIconSize, m_nIconSize);
    const int nIcon = ShownIconId();
    QPixmap pixmap = IconPixmap(nIcon, m_nIconSize, devicePixelRatioF());
    // A number without an SVG gives a null pixmap and nothing is drawn, yet the caption keeps the
    // room CalcImageRect took from it.
    if (pixmap.isNull())
        return;
    if (bDisabled)
    {
        QStyleOption option;
        option.initFrom(this);
        pixmap = style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    painter.drawPixmap(rcImage.topLeft(), pixmap);
}

void CButtonST::DrawTheText(QPainter& painter, const QString& strText, QRect rcCaption,
                            bool bPressed, bool bDisabled)
{
    if (bPressed && !m_bCheckBox)
        rcCaption.translate(m_ptPressedOffset);
    const int nFlags = Qt::AlignCenter | Qt::TextWordWrap;
    // Disabled text is embossed: a light copy one pixel down and right, then the dark copy over
    // it.
    if (bDisabled)
    {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rcCaption.translated(1, 1), nFlags, strText);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(rcCaption, nFlags, strText);
        return;
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rcCaption, nFlags, strText);
}
