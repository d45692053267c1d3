// Accelerators: each key reaches its command in every edit mode, a disabled command does not
// run, and while a text field has the focus the keys go to the field instead.
#include <functional>
#include <map>
#include <vector>

#include <QComboBox>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "app/panel/MyDlgBar.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
class AcceleratorTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        Frame().MainView()->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return Frame().MainView()->hasFocus(); }));
    }

    void Press(QWidget* pTarget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(pTarget, key, modifiers);
    }

    // The key of a command's accelerator.
    static QKeyCombination KeyOf(const CCommandInfo& info)
    {
        return QKeySequence(QString::fromLatin1(info.pszShortcut))[0];
    }

    // Every command with an accelerator counts its runs in m_runs instead of running.
    void CountAcceleratedCommands()
    {
        for (const CCommandInfo& info : CommandTable())
        {
            if (*info.pszShortcut)
                Frame().Router().Register(info.nId, [this, nId = info.nId] { ++m_runs[nId]; });
        }
        Frame().Actions().RefreshAll();
    }

    std::map<int, int> m_runs;
};

TEST_F(AcceleratorTest, EveryKeyOfTheTableReachesItsCommandInEveryMode)
{
    CountAcceleratedCommands();
    QWidget* pView = Frame().MainView();
    int nKeys = 0;
    for (int nMode = MODE_NONE; nMode <= MODE_MEASURE; ++nMode)
    {
        SCOPED_TRACE(nMode);
        for (const CCommandInfo& info : CommandTable())
        {
            if (!*info.pszShortcut)
                continue;
            SCOPED_TRACE(info.pszShortcut);
            ++nKeys;
            Doc().m_nMode = nMode;
            m_runs.clear();
            const QKeyCombination key = KeyOf(info);
            Press(pView, key.key(), key.keyboardModifiers());
            EXPECT_EQ(m_runs, (std::map<int, int>{{info.nId, 1}}));
        }
    }
    // The 39 keys of the table.
    EXPECT_EQ(nKeys, 39 * (MODE_MEASURE + 1));
}

TEST_F(AcceleratorTest, KeysReachTheirCommands)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    Doc().PageCurves().push_back(MakeCurve({{0, 0}, {400, 400}}, TOOL_PEN));
    QWidget* pView = Frame().MainView();
    Press(pView, Qt::Key_F2);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    Press(pView, Qt::Key_F3);
    EXPECT_EQ(Doc().m_nMode, MODE_MEASURE);
    Press(pView, Qt::Key_F1);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    Press(pView, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Doc().CountSelectedCurves(), 2);

    // Undo and redo: the list holds the empty project first.
    Doc().SaveUndoSnapshot();
    Doc().PageCurves().clear();
    Press(pView, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().PageCurves().size(), 0u);
    Press(pView, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Doc().PageCurves().size(), 2u);
}

