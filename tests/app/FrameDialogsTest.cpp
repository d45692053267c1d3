// The three frame dialogs over their parameter blocks: the working files read on opening
// and written on OK, user files saved and loaded, a load that Cancel undoes, the V2
// normalisation, and the V3 slot table with its add and delete.
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include "app/commands/CommandIds.h"
#include "app/dialogs/DlgOLPV1.h"
#include "app/dialogs/DlgOLPV2.h"
#include "app/dialogs/DlgOLPV3.h"
#include "app/dialogs/FrameDialogFiles.h"
#include "platform/FileUtil.h"
#include "support/TempDir.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
class FrameDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Settings.m_nLanguage = LANG_CHINESE;
        m_strPaths[0] = g_Settings.m_strOlpv1Path;
        m_strPaths[1] = g_Settings.m_strOlpv2Path;
        m_strPaths[2] = g_Settings.m_strOlpv3Path;
        g_Settings.m_strOlpv1Path = m_dir.File("temp.olpv1");
        g_Settings.m_strOlpv2Path = m_dir.File("temp.olpv2");
        g_Settings.m_strOlpv3Path = m_dir.File("temp.olpv3");
        g_FrameV1 = FrameParamsV1();
        g_FrameV2 = FrameParamsV2();
        g_FrameV3 = FrameParamsV3();
    }
    void TearDown() override
    {
        g_Settings.m_strOlpv1Path = m_strPaths[0];
        g_Settings.m_strOlpv2Path = m_strPaths[1];
        g_Settings.m_strOlpv3Path = m_strPaths[2];
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
    }

    static std::vector<std::string> Row(QTableWidget* pList, int nRow)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < pList->columnCount(); ++c)
            cells.push_back(pList->item(nRow, c)->text().toStdString());
        return cells;
    }

    CSettingsScope m_scope;
    CTempDir m_dir;
    CScriptedDialogs m_dialogs;
    std::string m_strPaths[3];
    FrameParamsV1 m_v1 = g_FrameV1;
    FrameParamsV2 m_v2 = g_FrameV2;
    FrameParamsV3 m_v3 = g_FrameV3;
};

TEST_F(FrameDialogsTest, V1OpensOnTheWorkingFileAndOkWritesIt)
{
    // Without a working file: the defaults, both lists on their first entry.
    g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
    g_FrameV1.dMarginTop = 99;
    {
        CDlgOLPV1 dlg(m_dialogs);
        dlg.show();
        EXPECT_EQ(TextOf(dlg, 1116), "30");
        EXPECT_EQ(TextOf(dlg, 1103), "250");
        EXPECT_EQ(TextOf(dlg, 1102), "4.8");
        EXPECT_EQ(TextOf(dlg, 1192), "3");
        EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentIndex(), 0);
        EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentText(), "0不添加");
        EXPECT_EQ(dlg.ControlAs<QComboBox>(1033)->itemText(4), "4在上边添加");
        EXPECT_TRUE(dlg.ControlAs<QAbstractButton>(1002)->isChecked());
        EXPECT_FALSE(dlg.ControlAs<QAbstractButton>(1000)->isChecked());

        TypeInto(dlg, 1116, "12.5");
        TypeInto(dlg, 1192, "0");
        Click(dlg, 1000);
        dlg.ControlAs<QComboBox>(1033)->setCurrentIndex(2);
        ASSERT_TRUE(PressOk(dlg));
    }
    EXPECT_EQ(g_FrameV1.dMarginTop, 12.5);
    EXPECT_EQ(g_FrameV1.nNotchLimit, 0);
    EXPECT_EQ(g_FrameV1.bRoundLT, 1);
    EXPECT_EQ(g_FrameV1.nBoxSide, FRAME_SIDE_BOTTOM);
    EXPECT_EQ(g_FrameV1.nNotchSide, FRAME_SIDE_NONE);
    EXPECT_EQ(ReadTestFile(g_Settings.m_strOlpv1Path), g_FrameV1.ToBytes());

    // The next opening reads it back, whatever the block held in between.
    const FrameParamsV1 saved = g_FrameV1;
    g_FrameV1 = FrameParamsV1();
    CDlgOLPV1 dlg(m_dialogs);
    dlg.show();
    EXPECT_EQ(g_FrameV1, saved);
    EXPECT_EQ(TextOf(dlg, 1116), "12.5");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1033)->currentIndex(), 2);
    EXPECT_EQ(dlg.Control(kIdOk)->property("text").toString(), "创建外框");
}

