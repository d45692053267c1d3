/*
 * Derives a window's Tab order from its layouts and implements the base dialog's open and OK
 * steps. FollowLayoutInTabOrder walks the layouts recursively, sorts each layout's items by row
 * and column, collects the widgets that take Tab focus, and then chains each one to the next.
 * CBoundDialog sends exec, showEvent and accept through InitDialog, whose flag lets the Tab
 * chaining and OnInitDialog run once, whichever of the three comes first. Controls are created
 * with the dialog as parent and entered in a map under their ids; each widget also carries its id
 * in a "controlId" property.
 */
#include "app/dialogs/BoundDialog.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace
{
bool TakesTab(const QWidget* pWidget)
{
    return (pWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void CollectInLayoutOrder(QLayout* pLayout, std::vector<QWidget*>& aOrder);

// A separate top-level window is skipped. A widget that takes Tab is added as one stop and its
// children are not visited; otherwise its layout, if any, is entered.
void CollectWidget(QWidget* pWidget, std::vector<QWidget*>& aOrder)
{
    if (pWidget->isWindow())
        return;
    if (TakesTab(pWidget))
        aOrder.push_back(pWidget);
    else if (pWidget->layout())
        CollectInLayoutOrder(pWidget->layout(), aOrder);
}

void CollectInLayoutOrder(QLayout* pLayout, std::vector<QWidget*>& aOrder)
{
    struct Place
    {
        int nRow;
        int nColumn;
        QLayoutItem* pItem;
    };
    std::vector<Place> aPlaces;
    auto* pGrid = qobject_cast<QGridLayout*>(pLayout);
    auto* pForm = qobject_cast<QFormLayout*>(pLayout);
    auto* pBox = qobject_cast<QBoxLayout*>(pLayout);
    // In a reversed box the column is -i, so sorting puts the last item first: three items in
    // RightToLeft get columns 0, -1 and -2 and are visited as items 2, 1, 0.
    const bool bReversed = pBox && (pBox->direction() == QBoxLayout::RightToLeft ||
                                    pBox->direction() == QBoxLayout::BottomToTop);
    for (int i = 0; i < pLayout->count(); ++i)
    {
        // Row 0 and the index as column hold for box layouts and any other layout kind, which
        // keeps their items in index order.
        Place place{0, bReversed ? -i : i, pLayout->itemAt(i)};
        if (pGrid)
        {
            int nRowSpan = 0;
            int nColumnSpan = 0;
            // A grid gives the item's real row and column; spans are ignored, so a spanning item
            // sorts by its top-left cell.
            pGrid->getItemPosition(i, &place.nRow, &place.nColumn, &nRowSpan, &nColumnSpan);
        }
        else if (pForm)
        {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            pForm->getItemPosition(i, &place.nRow, &role);
            // Qt's LabelRole comes before FieldRole in value, so a form row's label sorts before
            // its field.
            place.nColumn = static_cast<int>(role);
        }
        aPlaces.push_back(place);
    }
    // stable_sort keeps the index order of items with equal places, such as two items in the same
    // grid cell.
    std::stable_sort(aPlaces.begin(), aPlaces.end(),
                     [](const Place& a, const Place& b)
                     { return a.nRow != b.nRow ? a.nRow < b.nRow : a.nColumn < b.nColumn; });
    for (const Place& place : aPlaces)
    {
        if (QWidget* pWidget = place.pItem->widget())
            CollectWidget(pWidget, aOrder);
        else if (QLayout* pNested = place.pItem->layout())
            CollectInLayoutOrder(pNested, aOrder);
    }
}
} // namespace

void FollowLayoutInTabOrder(QWidget* pWindow)
{
    if (!pWindow->layout())
        return;
    std::vector<QWidget*> aOrder;
    CollectInLayoutOrder(pWindow->layout(), aOrder);
    // Consecutive pairs are chained; an empty or one-item list sets nothing.
    for (std::size_t i = 1; i < aOrder.size(); ++i)
        QWidget::setTabOrder(aOrder[i - 1], aOrder[i]);
}

CBoundDialog::CBoundDialog(QWidget* pParent, const QString& strObjectName) : QDialog(pParent)
{
    setObjectName(strObjectName);
    // A dialog of the program has no context help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CBoundDialog::~CBoundDialog() = default;

void CBoundDialog::InitDialog()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    // Built by binding order, which is the order OK checks the fields in; Tab goes as the
    // fields stand.
    FollowLayoutInTabOrder(this);
    OnInitDialog();
}

int CBoundDialog::exec()
{
    InitDialog();
    return QDialog::exec();
}

void CBoundDialog::accept()
{
    InitDialog();
    // When OnOK returns false the dialog stays open and QDialog::accept is not reached.
    if (OnOK())
        QDialog::accept();
}

void CBoundDialog::showEvent(QShowEvent* pEvent)
{
    InitDialog();
    QDialog::showEvent(pEvent);
}

QWidget* CBoundDialog::Control(int nId) const
{
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : it->second;
}

void CBoundDialog::SetControl(int nId, QWidget* pWidget)
{
    // A second control under the same id replaces the map entry; the earlier widget stays in the
    // dialog but Control no longer finds it.
    m_controls[nId] = pWidget;
    pWidget->setProperty("controlId", nId);
}

QLineEdit* CBoundDialog::NewEdit(int nId, int nMinWidth)
{
    auto* pEdit = new QLineEdit(this);
    pEdit->setMinimumWidth(nMinWidth);
    SetControl(nId, pEdit);
    return pEdit;
}

QCheckBox* CBoundDialog::NewCheck(int nId, const QString& strText)
{
    auto* pCheck = new QCheckBox(strText, this);
    SetControl(nId, pCheck);
    return pCheck;
}

QComboBox* CBoundDialog::NewList(int nId)
{
    auto* pList = new QComboBox(this);
    SetControl(nId, pList);
    return pList;
}

QPushButton* CBoundDialog::NewButton(int nId, const QString& strText)
{
    auto* pButton = new QPushButton(strText, this);
    // With auto-default off, a focused button does not take over Enter, so Enter keeps going to
    // OK, which NewButtonRow makes the default.
    pButton->setAutoDefault(false);
    SetControl(nId, pButton);
    return pButton;
}

QHBoxLayout* CBoundDialog::NewButtonRow(const QString& strOk, const QString& strCancel)
{
    auto* pRow = new QHBoxLayout;
    pRow->addStretch(1);
    QPushButton* pOk = NewButton(kIdOk, strOk);
    pOk->setDefault(true);
    // The click goes to the overridden accept, so OK always passes through InitDialog and OnOK.
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    pRow->addWidget(pOk);
    if (!strCancel.isEmpty())
    {
        QPushButton* pCancel = NewButton(kIdCancel, strCancel);
        connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
        pRow->addWidget(pCancel);
    }
    return pRow;
}

void CBoundDialog::FixSize()
{
    // Without a layout there is nothing to constrain and the size stays free.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}
