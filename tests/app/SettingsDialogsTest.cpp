// The software settings dialog (ranges, the board version and link lists, the colour
// swatches and their reset, the command's notice and spacing check), the colour button, and
// the machine settings dialog (ranges, the locked fields, the access code, .mv3 files, the
// send on OK and the polling bracket it holds while open).
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSignalSpy>

#include "app/commands/CommandIds.h"
#include "app/dialogs/ButtonClr.h"
#include "app/dialogs/DlgParaMac.h"
#include "app/dialogs/DlgParaSoft.h"
#include "app/dialogs/DlgPwdInput.h"
#include "app/dialogs/IpAddressEdit.h"
#include "app/dialogs/SettingsNotices.h"
#include "support/TempDir.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/machine/SimLinkFixture.h"

namespace
{
// One range case: the control id, the text typed into it and whether OK must then accept the
// dialog.
struct FieldCase
{
    int nId;
    const char* pszInput;
    bool bAccepted;
};

// The drop-down with the given control id of a bound dialog.
QComboBox* List(CBoundDialog& dlg, int nId)
{
    return dlg.ControlAs<QComboBox>(nId);
}

// Chooses an entry of a drop-down list with the keyboard, as a user does.
void ChooseEntry(CBoundDialog& dlg, int nId, int nIndex)
{
    QComboBox* pList = List(dlg, nId);
    ASSERT_NE(pList, nullptr);
    // Key presses move one entry at a time, so each step goes through the list's own change
    // signals as a user's choice would.
    while (pList->currentIndex() < nIndex)
        QTest::keyClick(pList, Qt::Key_Down);
    while (pList->currentIndex() > nIndex)
        QTest::keyClick(pList, Qt::Key_Up);
}

// All entry texts of a list in order, to compare whole lists at once.
QStringList Entries(QComboBox* pList)
{
    QStringList entries;
    for (int i = 0; i < pList->count(); ++i)
        entries << pList->itemText(i);
    return entries;
}

class SoftwareSettingsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Each test starts from board version 0, the Ethernet link and repeat cutting off, so
        // clicking 1015 below turns repeat cutting on.
        g_Settings.m_nMainBoardVer = MAINBOARD_V0;
        g_Settings.m_nConnectVia = LINK_ETHERNET;
        g_Settings.m_bRepeatCut = FALSE;
    }
};

TEST_F(SoftwareSettingsTest, FieldsAgainstTheirRanges)
{
    const FieldCase cases[] = {
        {1138, "200", true},  {1138, "2000", true}, {1138, "2001", false}, {1139, "199", false},
        {1139, "abc", false}, {1140, "50", true},   {1140, "49", false},   {1140, "800", true},
        {1172, "0", false},   {1172, "100", true},  {1129, "4000", true},  {1129, "4001", false},
        {1129, "1.5", false},
    };
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nId) + " " + c.pszInput);
        // The settings as the dialog stores them, taken before each case so a refused case can be
        // compared with them and an accepted one put back.
        const CSettingValues before = GetDialogSettings();
        CDlgParaSoft dlg;
        dlg.show();
        TypeInto(dlg, 1138, "777"); // a valid change that a refused OK must not store
        // For the 1138 cases this overwrites the 777; for the others both fields change, so a
        // refused OK shows no field was stored on its own.
        TypeInto(dlg, c.nId, c.pszInput);
        CMessageBoxRecorder messages;
        EXPECT_EQ(PressOk(dlg), c.bAccepted);
        if (c.bAccepted)
        {
            // An accepted value is stored as typed: 2000 in 1138 reads back as 2000.
            EXPECT_EQ(GetDialogSettings().at(c.nId), std::stoll(c.pszInput));
            // Put back so the next case starts from the same settings.
            SetDialogSettings(before);
        }
        else
        {
            // The refusal is checked at the control that held the bad value.
            ExpectRefusedAt(dlg, c.nId, messages);
            EXPECT_EQ(GetDialogSettings(), before);
        }
    }
}

TEST_F(SoftwareSettingsTest, OkStoresEveryFieldAtOnceAndCancelNothing)
{
    CDlgParaSoft dlg;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1138), "1500");
    TypeInto(dlg, 1140, "450");
    Click(dlg, 1015); // repeat cutting
    // 1021 turns on the X move on import and leaves the Y one off; entry 1 of 1240 is the 0.0254
    // mm unit.
    Click(dlg, 1021);
    ChooseEntry(dlg, 1240, 1);
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(g_Settings.m_nDirllerDimension, 450);
    EXPECT_TRUE(g_Settings.m_bRepeatCut);
    EXPECT_TRUE(g_Settings.m_bImportMoveToXZero);
    EXPECT_FALSE(g_Settings.m_bImportMoveToYZero);
    EXPECT_EQ(g_Settings.m_nPltUnit, PLT_UNIT_0254);

    // A cancelled dialog drops its edits: the 100 and the second toggle of repeat cutting leave
    // the stored 450 and on.
    CDlgParaSoft cancelled;
    cancelled.show();
    TypeInto(cancelled, 1140, "100");
    Click(cancelled, 1015);
    Click(cancelled, kIdCancel);
    EXPECT_EQ(g_Settings.m_nDirllerDimension, 450);
    EXPECT_TRUE(g_Settings.m_bRepeatCut);
}