TEST_F(FrameDialogsTest, V1RefusedFieldStoresNothing)
{
    CDlgOLPV1 dlg(m_dialogs);
    dlg.show();
    TypeInto(dlg, 1118, "1e400");
    TypeInto(dlg, 1116, "40");
    CMessageBoxRecorder messages;
    EXPECT_FALSE(PressOk(dlg));
    ExpectRefusedAt(dlg, 1118, messages, "请输入一个数字。");
    EXPECT_EQ(g_FrameV1.dMarginTop, 30.0);
    EXPECT_FALSE(FileExists(g_Settings.m_strOlpv1Path));
}

TEST_F(FrameDialogsTest, V1UserFilesAndACancelAfterALoad)
{
    CDlgOLPV1 dlg(m_dialogs);
    dlg.show();
    TypeInto(dlg, 1121, "17");
    for (const auto& [pszChosen, pszWritten] :
         std::initializer_list<std::pair<const char*, const char*>>{{"a", "a.opv1"},
                                                                    {"b.OPV1", "b.OPV1"}})
    {
        m_dialogs.m_aPaths.push_back(m_dir.File(pszChosen));
        Click(dlg, kIdSaveFrameFile);
        FrameParamsV1 written;
        ASSERT_EQ(written.LoadFile(m_dir.File(pszWritten)), FrameFileResult::Loaded) << pszWritten;
        EXPECT_EQ(written.dCornerRadius, 17); // the fields as typed
    }
    const CScriptedDialogs::Request& save = m_dialogs.m_aRequests.back();
    EXPECT_TRUE(save.bSave);
    EXPECT_EQ(save.options.filters[0].strName, "OLPV1(*.opv1)");
    EXPECT_EQ(save.options.strFolder, FolderOf(g_Settings.m_strOlpv1Path));
    EXPECT_FALSE(FileExists(g_Settings.m_strOlpv1Path)); // the working file waits for OK
    EXPECT_EQ(g_FrameV1.dCornerRadius, 30.0);

    FrameParamsV1 other;
    other.dNotchDepth = 3.25;
    other.nNotchSide = FRAME_SIDE_RIGHT;
    ASSERT_TRUE(other.SaveFile(m_dir.File("other.opv1")));
    m_dialogs.m_aPaths.push_back(m_dir.File("other.opv1"));
    Click(dlg, kIdLoadFrameFile);
    EXPECT_EQ(TextOf(dlg, 1104), "3.25");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentIndex(), 3);
    // Cancel after the load: the block and the working file are as they were.
    Click(dlg, kIdCancel);
    EXPECT_EQ(g_FrameV1, FrameParamsV1());
    EXPECT_FALSE(FileExists(g_Settings.m_strOlpv1Path));
}

TEST_F(FrameDialogsTest, V1LoadThatFailsGivesTheDefaultsAndACancelledOneTheLastExchange)
{
    CDlgOLPV1 dlg(m_dialogs);
    dlg.show();
    dlg.ControlAs<QComboBox>(1030)->setCurrentIndex(1);
    TypeInto(dlg, 1116, "55");
    m_dialogs.m_aPaths.push_back(""); // cancelled
    Click(dlg, kIdLoadFrameFile);
    EXPECT_EQ(TextOf(dlg, 1116), "30"); // the typed number is dropped
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentIndex(), 0);

    TypeInto(dlg, 1116, "55");
    dlg.ControlAs<QComboBox>(1030)->setCurrentIndex(1);
    m_dialogs.m_aPaths.push_back(m_dir.File("save.opv1"));
    Click(dlg, kIdSaveFrameFile); // an exchange: the members now hold 55 and side 1
    TypeInto(dlg, 1120, "66");
    m_dialogs.m_aPaths.push_back(m_dir.File("missing.opv1"));
    Click(dlg, kIdLoadFrameFile);
    EXPECT_EQ(TextOf(dlg, 1116), "30"); // defaults
    EXPECT_EQ(TextOf(dlg, 1120), "30");
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentIndex(), 1); // the side is kept
}