TEST_F(AcceleratorTest, DisabledCommandsDoNotRun)
{
    QWidget* pView = Frame().MainView();
    int nRuns = 0;
    bool bEnabled = false;
    Frame().Router().Register(
        ID_ADD_FRAME_V1, [&] { ++nRuns; }, [&](CCmdUI& cmdUI) { cmdUI.Enable(bEnabled); });
    Frame().Actions().RefreshAll();
    Press(pView, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(nRuns, 0);
    bEnabled = true;
    Frame().Actions().RefreshAll();
    Press(pView, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(nRuns, 1);
    // Disabled after the last refresh: the check right before running holds it back.
    bEnabled = false;
    Press(pView, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(nRuns, 1);
    // The timer brings the accelerator's state up to date on its own.
    QAction* pAccel = Frame().Actions().Accelerator(ID_ADD_FRAME_V1);
    ASSERT_NE(pAccel, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !pAccel->isEnabled(); }, 2000));
}

// The window's accelerators act in the window's own widgets only, so the text fields they
// must be kept out of are those of the window: in the docked control panel and in the tool
// bar. Each kind of field that takes typed text keeps every key of the table in every mode.
TEST_F(AcceleratorTest, TextFieldsKeepTheirKeysInEveryMode)
{
    struct Field
    {
        const char* pszName;
        QWidget* pWidget;
        std::function<void()> clear;
        std::function<QString()> text; // what was typed; null when the field takes no letters
    };
    std::vector<Field> fields;
    QWidget* pPanel = Frame().ControlPanel();
    auto* pLine = new QLineEdit(pPanel);
    fields.push_back({"panel line", pLine, [=] { pLine->clear(); }, [=] { return pLine->text(); }});
    auto* pText = new QTextEdit(pPanel);
    fields.push_back(
        {"panel text", pText, [=] { pText->clear(); }, [=] { return pText->toPlainText(); }});
    auto* pPlain = new QPlainTextEdit(pPanel);
    fields.push_back({"panel plain text", pPlain, [=] { pPlain->clear(); },
                      [=] { return pPlain->toPlainText(); }});
    auto* pSpin = new QSpinBox(pPanel);
    fields.push_back({"panel spin box", pSpin, [=] { pSpin->clear(); }, nullptr});
    auto* pCombo = new QComboBox(pPanel);
    pCombo->setEditable(true);
    fields.push_back({"panel editable list", pCombo, [=] { pCombo->clearEditText(); },
                      [=] { return pCombo->currentText(); }});
    for (const Field& field : fields)
        pPanel->layout()->addWidget(field.pWidget);
    auto* pBarLine = new QLineEdit(&Frame().TopBar());
    Frame().TopBar().addWidget(pBarLine);
    fields.push_back(
        {"tool bar line", pBarLine, [=] { pBarLine->clear(); }, [=] { return pBarLine->text(); }});
    CountAcceleratedCommands();

    for (const Field& field : fields)
    {
        SCOPED_TRACE(field.pszName);
        field.pWidget->show();
        field.pWidget->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return field.pWidget->hasFocus(); }));
        for (int nMode = MODE_NONE; nMode <= MODE_MEASURE; ++nMode)
        {
            SCOPED_TRACE(nMode);
            Doc().m_nMode = nMode;
            field.clear();
            // The plain keys are typed into the field, then the others do what the field does
            // with them; no command runs.
            QString strTyped;
            for (bool bPlain : {true, false})
            {
                for (const CCommandInfo& info : CommandTable())
                {
                    const QString strKey = QString::fromLatin1(info.pszShortcut);
                    const bool bTypes = strKey.size() == 1 || strKey == "Space";
                    if (strKey.isEmpty() || bTypes != bPlain)
                        continue;
                    SCOPED_TRACE(info.pszShortcut);
                    const QKeyCombination key = KeyOf(info);
                    Press(field.pWidget, key.key(), key.keyboardModifiers());
                    EXPECT_EQ(m_runs, (std::map<int, int>{}));
                    m_runs.clear();
                    if (bTypes)
                        strTyped += strKey == "Space" ? QStringLiteral(" ") : strKey.toLower();
                }
                if (bPlain && field.text)
                {
                    EXPECT_EQ(field.text(), strTyped);
                }
            }
            EXPECT_EQ(Doc().m_nMode, nMode);
        }
    }

    // A control of the panel that takes no text leaves the keys to the accelerators.
    auto* pList =
        static_cast<CMyDlgBar*>(Frame().ControlPanel())->ControlAs<QComboBox>(IDC_FROM_TOOL);
    ASSERT_NE(pList, nullptr);
    ASSERT_FALSE(pList->isEditable());
    pList->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return pList->hasFocus(); }));
    m_runs.clear();
    Press(pList, Qt::Key_F2);
    Press(pList, Qt::Key_D);
    EXPECT_EQ(m_runs, (std::map<int, int>{{ID_SEL_PIECE, 1}, {ID_BREAK_AT_ANGLE, 1}}));
}

TEST_F(AcceleratorTest, TextFieldsKeepTheirKeys)
{
    auto* pField = new QLineEdit(Frame().ControlPanel());
    Frame().ControlPanel()->layout()->addWidget(pField);
    pField->show();
    pField->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return pField->hasFocus(); }));
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    Doc().m_nMode = MODE_SEL_CURVE;
    int nBreaks = 0;
    Frame().Router().Register(ID_BREAK_AT_ANGLE, [&] { ++nBreaks; });
    Frame().Actions().RefreshAll();

    QTest::keyClicks(pField, "d0,");
    Press(pField, Qt::Key_Space);
    Press(pField, Qt::Key_F2);
    Press(pField, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(nBreaks, 0);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_EQ(Doc().CountSelectedCurves(), 0);
    EXPECT_EQ(pField->text(), "d0, ");
    EXPECT_EQ(pField->selectedText(), "d0, ");

    // Back in the view the same key breaks curves.
    Frame().MainView()->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return Frame().MainView()->hasFocus(); }));
    Press(Frame().MainView(), Qt::Key_D);
    EXPECT_EQ(nBreaks, 1);
}
} // namespace