TEST_F(SoftwareSettingsTest, ListsInBothLanguages)
{
    {
        CDlgParaSoft dlg;
        dlg.show();
        // In the fixture's language the labels are Chinese and board version 0 offers two links.
        EXPECT_EQ(Entries(List(dlg, 1240)), (QStringList{"0.0250mm (常规)", "0.0254mm (专用)"}));
        EXPECT_EQ(Entries(List(dlg, 1241)), (QStringList{"V3(网口+USB)", "V4(网口+USB串口)"}));
        EXPECT_EQ(Entries(List(dlg, 1242)), (QStringList{"网口", "USB"}));
    }
    // Language 2 and board version 1: plain labels, and the link list grows to ETH and nine COM
    // ports.
    g_Settings.m_nLanguage = 2;
    g_Settings.m_nMainBoardVer = MAINBOARD_V1;
    CDlgParaSoft dlg;
    dlg.show();
    EXPECT_EQ(Entries(List(dlg, 1240)), (QStringList{"0.0250mm", "0.0254mm"}));
    EXPECT_EQ(Entries(List(dlg, 1241)), (QStringList{"V3(ETH+USB)", "V4(ETH+COM)"}));
    EXPECT_EQ(Entries(List(dlg, 1242)), (QStringList{"ETH", "COM1", "COM2", "COM3", "COM4", "COM5",
                                                     "COM6", "COM7", "COM8", "COM9"}));
}

// Board version 0 has two links: a larger stored link is limited to USB at once.
TEST_F(SoftwareSettingsTest, BoardVersionLimitsTheLink)
{
    // Link 5 is beyond board version 0's two entries.
    g_Settings.m_nConnectVia = 5;
    {
        CDlgParaSoft dlg;
        dlg.show();
        EXPECT_EQ(List(dlg, 1242)->currentText(), "USB");
        // Opening the dialog already writes the limited link back, before OK or Cancel, so the
        // Cancel below keeps 1.
        EXPECT_EQ(g_Settings.m_nConnectVia, 1);
        Click(dlg, kIdCancel);
    }
    EXPECT_EQ(g_Settings.m_nConnectVia, 1);

    // V4, COM3: stored on OK, and the link is USB.
    {
        CDlgParaSoft dlg;
        dlg.show();
        // Entry 1 of 1241 is V4; the board version is written at once, like the link.
        ChooseEntry(dlg, 1241, 1);
        EXPECT_EQ(g_Settings.m_nMainBoardVer, MAINBOARD_V1); // at once
        EXPECT_EQ(List(dlg, 1242)->count(), 10);
        // Entry 3 is COM3 and is stored as 3, a value UsesUsb counts as USB.
        ChooseEntry(dlg, 1242, 3);
        ASSERT_TRUE(PressOk(dlg));
        EXPECT_EQ(g_Settings.m_nConnectVia, 3);
        EXPECT_TRUE(g_Settings.UsesUsb());
    }
    // Back to V3 and again V4 with a COM entry chosen: the link setting stays at USB.
    CDlgParaSoft dlg;
    dlg.show();
    // Going back to V3 resets the link to USB at once.
    ChooseEntry(dlg, 1241, 0);
    EXPECT_EQ(g_Settings.m_nConnectVia, 1);
    EXPECT_EQ(List(dlg, 1242)->currentText(), "USB");
    ChooseEntry(dlg, 1241, 1);
    ChooseEntry(dlg, 1242, 7);
    // COM7 chosen under V4, then V3 again: the immediate reset wins, and Cancel restores neither
    // the link nor the board version, which stays at the last choice.
    ChooseEntry(dlg, 1241, 0);
    Click(dlg, kIdCancel);
    EXPECT_EQ(g_Settings.m_nConnectVia, 1);
    EXPECT_EQ(g_Settings.m_nMainBoardVer, MAINBOARD_V0);
}