TEST_F(FrameDialogsTest, V2NormalisesOnOpeningAndOnOk)
{
    FrameParamsV2 block;
    block.dSlotT1 = 0;
    block.dSlotT2 = 50;
    ASSERT_TRUE(block.SaveFile(g_Settings.m_strOlpv2Path));
    {
        CDlgOLPV2 dlg(m_dialogs);
        dlg.show();
        EXPECT_EQ(TextOf(dlg, 1209), "0");
        EXPECT_EQ(TextOf(dlg, 1195), "60");
        Click(dlg, kIdCancel);
    }
    // A loaded file shows its spacing as read; OK clears the one too small for a slot.
    FrameParamsV2 tight;
    tight.dSlotT1 = 29.9; // less than 2 x 10 + 10
    tight.dSlotB1 = 30;
    ASSERT_TRUE(tight.SaveFile(m_dir.File("tight.opv2")));
    CDlgOLPV2 dlg(m_dialogs);
    dlg.show();
    m_dialogs.m_aPaths.push_back(m_dir.File("tight.opv2"));
    Click(dlg, kIdLoadFrameFile);
    EXPECT_EQ(m_dialogs.m_aRequests.back().options.filters[0].strPattern, "*.opv2");
    EXPECT_EQ(TextOf(dlg, 1210), "29.9");
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(g_FrameV2.dSlotT1, 0.0);
    EXPECT_EQ(g_FrameV2.dSlotB1, 30.0);
    FrameParamsV2 working;
    ASSERT_EQ(working.LoadFile(g_Settings.m_strOlpv2Path), FrameFileResult::Loaded);
    EXPECT_EQ(working, g_FrameV2);
}

TEST_F(FrameDialogsTest, V2FileThatFailsToLoadKeepsTheValues)
{
    CDlgOLPV2 dlg(m_dialogs);
    dlg.show();
    TypeInto(dlg, 1203, "15");
    m_dialogs.m_aPaths.push_back(m_dir.File("save.opv2"));
    Click(dlg, kIdSaveFrameFile);
    FrameParamsV2 saved;
    ASSERT_EQ(saved.LoadFile(m_dir.File("save.opv2")), FrameFileResult::Loaded);
    EXPECT_EQ(saved.dBoxW, 15.0);

    std::string strNan = FrameParamsV2().ToBytes();
    strNan.replace(64, 8, "\0\0\0\0\0\0\xF8\x7F", 8); // dBoxW is a NaN
    WriteTestFile(m_dir.File("nan.opv2"), strNan);
    for (const char* pszName : {"missing.opv2", "nan.opv2"})
    {
        SCOPED_TRACE(pszName);
        TypeInto(dlg, 1204, "77"); // typed since the last exchange: dropped
        m_dialogs.m_aPaths.push_back(m_dir.File(pszName));
        CMessageBoxRecorder messages;
        Click(dlg, kIdLoadFrameFile);
        EXPECT_EQ(TextOf(dlg, 1203), "15");
        EXPECT_EQ(TextOf(dlg, 1204), "24");
        // A file that could not be opened goes without a word; a refused one is named.
        EXPECT_EQ(messages.Texts().size(), pszName[0] == 'n' ? 1u : 0u);
    }
    EXPECT_EQ(g_FrameV2, FrameParamsV2());
}

