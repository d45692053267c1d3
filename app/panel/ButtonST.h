// CButtonST is the program's image push button: a flat button that lights up with a thin
// raised border while the pointer is over it, shows an icon of the icon set (one for the
// normal look, one for the hovered or pressed look) and an optional caption, carries a
// tool tip, and can act as a two-state check button. Before its own handling of a left
// press and of its release it reports both to its parent (CJogButtonEvent): the control
// panel jogs the machine's axes with that. Every press it reports is followed by exactly
// one reported release, also when the press ends without one (focus or window lost, the
// button disabled or hidden).
#pragma once

#include <QEvent>
#include <QPushButton>
#include <QString>

// The press and release report; the first ancestor that accepts it handles it, so a
// button inside a group box still reports to the bar around it.
class CJogButtonEvent : public QEvent
{
public:
    static QEvent::Type EventType();

    CJogButtonEvent(int nId, bool bDown);

    // The reporting button's control id.
    int Id() const { return m_nId; }
    // True for the press, false for the release.
    bool IsDown() const { return m_bDown; }

private:
    int m_nId;
    bool m_bDown;
};

class CButtonST : public QPushButton
{
    Q_OBJECT

public:
    explicit CButtonST(QWidget* pParent = nullptr);
    ~CButtonST() override;

    // The control id the press and release reports carry.
    void SetDlgCtrlID(int nId) { m_nId = nId; }
    int GetDlgCtrlID() const { return m_nId; }

    // Check-button mode: a click toggles the check, and the check decides the icon.
    void SetCheckBoxMode(bool bOn);
    bool IsCheckBoxMode() const { return m_bCheckBox; }
    // In check-button mode only: checks for any nCheck but 0. Returns 0.
    int SetCheck(int nCheck, bool bRepaint = true);
    int GetCheck() const;

    // Icons by number: nIconIn while hovered or pressed (in check-button mode while
    // checked), nIconOut otherwise; nIconOut 0 shows nIconIn in every state. Returns 0.
    int SetIcon(int nIconIn, int nIconOut);
    int IconIn() const { return m_nIconIn; }
    int IconOut() const { return m_nIconOut; }
    // The icon the button shows in its present state; 0 when none.
    int ShownIconId() const;
    // Edge of the square the icons are drawn in, device-independent pixels.
    void SetIconSize(int nSize);

    // The tool tip; an inactive one is kept but not shown.
    void SetTooltipText(const QString& strText, bool bActivate = true);
    QString TooltipText() const { return m_strTip; }

    void SetFlat(bool bFlat, bool bRepaint = true);
    bool IsFlat() const { return m_bFlat; }
    bool IsHover() const { return m_bHover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The painting chain, each step in the rectangle of the button.
    virtual void DrawBackground(QPainter& painter, QRect& rc);
    virtual void DrawBorder(QPainter& painter, const QRect& rc);
    virtual void DrawTheIcon(QPainter& painter, bool bHasTitle, const QRect& rcItem,
                             QRect& rcCaption, bool bPressed, bool bDisabled);
    virtual void DrawTheText(QPainter& painter, const QString& strText, QRect rcCaption,
                             bool bPressed, bool bDisabled);

    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

    // State of the last paint, which the drawing steps read.
    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bFocused = false;
    bool m_bDisabled = false;

private:
    // Where the icon goes; the caption rectangle gives up the icon's room.
    QRect CalcImageRect(bool bHasTitle, const QRect& rcItem, QRect& rcCaption, bool bPressed,
                        int cx, int cy) const;
    void Report(bool bDown);
    // A press reported and not yet released ends now.
    void EndPress();
    void CancelHover();

    int m_nId = 0;
    bool m_bCheckBox = false;
    bool m_bFlat = true;
    bool m_bFlatBorder = true;
    bool m_bFlatFocus = false;
    bool m_bPressOpen = false;
    int m_nIconIn = 0;
    int m_nIconOut = 0;
    int m_nIconSize = 32;
    QPoint m_ptImageMargin{3, 3};
    QPoint m_ptPressedOffset{1, 1};
    QString m_strTip;
};