TEST_F(SoftwareSettingsTest, ColourSwatchesAndTheirReset)
{
    // Distinct marker values, so each swatch is seen to show its own stored colour.
    g_ClrSet.m_clrSP1 = 0x000001;
    g_ClrSet.m_clrErr = 0x000002;
    {
        CDlgParaSoft dlg;
        COLORREF clrOffered = 0;
        // The hook stands in for the colour chooser: it gets the current colour by reference and
        // returns whether it was accepted; here it records the offered colour and picks 0x123456.
        dlg.m_fnChooseColor = [&](COLORREF& clr)
        {
            clrOffered = clr;
            clr = 0x123456;
            return true;
        };
        dlg.show();
        // 1069 is the swatch of m_clrErr and 1061 that of m_clrSP1.
        auto* pSwatch = dlg.ControlAs<CButtonClr>(1069);
        EXPECT_EQ(pSwatch->GetBkColor(), 0x000002u);
        Click(dlg, 1069);
        EXPECT_EQ(clrOffered, 0x000002u);
        EXPECT_EQ(pSwatch->GetBkColor(), 0x123456u);
        // Both the normal and the lit face take the choice.
        EXPECT_EQ(pSwatch->GetActiveBkColor(), 0x123456u);
        EXPECT_EQ(g_ClrSet.m_clrErr, 0x000002u); // not before OK
        ASSERT_TRUE(PressOk(dlg));
        EXPECT_EQ(g_ClrSet.m_clrErr, 0x123456u);
        // Only the chosen swatch's colour changes; SP1 keeps its marker.
        EXPECT_EQ(g_ClrSet.m_clrSP1, 0x000001u);
    }
    {
        // A cancelled colour dialog changes nothing.
        CDlgParaSoft dlg;
        // A hook that changes the colour but returns false must leave the swatch and the stored
        // colour as they were.
        dlg.m_fnChooseColor = [](COLORREF& clr)
        {
            clr = 0xABCDEF;
            return false;
        };
        dlg.show();
        Click(dlg, 1061);
        EXPECT_EQ(dlg.ControlAs<CButtonClr>(1061)->GetBkColor(), 0x000001u);
        ASSERT_TRUE(PressOk(dlg));
        EXPECT_EQ(g_ClrSet.m_clrSP1, 0x000001u);
    }
    // The reset acts at once, so Cancel keeps the defaults.
    CDlgParaSoft dlg;
    dlg.show();
    // 1070 writes the default colours into g_ClrSet and the swatches immediately.
    Click(dlg, 1070);
    EXPECT_EQ(g_ClrSet.m_clrSP1, CClrSet::kDefSP1);
    EXPECT_EQ(dlg.ControlAs<CButtonClr>(1061)->GetBkColor(), CClrSet::kDefSP1);
    EXPECT_EQ(dlg.ControlAs<CButtonClr>(1069)->GetActiveBkColor(), CClrSet::kDefErr);
    Click(dlg, kIdCancel);
    EXPECT_EQ(g_ClrSet.m_clrErr, CClrSet::kDefErr);
}

TEST_F(SoftwareSettingsTest, CommandRechecksThePieceSpacingAndTellsThePanel)
{
    ShowFrame();
    // A spacing of 14 against a gap of 400 units between squares 4000 wide at x 0 and 4400.
    g_Settings.m_nPieceDistance = 14;
    // Two closed contours 10 mm apart.
    for (int x : {0, 4400})
    {
        auto pCurve = MakeCurve(SquarePts(x, 0, 4000));
        pCurve->m_bOutline = TRUE;
        Doc().PageCurves().push_back(std::move(pCurve));
    }
    ASSERT_TRUE(Run(ID_SEL_PIECE));
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    // With spacing 14 the pair counts as too close.
    EXPECT_TRUE(Doc().PagePieces()[0]->m_bTooClose);

    // The spy counts the panel's notice that the tool colours changed.
    QSignalSpy colours(&CSettingsNotices::Of(Frame()), &CSettingsNotices::ToolColorsChanged);
    // The scripted dialog returns false, so the command runs with a cancelled dialog and sends no
    // notice.
    m_pDialogs->m_fnModal = ScriptDialog([](CBoundDialog&) { return false; });
    ASSERT_TRUE(Run(ID_SOFTWARE_SETTINGS));
    EXPECT_EQ(colours.count(), 0);

    m_pDialogs->m_fnModal = ScriptDialog(
        [](CBoundDialog& dlg)
        {
            // 1172 holds the piece spacing; 5 is under the gap, so after OK the command rechecks
            // both pieces and clears their flags.
            TypeInto(dlg, 1172, "5");
            return true;
        });
    ASSERT_TRUE(Run(ID_SOFTWARE_SETTINGS));
    EXPECT_EQ(g_Settings.m_nPieceDistance, 5);
    EXPECT_FALSE(Doc().PagePieces()[0]->m_bTooClose);
    EXPECT_FALSE(Doc().PagePieces()[1]->m_bTooClose);
    EXPECT_EQ(colours.count(), 1);
    // Both runs opened the same dialog as a modal, recorded by name.
    EXPECT_EQ(m_pDialogs->m_aModal, (std::vector<std::string>{"DlgParaSoft", "DlgParaSoft"}));
}

