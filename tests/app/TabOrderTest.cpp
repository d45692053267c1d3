// Tab follows the layout in every dialog. "Follows the layout" means: the items of a box
// layout in its direction, the cells of a grid or a form row by row and left to right
// within a row, and everything of a nested layout or group (a column, a group box, a
// compound field) before the next item of its parent; so a column is finished before the
// next begins. The walk goes over the focus chain from the dialog and keeps the controls a
// Tab press can reach (Tab focus, enabled, shown).
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <QFormLayout>
#include <QGridLayout>
#include <QTest>

#include "tests/app/DialogTable.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
bool TabReaches(const QWidget* pWidget)
{
    return (pWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && pWidget->isEnabled() &&
           pWidget->isVisible();
}

// The layout's items in reading order: row, then column (a box layout is one row or one
// column in its direction).
std::vector<QLayoutItem*> ItemsInReadingOrder(QLayout* pLayout)
{
    struct Cell
    {
        int nRow = 0;
        int nColumn = 0;
        QLayoutItem* pItem = nullptr;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < pLayout->count(); ++i)
    {
        Cell cell;
        cell.pItem = pLayout->itemAt(i);
        if (auto* pGrid = qobject_cast<QGridLayout*>(pLayout))
        {
            int nRowSpan = 0;
            int nColumnSpan = 0;
            pGrid->getItemPosition(i, &cell.nRow, &cell.nColumn, &nRowSpan, &nColumnSpan);
        }
        else if (auto* pForm = qobject_cast<QFormLayout*>(pLayout))
        {
            QFormLayout::ItemRole role{};
            pForm->getItemPosition(i, &cell.nRow, &role);
            cell.nColumn = role == QFormLayout::FieldRole ? 1 : 0;
        }
        else if (auto* pBox = qobject_cast<QBoxLayout*>(pLayout))
        {
            const bool bBackwards = pBox->direction() == QBoxLayout::RightToLeft ||
                                    pBox->direction() == QBoxLayout::BottomToTop;
            cell.nRow = bBackwards ? pLayout->count() - i : i;
        }
        cells.push_back(cell);
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b)
                     { return std::tie(a.nRow, a.nColumn) < std::tie(b.nRow, b.nColumn); });
    std::vector<QLayoutItem*> items;
    for (const Cell& cell : cells)
        items.push_back(cell.pItem);
    return items;
}