// A working or user file shorter than the block used to reset every field to its default;
// it fills the leading fields and the others keep their values. A file holding a NaN or an
// infinity is refused with a message and changes nothing, not even to the defaults.
TEST_F(FrameDialogsTest, ShortFilesFillTheLeadingFieldsAndNonFiniteOnesAreRefused)
{
    auto nanAt = [](std::string strBytes, std::size_t nOffset)
    { return strBytes.replace(nOffset, 8, "\0\0\0\0\0\0\xF8\x7F", 8); };
    const std::string strRefused = "参数文件含有无效的数值，未加载任何参数。\n";

    // V1: a 120-byte working file holding a top margin of 77.
    FrameParamsV1 v1;
    v1.dMarginTop = 77;
    v1.nNotchSide = FRAME_SIDE_RIGHT;
    WriteTestFile(g_Settings.m_strOlpv1Path, v1.ToBytes().substr(0, 120));
    g_FrameV1.dMarginBottom = 11;
    g_FrameV1.dMarginTop = 12;
    {
        CDlgOLPV1 dlg(m_dialogs);
        dlg.show();
        EXPECT_EQ(TextOf(dlg, 1116), "77");
        EXPECT_EQ(TextOf(dlg, 1120), "11");
        EXPECT_EQ(dlg.ControlAs<QComboBox>(1030)->currentIndex(), 3);
        Click(dlg, kIdCancel);
    }
    // One holding a NaN: the block as it was, and a message.
    WriteTestFile(g_Settings.m_strOlpv1Path, nanAt(v1.ToBytes(), 128));
    g_FrameV1.dMarginTop = 12;
    {
        CMessageBoxRecorder messages;
        CDlgOLPV1 dlg(m_dialogs);
        dlg.show();
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], strRefused + g_Settings.m_strOlpv1Path);
        EXPECT_EQ(TextOf(dlg, 1116), "12");
        EXPECT_EQ(TextOf(dlg, 1120), "11");

        // The same through the load button: the fields of the last exchange, no defaults.
        TypeInto(dlg, 1116, "13");
        WriteTestFile(m_dir.File("nan.opv1"), nanAt(v1.ToBytes(), 24));
        m_dialogs.m_aPaths.push_back(m_dir.File("nan.opv1"));
        Click(dlg, kIdLoadFrameFile);
        ASSERT_EQ(messages.Texts().size(), 2u);
        EXPECT_EQ(messages.Texts()[1], strRefused + m_dir.File("nan.opv1"));
        EXPECT_EQ(TextOf(dlg, 1116), "12");
        EXPECT_EQ(TextOf(dlg, 1102), "4.8");

        // A short user file fills the leading fields only.
        TypeInto(dlg, 1120, "66");
        WriteTestFile(m_dir.File("short.opv1"), v1.ToBytes().substr(0, 120));
        m_dialogs.m_aPaths.push_back(m_dir.File("short.opv1"));
        Click(dlg, kIdLoadFrameFile);
        EXPECT_EQ(TextOf(dlg, 1116), "77");
        EXPECT_EQ(TextOf(dlg, 1120), "11"); // the last exchange's, not the typed 66
        Click(dlg, kIdCancel);
    }
    EXPECT_EQ(g_FrameV1.dMarginTop, 12.0);

    // V2 and V3: a refused working file leaves the block as it was.
    WriteTestFile(g_Settings.m_strOlpv2Path, nanAt(FrameParamsV2().ToBytes(), 0));
    g_FrameV2.dBoxW = 15;
    {
        CMessageBoxRecorder messages;
        CDlgOLPV2 dlg(m_dialogs);
        dlg.show();
        EXPECT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(TextOf(dlg, 1203), "15");
        EXPECT_EQ(TextOf(dlg, 1195), "60");

        // A short user file: the left margin read, the rest kept.
        FrameParamsV2 v2;
        v2.dMarginLeft = 44;
        WriteTestFile(m_dir.File("short.opv2"), v2.ToBytes().substr(0, 8));
        m_dialogs.m_aPaths.push_back(m_dir.File("short.opv2"));
        Click(dlg, kIdLoadFrameFile);
        EXPECT_EQ(TextOf(dlg, 1195), "44");
        EXPECT_EQ(TextOf(dlg, 1203), "15");
        Click(dlg, kIdCancel);
    }
    FrameParamsV3 v3;
    SlotEntry slot;
    slot.dDist = 25;
    v3.AddSlot(slot);
    WriteTestFile(g_Settings.m_strOlpv3Path, nanAt(v3.ToBytes(), 8));
    g_FrameV3.AddSlot(slot);
    g_FrameV3.AddSlot({1, 0, -5.0, 4.8, 16.8, 10.0});
    {
        CMessageBoxRecorder messages;
        CDlgOLPV3 dlg;
        dlg.show();
        EXPECT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(dlg.SlotList()->rowCount(), 2);
    }
}

TEST_F(FrameDialogsTest, V3AddingASlotAtAnExistingDistanceReplacesItsRow)
{
    CDlgOLPV3 dlg;
    dlg.show();
    QTableWidget* pList = dlg.SlotList();
    EXPECT_EQ(pList->rowCount(), 0);
    EXPECT_EQ(pList->horizontalHeaderItem(1)->text(), "距离d");
    EXPECT_EQ(pList->columnWidth(0), 48);

    for (const auto& [pszDist, pszWidth] :
         std::initializer_list<std::pair<const char*, const char*>>{
             {"100", "5"}, {"-20", "6"}, {"50", "7"}})
    {
        TypeInto(dlg, 1245, pszDist);
        TypeInto(dlg, 1131, pszWidth);
        Click(dlg, 1243);
    }
    ASSERT_EQ(pList->rowCount(), 3);
    EXPECT_EQ(Row(pList, 1), (std::vector<std::string>{"2", "50.0", "7.0", "16.8", "10.0", "No"}));

    TypeInto(dlg, 1245, "50");
    TypeInto(dlg, 1131, "9.26");
    Click(dlg, 1248); // arc bottom
    Click(dlg, 1243);
    ASSERT_EQ(pList->rowCount(), 3);
    EXPECT_EQ(Row(pList, 1), (std::vector<std::string>{"2", "50.0", "9.3", "16.8", "10.0", "Yes"}));
    EXPECT_EQ(Row(pList, 2)[1], "-20.0");

    // Each add wrote the working file; the block itself waits for OK.
    FrameParamsV3 working;
    ASSERT_EQ(working.LoadFile(g_Settings.m_strOlpv3Path), FrameFileResult::Loaded);
    EXPECT_EQ(working.UsedSlotCount(), 3);
    EXPECT_EQ(working.aSlots[1].dWidth, 9.26);
    EXPECT_EQ(working.nReserved, 0);
    EXPECT_EQ(g_FrameV3.UsedSlotCount(), 0);

    TypeInto(dlg, 1116, "45");
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(g_FrameV3.dMarginTop, 45.0);
    EXPECT_EQ(g_FrameV3.UsedSlotCount(), 3);
    EXPECT_EQ(g_FrameV3.nReserved, 0);
}