TEST(ButtonClr, FaceColourNormalLitAndPressed)
{
    CButtonClr button(QStringLiteral("7"));
    button.resize(40, 24);
    // Normal and lit face are both red to begin with.
    button.SetBkColor(RGB(255, 0, 0), 0);
    button.SetActiveBkColor(RGB(255, 0, 0), 0);
    button.show();
    // Samples pixel 3,3, just inside any border, to read the face colour.
    auto centreOf = [&]
    {
        const QImage image = button.grab().toImage();
        return image.pixelColor(3, 3);
    };
    EXPECT_EQ(centreOf(), QColor(255, 0, 0));
    EXPECT_FALSE(button.IsHover());

    // The normal and the lit face can differ; the program gives both the same colour.
    button.SetActiveBkColor(RGB(0, 0, 255), 2);
    EXPECT_EQ(button.GetActiveBkColor(), RGB(0, 0, 255));
    // An enter event sets the hover state, and the lit face then shows blue.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(centreOf(), QColor(0, 0, 255));
    // A thin raised border while lit: the top-left corner is not the face.
    EXPECT_NE(button.grab().toImage().pixelColor(0, 0), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(centreOf(), QColor(255, 0, 0));
    // After leaving, the face reaches the very corner again: no border in the normal state.
    EXPECT_EQ(button.grab().toImage().pixelColor(0, 0), QColor(255, 0, 0));

    // Pressed: the lit face with a sunken border, and still a plain button click.
    QSignalSpy clicks(&button, &QPushButton::clicked);
    // Held down, the button shows the lit face even without hover.
    button.setDown(true);
    EXPECT_EQ(centreOf(), QColor(0, 0, 255));
    button.setDown(false);
    // The colour handling keeps the plain click: one click gives one clicked().
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// The machine settings dialog against the controller simulator on 127.0.0.1.
class MachineSettingsTest : public SimLinkTest
{
protected:
    void SetUp() override
    {
        // The simulator is set up first and torn down last, around the settings this fixture
        // changes.
        SimLinkTest::SetUp();
        // The parameter block, start X and overcut length are saved here and put back in TearDown,
        // since the tests change them.
        m_block = GetParamBlock();
        m_nCncStartX = g_Settings.m_nCncStartX;
        m_nOverCutLen = g_Settings.m_nOverCutLen;
        // vq is the code the unlock tests type; start X and Y are zeroed to lie in the fields'
        // ranges.
        g_Settings.m_strAccessCode = "vq";
        g_Settings.m_nCncStartX = 0;
        g_Settings.m_nCncStartY = 0;
        PackMachineParams();
    }
    void TearDown() override
    {
        SetParamBlock(m_block);
        g_Settings.m_nCncStartX = m_nCncStartX;
        g_Settings.m_nOverCutLen = m_nOverCutLen;
        SimLinkTest::TearDown();
    }

    // Opens the dialog connected or not; the opening message, if any, is recorded.
    std::unique_ptr<CDlgParaMac> Open(bool bConnected)
    {
        // The flag is set before the dialog is built, since opening it already reads the machine:
        // without a connection the read fails with a message.
        g_bMachineConnected = bConnected ? 1 : 0;
        auto pDlg = std::make_unique<CDlgParaMac>(m_dialogs);
        pDlg->show();
        return pDlg;
    }

    // Answers the access-code question with strCode (an empty string cancels).
    void AnswerCode(const std::string& strCode)
    {
        // Replaces the modal run of the code prompt: the field must hide its text; an empty code
        // rejects the prompt, any other is typed and OK pressed, and the prompt's own result
        // decides IDOK.
        m_dialogs.m_fnModal = [strCode](QDialog& dlg) -> int
        {
            auto& input = dynamic_cast<CDlgPwdInput&>(dlg);
            input.show();
            EXPECT_EQ(input.ControlAs<QLineEdit>(1133)->echoMode(), QLineEdit::Password);
            if (strCode.empty())
            {
                input.reject();
                return IDCANCEL;
            }
            TypeInto(input, 1133, strCode);
            Click(input, kIdOk);
            return input.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        };
    }

    static bool AdvancedEnabled(CDlgParaMac& dlg)
    {
        // True only if every advanced control is enabled; one disabled control makes it false.
        bool bAll = true;
        for (int nId : CDlgParaMac::kAdvancedIds)
            bAll = bAll && dlg.Control(nId)->isEnabled();
        return bAll;
    }

    CSettingsScope m_scope;
    CScriptedDialogs m_dialogs;
    CTempDir m_dir;
    ParamBlock m_block;
    int m_nCncStartX = 0;
    int m_nOverCutLen = 0;
};

TEST_F(MachineSettingsTest, WithoutAConnectionOnlyOverCutAndAddressAreEditable)
{
    CMessageBoxRecorder messages;
    auto pDlg = Open(false);
    // Without a connection the parameters cannot be read, said once on opening.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"读取参数失败"});
    // These controls, including the 1057, 1058 and 1059 buttons, are locked without a connection.
    for (int nId : {1149, 1150, 1151, 1152, 1153, 1154, 1115, 1143, 1147, 1155, 1160, 1165, 1166,
                    1009, 1057, 1058, 1059})
        EXPECT_FALSE(pDlg->Control(nId)->isEnabled()) << nId;
    EXPECT_FALSE(AdvancedEnabled(*pDlg));
    EXPECT_TRUE(pDlg->Control(1148)->isEnabled());
    EXPECT_TRUE(pDlg->Control(1035)->isEnabled());
    // Fields still show values without a connection: 160 and 130.
    EXPECT_EQ(TextOf(*pDlg, 1169), "160");
    EXPECT_EQ(TextOf(*pDlg, 1143), "130");

    TypeInto(*pDlg, 1148, "9");
    auto* pAddress = pDlg->ControlAs<CIpAddressEdit>(1035);
    pAddress->SetAddress(0x0200007Fu);
    messages.Clear();
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(g_Settings.m_nOverCutLen, 9);
    EXPECT_EQ(g_Settings.m_dwMachineIP, 0x0200007Fu);
    // With the flag off, OK stores without sending anything to the simulator.
    EXPECT_TRUE(m_sim.Commands().empty()); // nothing sent
}

// Regression: an octet of 300 or 999 was taken as its low byte (999 became 231), and that
// address went to the machine and the settings file. Then a first octet of 0 (or empty)
// was stored and sent as 0.0.0.44, an address the link never connects to. OK refuses both
// now at that octet: the first octet must be one the link can use, the others 0 to 255.
TEST_F(MachineSettingsTest, AnAddressTheLinkCannotUseIsRefusedAtOk)
{
    // Ready, so an accepted OK is sent and the sent block can be checked.
    m_sim.SetState(MS_READY);
    const std::string strFirst = "请输入一个介于 1 和 223 之间的整数。";
    const std::string strOther = "请输入一个介于 0 和 255 之间的整数。";
    const struct
    {
        int nOctet;
        const char* pszTyped;
        const std::string* pstrRefused; // null: accepted
        DWORD dwStored;
    } aCases[] = {
        {0, "999", &strFirst, 0},         {1, "300", &strOther, 0},
        {2, "256", &strOther, 0},         {3, "999", &strOther, 0},
        {0, "0", &strFirst, 0},           {0, "", &strFirst, 0},
        {0, "224", &strFirst, 0},         {0, "255", &strFirst, 0},
        {0, "127", nullptr, kLoopbackIP}, {0, "1", nullptr, 0x01000001u},
        {0, "223", nullptr, 0x010000DFu}, {1, "", nullptr, kLoopbackIP},
        {3, "0", nullptr, 0x0000007Fu},   {3, "255", nullptr, 0xFF00007Fu},
    };
    // Each case changes one octet of the address the dialog opens with; the others keep theirs, so
    // 223 in the first gives 0x010000DF, 223.0.0.1.
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nOctet << " " << c.pszTyped);
        auto pDlg = Open(true);
        auto* pAddress = pDlg->ControlAs<CIpAddressEdit>(1035);
        QLineEdit* pOctet = pAddress->Field(c.nOctet);
        // Cleared and typed key by key so the octet's own input handling runs; the check below
        // shows 999 stays as typed rather than being clamped.
        pOctet->clear();
        QTest::keyClicks(pOctet, c.pszTyped);
        EXPECT_EQ(pOctet->text().toStdString(), c.pszTyped);
        const ParamValues before = GetMachineWorkingValues();
        m_sim.ClearLog();
        CMessageBoxRecorder messages;
        // OK is accepted exactly when the case has no refusal message.
        EXPECT_EQ(PressOk(*pDlg), c.pstrRefused == nullptr);
        if (!c.pstrRefused)
        {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(g_Settings.m_dwMachineIP, c.dwStored);
            // The block the simulator received carries the same address, so the accepted value was
            // sent as well as stored.
            EXPECT_EQ(DecodeParamBlock(m_sim.GetParamBytes().data()).dwMachineIP, c.dwStored);
        }
        else
        {
            // A refusal leaves the dialog open with the bad octet focused and wholly selected, and
            // stores and sends nothing.
            EXPECT_TRUE(pDlg->isVisible());
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{*c.pstrRefused});
            EXPECT_EQ(pDlg->focusWidget(), pOctet);
            EXPECT_EQ(pOctet->selectedText(), pOctet->text());
            EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
            EXPECT_EQ(GetMachineWorkingValues(), before);
            EXPECT_TRUE(m_sim.Commands().empty());
        }
        pDlg.reset();
        // Reset so each case starts from the loopback address.
        g_Settings.m_dwMachineIP = kLoopbackIP;
    }

    // The same in English, and a first octet the settings file brought is refused as well.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    g_Settings.m_dwMachineIP = 0x2C000000u; // 0.0.0.44
    auto pDlg = Open(false);
    auto* pAddress = pDlg->ControlAs<CIpAddressEdit>(1035);
    // The stored 0 shows in the first octet, and OK refuses it even untouched.
    EXPECT_EQ(pAddress->Field(0)->text(), "0");
    CMessageBoxRecorder messages;
    EXPECT_FALSE(PressOk(*pDlg));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please enter an integer between 1 and 223."});
    EXPECT_EQ(pDlg->focusWidget(), pAddress->Field(0));
    EXPECT_EQ(g_Settings.m_dwMachineIP, 0x2C000000u);
    pAddress->Field(0)->setText("10");
    messages.Clear();
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(g_Settings.m_dwMachineIP, 0x2C00000Au); // 10.0.0.44
    g_Settings.m_dwMachineIP = kLoopbackIP;
}

