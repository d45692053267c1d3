/*
 * Builds the address field from four line edits separated by dot labels, and moves the focus on
 * when a field is full or a dot is typed. SetAddress and GetAddress map field i to byte i of the
 * DWORD, so the first field is the lowest byte. The validator lets through text it judges
 * intermediate, so FirstFieldOutOfRange has to pass before GetAddress is read.
 */
#include "app/dialogs/IpAddressEdit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CIpAddressEdit::CIpAddressEdit(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(2);
    for (std::size_t i = 0; i < m_apFields.size(); ++i)
    {
        auto* pField = new QLineEdit(this);
        // With a top of 255 the validator lets a three-digit value such as 999 stay in the field,
        // which FirstFieldOutOfRange then reports.
        pField->setValidator(new QIntValidator(0, 255, pField));
        pField->setMaxLength(3);
        pField->setAlignment(Qt::AlignCenter);
        pField->setFixedWidth(pField->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        // The widget filters each field's keys to catch the dot.
        pField->installEventFilter(this);
        // A full field hands on to the next one, as an address control does.
        if (i + 1 < m_apFields.size())
            connect(pField, &QLineEdit::textEdited, this,
                    [this, pField, i](const QString& strText)
                    {
                        // The focus moves on only when the third digit is typed at the end; an
                        // edit in the middle of a full field stays put.
                        if (strText.size() == pField->maxLength() &&
                            pField->cursorPosition() == strText.size())
                            MoveToField(i + 1);
                    });
        m_apFields[i] = pField;
        if (i > 0)
            pLayout->addWidget(new QLabel(QStringLiteral("."), this));
        pLayout->addWidget(pField);
    }
    pLayout->addStretch(1);
    setFocusProxy(m_apFields[0]);
}

void CIpAddressEdit::SetAddress(DWORD dwAddress)
{
    for (std::size_t i = 0; i < m_apFields.size(); ++i)
        m_apFields[i]->setText(QString::number((dwAddress >> (8 * i)) & 0xFF));
}

DWORD CIpAddressEdit::GetAddress() const
{
    DWORD dwAddress = 0;
    for (std::size_t i = 0; i < m_apFields.size(); ++i)
    {
        // A field holding 300 would give 300 & 0xFF = 44, which is why the range check must pass
        // first.
        const int n = m_apFields[i]->text().toInt(); // empty gives 0
        dwAddress |= static_cast<DWORD>(n & 0xFF) << (8 * i);
    }
    return dwAddress;
}

int CIpAddressEdit::FirstFieldOutOfRange() const
{
    for (std::size_t i = 0; i < m_apFields.size(); ++i)
    {
        const QString strText = m_apFields[i]->text();
        bool bNumber = false;
        const int n = strText.toInt(&bNumber);
        // An empty field passes, since it counts as 0; text that is not a number, or any value
        // outside 0 to 255, names that field.
        if (!strText.isEmpty() && (!bNumber || n < 0 || n > 255))
            return static_cast<int>(i);
    }
    return -1;
}

void CIpAddressEdit::MoveToField(std::size_t nIndex)
{
    m_apFields[nIndex]->setFocus(Qt::TabFocusReason);
    // Selecting the field's text lets the digits typed next replace it.
    m_apFields[nIndex]->selectAll();
}

bool CIpAddressEdit::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A dot moves on to the next field, as in an address control.
    if (pEvent->type() == QEvent::KeyPress)
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Period)
        {
            for (std::size_t i = 0; i + 1 < m_apFields.size(); ++i)
            {
                if (m_apFields[i] == pWatched)
                {
                    MoveToField(i + 1);
                    return true;
                }
            }
            // A dot in the last field is swallowed too, so a dot never reaches any field's text.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