TEST_F(FrameDialogsTest, V3DeleteThenCancelKeepsTheRow)
{
    FrameParamsV3 block;
    for (double d : {30.0, 10.0, -10.0})
    {
        SlotEntry slot;
        slot.dDist = d;
        block.AddSlot(slot);
    }
    ASSERT_TRUE(block.SaveFile(g_Settings.m_strOlpv3Path));
    {
        CDlgOLPV3 dlg;
        dlg.show();
        QTableWidget* pList = dlg.SlotList();
        ASSERT_EQ(pList->rowCount(), 3);
        Click(dlg, 1244); // no row chosen: nothing
        EXPECT_EQ(pList->rowCount(), 3);
        pList->selectRow(1);
        Click(dlg, 1244);
        ASSERT_EQ(pList->rowCount(), 2);
        EXPECT_EQ(Row(pList, 1)[0], "2");
        EXPECT_EQ(Row(pList, 1)[1], "-10.0");
        Click(dlg, kIdCancel);
    }
    CDlgOLPV3 dlg;
    dlg.show();
    ASSERT_EQ(dlg.SlotList()->rowCount(), 3);
    EXPECT_EQ(Row(dlg.SlotList(), 1)[1], "10.0");
}

TEST_F(FrameDialogsTest, V3FullTableTakesNoMoreButTheWorkingFileIsWritten)
{
    FrameParamsV3 block;
    for (int i = 0; i < FrameParamsV3::kMaxSlots; ++i)
    {
        SlotEntry slot;
        slot.dDist = 100 - i;
        block.AddSlot(slot);
    }
    ASSERT_TRUE(block.SaveFile(g_Settings.m_strOlpv3Path));
    CDlgOLPV3 dlg;
    dlg.show();
    ASSERT_EQ(dlg.SlotList()->rowCount(), 20);
    std::filesystem::remove(g_Settings.m_strOlpv3Path);
    TypeInto(dlg, 1245, "500");
    TypeInto(dlg, 1119, "44");
    Click(dlg, 1243);
    EXPECT_EQ(dlg.SlotList()->rowCount(), 20);
    FrameParamsV3 working;
    ASSERT_EQ(working.LoadFile(g_Settings.m_strOlpv3Path), FrameFileResult::Loaded);
    EXPECT_EQ(working.dMarginRight, 44.0);
    EXPECT_EQ(working.aSlots[0].dDist, 100.0);

    // A field that does not pass stops the add before anything changes.
    std::filesystem::remove(g_Settings.m_strOlpv3Path);
    TypeInto(dlg, 1246, "deep");
    CMessageBoxRecorder messages;
    Click(dlg, 1243);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_FALSE(FileExists(g_Settings.m_strOlpv3Path));

    // The file buttons are there and do nothing.
    Click(dlg, kIdSaveFrameFile);
    Click(dlg, kIdLoadFrameFile);
    EXPECT_TRUE(m_dialogs.m_aRequests.empty());
}

TEST_F(FrameDialogsTest, V3ListInEnglish)
{
    g_Settings.m_nLanguage = LANG_ENGLISH;
    CDlgOLPV3 dlg;
    dlg.show();
    QTableWidget* pList = dlg.SlotList();
    QStringList headers;
    for (int c = 0; c < pList->columnCount(); ++c)
        headers << pList->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"No", "DistToCenter", "Width", "Depth", "Radius", "Use arc"}));
    EXPECT_EQ(pList->columnWidth(1), 88);
    EXPECT_EQ(pList->columnWidth(5), std::max(40, pList->width() - 330));
}

using FrameSettingsCommandTest = FrameTest;

TEST_F(FrameSettingsCommandTest, MachineSettingsOpenFromTheirCommand)
{
    m_pDialogs->m_fnModal = ScriptDialog([](CBoundDialog&) { return false; });
    ASSERT_TRUE(Run(ID_MACHINE_SETTINGS));
    EXPECT_EQ(m_pDialogs->m_aModal, std::vector<std::string>{"DlgParaMac"});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"读取参数失败"});
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}
} // namespace