// An address control moves on to the next octet after three digits, and after a dot.
TEST_F(MachineSettingsTest, TheAddressMovesOnAfterThreeDigits)
{
    auto pDlg = Open(false);
    pDlg->activateWindow();
    // Key clicks reach the focus widget only once the window is active, so the test waits for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg.get()));
    auto* pAddress = pDlg->ControlAs<CIpAddressEdit>(1035);
    pAddress->Field(0)->setFocus();
    pAddress->Field(0)->selectAll();
    // Three digits fill an octet and move focus on: 192 moves to the second field.
    QTest::keyClicks(QApplication::focusWidget(), "192");
    EXPECT_EQ(QApplication::focusWidget(), pAddress->Field(1));
    QTest::keyClicks(QApplication::focusWidget(), "168");
    EXPECT_EQ(QApplication::focusWidget(), pAddress->Field(2));
    // A dot moves on after a single digit.
    QTest::keyClicks(QApplication::focusWidget(), "1.");
    EXPECT_EQ(QApplication::focusWidget(), pAddress->Field(3));
    QTest::keyClicks(QApplication::focusWidget(), "100");
    // The last octet keeps focus after three digits.
    EXPECT_EQ(QApplication::focusWidget(), pAddress->Field(3));
    EXPECT_EQ(pAddress->GetAddress(), 0x6401A8C0u); // 192.168.1.100
    // Two digits stay in their octet.
    pAddress->Field(0)->setFocus();
    pAddress->Field(0)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "10");
    EXPECT_EQ(QApplication::focusWidget(), pAddress->Field(0));
}