void AddInLayoutOrder(QLayout* pLayout, std::vector<QWidget*>& order)
{
    for (QLayoutItem* pItem : ItemsInReadingOrder(pLayout))
    {
        if (QLayout* pNested = pItem->layout())
            AddInLayoutOrder(pNested, order);
        else if (QWidget* pWidget = pItem->widget())
        {
            if ((pWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                order.push_back(pWidget);
            else if (pWidget->layout())
                AddInLayoutOrder(pWidget->layout(), order);
        }
    }
}

std::vector<QWidget*> LayoutOrder(QWidget* pWindow)
{
    std::vector<QWidget*> order;
    AddInLayoutOrder(pWindow->layout(), order);
    order.erase(
        std::remove_if(order.begin(), order.end(), [](const QWidget* p) { return !TabReaches(p); }),
        order.end());
    return order;
}

// The controls Tab visits from the dialog on, once round.
std::vector<QWidget*> TabChain(QWidget* pWindow)
{
    std::vector<QWidget*> chain;
    const int nLimit = static_cast<int>(pWindow->findChildren<QWidget*>().size()) + 1;
    QWidget* pWidget = pWindow->nextInFocusChain();
    for (int i = 0; pWidget != pWindow && i < nLimit; ++i)
    {
        if (TabReaches(pWidget) && pWindow->isAncestorOf(pWidget))
            chain.push_back(pWidget);
        pWidget = pWidget->nextInFocusChain();
    }
    EXPECT_EQ(pWidget, pWindow) << "the focus chain does not come back to the dialog";
    return chain;
}

std::string Name(const QWidget* pWidget)
{
    const QVariant id = pWidget->property("controlId");
    if (id.isValid())
        return std::to_string(id.toInt());
    if (!pWidget->objectName().isEmpty())
        return pWidget->objectName().toStdString();
    // A part of a compound field goes by its owner.
    if (pWidget->parentWidget())
    {
        const QVariant owner = pWidget->parentWidget()->property("controlId");
        if (owner.isValid())
            return std::to_string(owner.toInt()) + "." + pWidget->metaObject()->className();
    }
    return pWidget->metaObject()->className();
}

std::vector<std::string> Names(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> names;
    for (const QWidget* p : widgets)
        names.push_back(Name(p));
    return names;
}

// The ids in the dialog's Tab chain, each once (the parts of a compound field go by it).
std::vector<int> ChainIds(QWidget* pWindow)
{
    std::vector<int> ids;
    for (const QWidget* p : TabChain(pWindow))
    {
        for (; p && p != pWindow; p = p->parentWidget())
        {
            const QVariant id = p->property("controlId");
            if (id.isValid())
            {
                if (ids.empty() || ids.back() != id.toInt())
                    ids.push_back(id.toInt());
                break;
            }
        }
    }
    return ids;
}

class TabOrderTest : public ::testing::Test
{
protected:
    void TearDown() override { FlushDeletes(); }

    // Shown, with every control enabled, so that the whole chain is walked.
    static void ShowAllEnabled(QDialog& dlg)
    {
        dlg.show();
        for (QWidget* p : dlg.findChildren<QWidget*>())
            p->setEnabled(true);
    }

    CSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
    CScriptedDialogs m_dialogs;
};

TEST_F(TabOrderTest, EveryDialogsTabChainFollowsItsLayout)
{
    for (const auto& [pszName, make] : EveryDialog())
    {
        SCOPED_TRACE(pszName);
        std::unique_ptr<QDialog> pDlg = make(m_dialogs);
        ShowAllEnabled(*pDlg);
        EXPECT_EQ(Names(TabChain(pDlg.get())), Names(LayoutOrder(pDlg.get())));
        pDlg->reject();
    }
}

// The machine settings go down the general column, then down the Z and advanced column,
// then to the address and the buttons: no jump between the columns on the way.
TEST_F(TabOrderTest, MachineSettingsFinishOneColumnBeforeTheNext)
{
    CDlgParaMac dlg(m_dialogs);
    ShowAllEnabled(dlg);
    const std::vector<int> expected = {1150, 1151, 1152, 1149, 1153, 1154, 1155, 1156, 1157,
                                       1158, 1159, 1160, 1148, 1009, 1165, 1166, 1115, 1143,
                                       1144, 1145, 1146, 1147, 1167, 1168, 1169, 1170, 1171,
                                       1100, 1101, 1105, 1035, 1057, 1058, 1059, 1,    2};
    EXPECT_EQ(ChainIds(&dlg), expected);
    dlg.reject();
}

// The software settings: the PLT group stands above the DXF group and comes first.
TEST_F(TabOrderTest, SoftwareSettingsVisitTheGroupsAsTheyStand)
{
    CDlgParaSoft dlg;
    ShowAllEnabled(dlg);
    const std::vector<int> expected = {1138, 1139, 1061, 1062, 1063, 1064, 1065, 1066, 1067,
                                       1068, 1069, 1070, 1140, 1172, 1015, 1018, 1021, 1022,
                                       1240, 1012, 1129, 1241, 1242, 1,    2};
    EXPECT_EQ(ChainIds(&dlg), expected);
    dlg.reject();
}

// The other dialogs whose fields stand in columns, each order read off the dialog as it
// looks: down one column to its end before the next, and a row of check boxes or a choice
// with its fields left to right.
TEST_F(TabOrderTest, MultiColumnDialogsFinishOneColumnBeforeTheNext)
{
    struct Case
    {
        const char* pszName;
        DialogFactory make;
        std::vector<int> expected;
    };
    const Case aCases[] = {
        // The frame column, the notch column with the locating boxes below it, the buttons.
        {"DlgOLPV1",
         MakeDialogWithService<CDlgOLPV1>(),
         {1000, 1002, 1001, 1003, 1116, 1120, 1118, 1119, 1121, 1004, 1030, 1103, 1102, 1104,
          1194, 1017, 1192, 1033, 1163, 1164, 1161, 1162, 1016, 1071, 1072, 1,    2}},
        // Beside the picture the frame column; below both the slot's shape, then its places
        // from top to bottom.
        {"DlgOLPV2",
         MakeDialogWithService<CDlgOLPV2>(),
         {1195, 1197, 1196, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1019, 1020, 1205,
          1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1071, 1072, 1,    2}},
        // The frame group and the slot group at the left, then the slot table beside them.
        {"DlgOLPV3",
         MakeDialog<CDlgOLPV3>(),
         {1002, 1003, 1116, 1120, 1118, 1119, 1121, 1245, 1131, 1246, 1247, 1248, 1243, 1244, 1242,
          1071, 1072, 1, 2}},
        // The checked choice, then its fields, then the fields of the other choices.
        {"DlgPropLineAdd", MakeDialog<CDlgPropLineAdd>(), {1122, 1177, 1178, 1179, 1180, 1, 2}},
        {"DlgRefPos", MakeDialog<CDlgRefPos>(), {1122, 1125, 1126, 1127, 1128, 1, 2}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::unique_ptr<QDialog> pDlg = c.make(m_dialogs);
        ShowAllEnabled(*pDlg);
        // Active, as the user finds it: the first control has the focus, and of a group of
        // radio buttons only the checked one is a Tab stop.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
        EXPECT_EQ(ChainIds(pDlg.get()), c.expected);
        pDlg->reject();
    }
}
} // namespace
