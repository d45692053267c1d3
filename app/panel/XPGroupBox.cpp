#include "app/panel/XPGroupBox.h"

#include <QEvent>
#include <QPainter>

CXPGroupBox::CXPGroupBox(const QString& strTitle, QWidget* pParent)
    : QWidget(pParent), m_strTitle(strTitle)
{
    SetBodyColor(m_clrBody);
    UpdateMargins();
}

CXPGroupBox::~CXPGroupBox() = default;

void CXPGroupBox::SetTitle(const QString& strTitle)
{
    m_strTitle = strTitle;
    update();
}

void CXPGroupBox::SetTitleColor(const QColor& clrTitle)
{
    m_clrTitle = clrTitle;
    update();
}

void CXPGroupBox::SetBodyColor(const QColor& clrBody)
{
    m_clrBody = clrBody;
    // The controls inside take the body for their face and dark text on it, whatever the
    // desktop's colours are.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, clrBody);
    pal.setColor(QPalette::Button, clrBody);
    pal.setColor(QPalette::Base, Qt::white);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        pal.setColor(group, QPalette::WindowText, Qt::black);
        pal.setColor(group, QPalette::ButtonText, Qt::black);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    const QColor clrDisabled(140, 140, 140);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, clrDisabled);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, clrDisabled);
    pal.setColor(QPalette::Disabled, QPalette::Text, clrDisabled);
    setPalette(pal);
    update();
}

QFont CXPGroupBox::TitleFont() const
{
    // Only the title is bold; the controls inside keep the panel's font.
    QFont font = this->font();
    font.setBold(true);
    return font;
}

int CXPGroupBox::TitleHeight() const
{
    return QFontMetrics(TitleFont()).height() + 6;
}

void CXPGroupBox::UpdateMargins()
{
    setContentsMargins(6, TitleHeight() + 6, 6, 6);
}

void CXPGroupBox::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FontChange)
        UpdateMargins();
    QWidget::changeEvent(pEvent);
}

void CXPGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rc = rect();
    const int nTitle = TitleHeight();
    painter.fillRect(rc, m_clrBody);
    const QRect rcTitle(rc.left(), rc.top(), rc.width(), nTitle);
    painter.fillRect(rcTitle, m_clrTitle);
    painter.setPen(m_clrTitle.darker(130));
    painter.drawRect(rc.adjusted(0, 0, -1, -1));
    painter.drawLine(rcTitle.bottomLeft(), rcTitle.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(TitleFont());
    // A title of two parts set apart by a run of spaces heads two columns: the second part
    // stands at the right edge, over the right column.
    const QRect rcText = rcTitle.adjusted(6, 0, -6, 0);
    const qsizetype nGap = m_strTitle.indexOf(QStringLiteral("  "));
    if (nGap > 0)
    {
        painter.drawText(rcText, Qt::AlignVCenter | Qt::AlignLeft, m_strTitle.left(nGap));
        painter.drawText(rcText, Qt::AlignVCenter | Qt::AlignRight, m_strTitle.mid(nGap).trimmed());
    }
    else
        painter.drawText(rcText, Qt::AlignVCenter | Qt::AlignLeft, m_strTitle);
}