TEST_F(MachineSettingsTest, FieldsAgainstTheirRanges)
{
    // Every case unlocks the advanced fields with the right code first.
    AnswerCode("vq");
    // Boundaries in pairs: 1149 takes 200 but not 201, 1159 takes 2000 but not 1999, and 1169 and
    // 1171 take decimals such as 50.5 while 49.9 and 5000.1 fall outside.
    const FieldCase cases[] = {
        {1150, "1", true},       {1150, "0", false},     {1152, "6", false},
        {1149, "200", true},     {1149, "201", false},   {1153, "9", false},
        {1115, "100", true},     {1115, "-1", false},    {1143, "103", true},
        {1143, "102", false},    {1144, "102", true},    {1145, "101", true},
        {1146, "100", true},     {1146, "99", false},    {1147, "401", false},
        {1155, "101", false},    {1159, "8000", true},   {1159, "2000", true},
        {1159, "1999", false},   {1160, "50001", false}, {1160, "-5", false},
        {1148, "20", true},      {1148, "21", false},    {1165, "49", false},
        {1166, "20", true},      {1167, "3001", false},  {1168, "500", true},
        {1169, "50.5", true},    {1169, "49.9", false},  {1171, "5000", true},
        {1171, "5000.1", false}, {1100, "31", false},    {1101, "50", true},
        {1105, "24", false},     {1105, "160", true},
    };
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nId) + " " + c.pszInput);
        auto pDlg = Open(true);
        Click(*pDlg, 1057);
        ASSERT_TRUE(AdvancedEnabled(*pDlg));
        TypeInto(*pDlg, c.nId, c.pszInput);
        // The fields were opened for editing; OK then stores without sending.
        g_bMachineConnected = 0;
        CMessageBoxRecorder messages;
        const ParamValues before = GetMachineWorkingValues();
        EXPECT_EQ(PressOk(*pDlg), c.bAccepted);
        if (!c.bAccepted)
        {
            ExpectRefusedAt(*pDlg, c.nId, messages);
            EXPECT_EQ(GetMachineWorkingValues(), before);
        }
        else
        {
            EXPECT_TRUE(messages.Texts().empty());
        }
        pDlg.reset();
        // Working values and address are reset so each case starts alike.
        ResetMachineWorkingValues();
        g_Settings.m_dwMachineIP = kLoopbackIP;
    }
}

TEST_F(MachineSettingsTest, OkStoresEveryFieldAndSendsTheBlock)
{
    m_sim.SetState(MS_READY);
    auto pDlg = Open(true);
    TypeInto(*pDlg, 1153, "44");
    TypeInto(*pDlg, 1159, "9990");
    Click(*pDlg, 1009); // the air pump was on
    TypeInto(*pDlg, 1148, "12");
    CMessageBoxRecorder messages;
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(g_Settings.m_nPenPressure, 44);
    EXPECT_EQ(g_Settings.m_nXOutPerM, 9990);
    EXPECT_FALSE(g_Settings.m_bAutoAirPump);
    EXPECT_EQ(g_Settings.m_nOverCutLen, 12);
    // One write command carries the whole block; decoding it shows the edits and the unchanged
    // address.
    const auto commands = m_sim.Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].byCmd, CMD_WRITE_PARAMS);
    const ParamBytes sent = m_sim.GetParamBytes();
    const ParamBlock block = DecodeParamBlock(sent.data());
    EXPECT_EQ(block.byPenPressure, 44);
    EXPECT_EQ(block.wXOutPerM, 9990);
    EXPECT_EQ(block.dwMachineIP, kLoopbackIP);

    // A failed send says so; the values are stored all the same.
    m_sim.SetFault(CControllerSim::Fault::LongReply, CMD_WRITE_PARAMS);
    pDlg = Open(true);
    TypeInto(*pDlg, 1154, "66");
    messages.Clear();
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"保存参数失败!"});
    // 1154 is stored despite the failed send.
    EXPECT_EQ(g_Settings.m_nKnifePressure, 66);
}

