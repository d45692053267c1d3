#include "app/panel/ShadeButtonST.h"

#include <QLinearGradient>
#include <QPainter>

CShadeButtonST::CShadeButtonST(const QString& strText, QWidget* pParent) : CButtonST(pParent)
{
    setText(strText);
}

CShadeButtonST::~CShadeButtonST() = default;

void CShadeButtonST::DrawBackground(QPainter& painter, QRect& rc)
{
    const QColor face = palette().color(QPalette::Button);
    // Light from above: the face bulges out, more when lit, and is pressed in when down.
    QColor top = face.lighter(118);
    QColor bottom = face.darker(114);
    if (m_bDisabled)
    {
        top = face.lighter(106);
        bottom = face.darker(104);
    }
    else if (m_bPressed)
    {
        top = face.darker(116);
        bottom = face.lighter(104);
    }
    else if (m_bHover)
    {
        top = face.lighter(135);
        bottom = face.darker(106);
    }
    QRect rcFace = rc;
    // Pressed, the bump moves one pixel down and right with the caption.
    if (m_bPressed && !IsCheckBoxMode())
        rcFace.adjust(1, 1, 0, 0);
    QLinearGradient gradient(rcFace.topLeft(), rcFace.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(rc, face.darker(104));
    painter.fillRect(rcFace, gradient);
}

void CShadeButtonST::DrawBorder(QPainter& painter, const QRect& rc)
{
    // The outline that keeps the face apart from the panel, then the base's lit border.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rc.adjusted(0, 0, -1, -1));
    CButtonST::DrawBorder(painter, rc.adjusted(1, 1, -1, -1));
}