TEST_F(MachineSettingsTest, PollingIsOffWhileTheDialogIsOpen)
{
    CMessageBoxRecorder messages;
    // Polling is on before, and off while any dialog is open, connected or not.
    ASSERT_TRUE(g_Settings.m_bPollEnable);
    auto pDlg = Open(true);
    EXPECT_FALSE(g_Settings.m_bPollEnable);
    Click(*pDlg, kIdCancel);
    EXPECT_TRUE(g_Settings.m_bPollEnable);

    pDlg = Open(false);
    EXPECT_FALSE(g_Settings.m_bPollEnable);
    pDlg.reset(); // closed without OK or Cancel
    // Destroying the dialog turns polling back on even without OK or Cancel.
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}

TEST_F(MachineSettingsTest, UnlockingWithTheRightAndTheWrongCode)
{
    auto pDlg = Open(true);
    CMessageBoxRecorder messages;
    // An empty answer cancels the prompt: no message and nothing unlocked.
    AnswerCode("");
    Click(*pDlg, 1057);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_FALSE(AdvancedEnabled(*pDlg));

    // The code must match exactly: a case change, a trailing space, a prefix and a longer text are
    // each refused with one message.
    for (const char* pszWrong : {"VQ", "vq ", "v", "vqx"})
    {
        AnswerCode(pszWrong);
        Click(*pDlg, 1057);
        EXPECT_FALSE(AdvancedEnabled(*pDlg)) << pszWrong;
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(4, "密码错误"));

    AnswerCode("vq");
    Click(*pDlg, 1057);
    EXPECT_TRUE(AdvancedEnabled(*pDlg));

    // A code configured in the settings file replaces the default.
    g_Settings.m_strAccessCode = "Tool-42";
    g_Settings.m_nLanguage = LANG_ENGLISH;
    messages.Clear();
    pDlg = Open(true);
    // The default code no longer works once another is configured.
    AnswerCode("vq");
    Click(*pDlg, 1057);
    EXPECT_FALSE(AdvancedEnabled(*pDlg));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Wrong passwd"});
    AnswerCode("Tool-42");
    Click(*pDlg, 1057);
    EXPECT_TRUE(AdvancedEnabled(*pDlg));
    // The typed code is nowhere to be seen afterwards.
    for (const std::string& strText : messages.Texts())
        EXPECT_EQ(strText.find("Tool-42"), std::string::npos);
}

TEST_F(MachineSettingsTest, StartAdjustmentsAreShownButNeverStored)
{
    g_Settings.m_nCncStartX = 40; // beyond the field's range, from the settings file
    auto pDlg = Open(true);
    EXPECT_EQ(TextOf(*pDlg, 1100), "40");
    CMessageBoxRecorder messages;
    // OK checks 1100 against 0 to 30 even untouched, so a stored 40 blocks OK.
    EXPECT_FALSE(PressOk(*pDlg));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"请输入一个介于 0 和 30 之间的整数。"});

    AnswerCode("vq");
    Click(*pDlg, 1057);
    TypeInto(*pDlg, 1100, "5");
    TypeInto(*pDlg, 1101, "7");
    ASSERT_TRUE(PressOk(*pDlg));
    // The typed 5 and 7 pass the range check, but the stored start values stay 40 and 0.
    EXPECT_EQ(g_Settings.m_nCncStartX, 40);
    EXPECT_EQ(g_Settings.m_nCncStartY, 0);
}

TEST_F(MachineSettingsTest, RestoreReachesTheSettingsOnlyWithOk)
{
    // A file of another machine.
    ParamBlock other = GetParamBlock();
    // Values unlike the current block, so each field read from the file can be told apart; the
    // address 0x0300007F is 127.0.0.3.
    other.wXTravel = 2222;
    other.dYPulsePerMm = 123.5;
    other.byMillSpeed = 77;
    other.dwMachineIP = 0x0300007Fu;
    ASSERT_TRUE(SaveParamBlockFile(m_dir.File("other.mv3"), other));
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    const ParamValues values = GetMachineWorkingValues();

    CMessageBoxRecorder messages;
    auto pDlg = Open(false);
    m_dialogs.m_aPaths.push_back(m_dir.File("other.mv3"));
    pDlg->Control(1059)->setEnabled(true); // without a connection the button is locked
    Click(*pDlg, 1059);
    // The file request filters on *.mv3.
    EXPECT_EQ(m_dialogs.m_aRequests.back().options.filters[0].strPattern, "*.mv3");
    // Loading fills the fields at once: 2222 in 1167, 123.5 in 1170 and 77 in 1149.
    EXPECT_EQ(TextOf(*pDlg, 1167), "2222");
    EXPECT_EQ(TextOf(*pDlg, 1170), "123.5");
    EXPECT_EQ(TextOf(*pDlg, 1149), "77");
    // Cancel after the load changes nothing.
    Click(*pDlg, kIdCancel);
    // Cancel after a load leaves the block and the working values as before.
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
    EXPECT_EQ(GetMachineWorkingValues(), values);

    // OK takes the file's values, and its block, but the address the field shows.
    pDlg = Open(false);
    m_dialogs.m_aPaths.push_back(m_dir.File("other.mv3"));
    pDlg->Control(1059)->setEnabled(true);
    Click(*pDlg, 1059);
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_EQ(g_Settings.m_nXTravel, 2222);
    EXPECT_EQ(g_Settings.m_dYPulsePerMm, 123.5);
    // The settings keep the address the field shows, while the stored block equals the file's, its
    // 0x0300007F included.
    EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), EncodeParamBlock(other));
}

// Regression: a backup of a machine holding an SP3 depth of 100 could never be restored,
// since restoring applied the dialog's ranges. It is restored and shown now; OK's own range
// check then names the field, as for a typed value.
TEST_F(MachineSettingsTest, ABackupOutsideTheDialogsRangesIsRestoredAndOkNamesTheField)
{
    ParamBlock backup = GetParamBlock();
    // A depth of 100 lies below the 103 to 400 range of 1143.
    backup.wMillDepth[0] = 100;
    backup.byPenPressure = 55;
    ASSERT_TRUE(SaveParamBlockFile(m_dir.File("backup.mv3"), backup));
    const ParamValues values = GetMachineWorkingValues();

    auto pDlg = Open(true);
    g_bMachineConnected = 0; // stored without a send, so the block is the file's
    CMessageBoxRecorder messages;
    m_dialogs.m_aPaths.push_back(m_dir.File("backup.mv3"));
    Click(*pDlg, 1059);
    // The restore applies no range, so it reports nothing and shows 100.
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(TextOf(*pDlg, 1143), "100");
    EXPECT_EQ(TextOf(*pDlg, 1153), "55");

    EXPECT_FALSE(PressOk(*pDlg));
    // OK then refuses at 1143 with its range message and stores nothing.
    ExpectRefusedAt(*pDlg, 1143, messages, "请输入一个介于 103 和 400 之间的整数。");
    EXPECT_EQ(GetMachineWorkingValues(), values);

    TypeInto(*pDlg, 1143, "130");
    messages.Clear();
    ASSERT_TRUE(PressOk(*pDlg));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(g_Settings.m_anMillDepth[0], 130);
    EXPECT_EQ(g_Settings.m_nPenPressure, 55);
    // The settings hold 130, while the block still holds the backup's depth of 100.
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), EncodeParamBlock(backup));
}

TEST_F(MachineSettingsTest, RefusedParameterFileChangesNothing)
{
    ParamBlock bad = GetParamBlock();
    // A NaN and an out-of-range travel make this file invalid; the 10-byte file is refused as
    // well.
    bad.dXPulsePerMm = std::numeric_limits<double>::quiet_NaN();
    bad.wXTravel = 9999;
    ASSERT_TRUE(SaveParamBlockFile(m_dir.File("bad.mv3"), bad));
    WriteTestFile(m_dir.File("short.mv3"), "0123456789");
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    const ParamValues values = GetMachineWorkingValues();

    auto pDlg = Open(true);
    // A typed value that a refused load must not overwrite.
    TypeInto(*pDlg, 1153, "45");
    for (const char* pszName : {"bad.mv3", "short.mv3"})
    {
        SCOPED_TRACE(pszName);
        CMessageBoxRecorder messages;
        m_dialogs.m_aPaths.push_back(m_dir.File(pszName));
        Click(*pDlg, 1059);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("参数文件无效或数值超出范围，未加载任何参数。", 0), 0u)
            << messages.Texts()[0];
        // 1167 still shows 1200, not the file's 9999.
        EXPECT_EQ(TextOf(*pDlg, 1167), "1200");
        EXPECT_EQ(TextOf(*pDlg, 1153), "45"); // what was typed stays
    }
    // A file that cannot be opened changes nothing and says nothing.
    CMessageBoxRecorder messages;
    m_dialogs.m_aPaths.push_back(m_dir.File("missing.mv3"));
    Click(*pDlg, 1059);
    EXPECT_TRUE(messages.Texts().empty());
    Click(*pDlg, kIdCancel);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
    EXPECT_EQ(GetMachineWorkingValues(), values);
}

TEST_F(MachineSettingsTest, SaveWritesTheBlockNotTheFields)
{
    // The block before the dialog opens; each save must write exactly these bytes.
    const ParamBytes block = EncodeParamBlock(GetParamBlock());
    auto pDlg = Open(true);
    TypeInto(*pDlg, 1153, "88"); // edited, not stored
    // A name without extension gets .mv3 added; b.MV3 is kept as chosen, its upper-case extension
    // counted as .mv3.
    for (const auto& [pszChosen, pszWritten] :
         std::initializer_list<std::pair<const char*, const char*>>{{"a", "a.mv3"},
                                                                    {"b.MV3", "b.MV3"}})
    {
        m_dialogs.m_aPaths.push_back(m_dir.File(pszChosen));
        Click(*pDlg, 1058);
        EXPECT_EQ(ReadTestFile(m_dir.File(pszWritten)), std::string(block.begin(), block.end()))
            << pszWritten;
    }
    EXPECT_EQ(m_dialogs.m_aRequests.back().options.strDefExt, ".mv3");

    // A file that cannot be written is reported.
    CMessageBoxRecorder messages;
    // A path through folders that do not exist makes the write fail, and the message names the
    // file.
    m_dialogs.m_aPaths.push_back(m_dir.File("no/such/folder/c.mv3"));
    Click(*pDlg, 1058);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("c.mv3"), std::string::npos);
}
} // namespace
