// The property and input dialogs of the view and frame commands (drill array, number input,
// serpentine line, compensation, curve copy, extension, slot width) with their ranges, and
// the frame commands that open them: drill array, the two test figures, the serpentine line
// and the tool compensation of the pieces.

#include "app/commands/CommandIds.h"
#include "app/dialogs/DlgAddDrillTable.h"
#include "app/dialogs/DlgGetInput.h"
#include "app/dialogs/DlgPlatformProp.h"
#include "app/dialogs/DlgPropAddOft.h"
#include "app/dialogs/DlgPropLineCopy.h"
#include "app/dialogs/DlgPropLineExpand.h"
#include "app/dialogs/DlgPropSlot.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// One row of a field table: the control to type into, the text, whether OK should close the
// dialog, and the member value expected once it does. dStored stays 0 for refused rows, where it
// is never read.
struct FieldCase
{
    int nId;
    const char* pszInput;
    bool bAccepted;
    double dStored = 0.0;
};

// Opens a fresh dialog per case, types the input, presses OK and compares the member.
template <class D>
void RunCases(std::initializer_list<FieldCase> cases,
              const std::function<double(const D&, int)>& fnMember)
{
    // Each row builds its own dialog, so an earlier row's input or refusal cannot carry over.
    for (const FieldCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nId) + " \"" + c.pszInput + "\"");
        D dlg;
        dlg.show();
        TypeInto(dlg, c.nId, c.pszInput);
        // The recorder is created after the typing and before OK, so it holds only what pressing
        // OK shows.
        CMessageBoxRecorder messages;
        EXPECT_EQ(PressOk(dlg), c.bAccepted);
        if (c.bAccepted)
        {
            EXPECT_TRUE(messages.Texts().empty());
            // fnMember returns double so int and double members compare through one type. Every
            // int, down to -2147483648, is exact as a double.
            EXPECT_EQ(fnMember(dlg, c.nId), c.dStored);
        }
        else
        {
            ExpectRefusedAt(dlg, c.nId, messages);
        }
    }
}

class InputDialogsTest : public ::testing::Test
{
protected:
    // The expected messages are in Chinese, so the language is set before each dialog is built.
    void SetUp() override { g_Settings.m_nLanguage = LANG_CHINESE; }
    CSettingsScope m_scope;
};

TEST_F(InputDialogsTest, DrillArrayFields)
{
    // Shown untouched, the dialog displays these default texts; the rows below change one field at
    // a time from them.
    CDlgAddDrillTable defaults;
    defaults.show();
    for (const auto& [nId, pszText] :
         std::initializer_list<std::pair<int, const char*>>{{1114, "0"},
                                                            {1113, "0"},
                                                            {1110, "50"},
                                                            {1111, "50"},
                                                            {1108, "16"},
                                                            {1112, "16"},
                                                            {1236, "0"}})
        EXPECT_EQ(TextOf(defaults, nId), pszText) << nId;

    // Maps a control id to the member OK fills. Any id not listed, which in the rows is only 1236,
    // reads m_nArrangement.
    auto member = [](const CDlgAddDrillTable& d, int nId) -> double
    {
        switch (nId)
        {
        case 1114:
            return d.m_nStartX;
        case 1113:
            return d.m_nStartY;
        case 1110:
            return d.m_nColumns;
        case 1111:
            return d.m_nPoints;
        case 1108:
            return d.m_nColPitch;
        case 1112:
            return d.m_nRowPitch;
        default:
            return d.m_nArrangement;
        }
    };
    // The rows fix the bounds. 1110 takes 5 to 200. 1111 refuses 4 and takes 200. 1108 refuses 9
    // and takes 10. 1112 refuses 201. 1236 takes 1 and refuses 2. Both start fields take negative
    // values down to the int minimum, but refuse 2147483648, one past the int maximum, and refuse
    // a fraction.
    RunCases<CDlgAddDrillTable>({{1110, "4", false},
                                 {1110, "5", true, 5},
                                 {1110, "200", true, 200},
                                 {1110, "201", false},
                                 {1111, "4", false},
                                 {1111, "200", true, 200},
                                 {1108, "9", false},
                                 {1108, "10", true, 10},
                                 {1112, "201", false},
                                 {1236, "1", true, 1},
                                 {1236, "2", false},
                                 {1114, "-250", true, -250},
                                 {1113, "-2147483648", true, -2147483648.0},
                                 {1113, "2147483648", false},
                                 {1114, "1.5", false}},
                                member);
}

TEST_F(InputDialogsTest, NumberInputShowsTheCallersPromptAndValue)
{
    CDlgGetInput dlg;
    // The caller sets the prompt and value before show, and the dialog displays both as given.
    dlg.m_strPrompt = "曲线打断角度(1~90度):";
    dlg.m_dValue = 15;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1224), "曲线打断角度(1~90度):");
    EXPECT_EQ(TextOf(dlg, 1130), "15");
    EXPECT_EQ(dlg.Control(kIdCancel), nullptr); // OK only; Esc cancels
    TypeInto(dlg, 1130, "22.5");
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(dlg.m_dValue, 22.5);

    auto member = [](const CDlgGetInput& d, int) { return d.m_dValue; };
    // The range named in the prompt is only text: -45 is stored. 1e20, trailing letters and an
    // empty field are refused.
    RunCases<CDlgGetInput>({{1130, "-45", true, -45},
                            {1130, "0.1", true, 0.1},
                            {1130, "1e20", false},
                            {1130, "45deg", false},
                            {1130, "", false}},
                           member);
}

TEST_F(InputDialogsTest, SerpentineFields)
{
    // Ids other than the three listed read m_nDirection, which in the rows is 1109.
    auto member = [](const CDlgPlatformProp& d, int nId) -> double
    {
        switch (nId)
        {
        case 1106:
            return d.m_nLengthX;
        case 1107:
            return d.m_nLengthY;
        case 1108:
            return d.m_nPitch;
        default:
            return d.m_nDirection;
        }
    };
    // 1106 refuses -1 but takes 1200 and the int maximum, not one past it. 1107 takes 0. 1108
    // refuses a fraction. 1109 takes 1 and refuses 2.
    RunCases<CDlgPlatformProp>({{1106, "1200", true, 1200},
                                {1106, "-1", false},
                                {1106, "2147483647", true, 2147483647.0},
                                {1106, "2147483648", false},
                                {1107, "0", true, 0},
                                {1108, "8.5", false},
                                {1109, "1", true, 1},
                                {1109, "2", false}},
                               member);
    // Built apart from RunCases to pin the exact text for a negative value in 1108: a single
    // message asking for a positive integer.
    CMessageBoxRecorder messages;
    CDlgPlatformProp dlg;
    dlg.show();
    TypeInto(dlg, 1108, "-3");
    EXPECT_FALSE(PressOk(dlg));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"请输入一个正整数。"});
}

TEST_F(InputDialogsTest, CopyExtensionAndSlotFields)
{
    // Id 1214 reads the direction; any other id reads the distance.
    auto copyMember = [](const CDlgPropLineCopy& d, int nId) -> double
    { return nId == 1214 ? d.m_nDirection : d.m_dDistance; };
    // The direction takes 2 and refuses 3. The distance takes a negative fraction but refuses 6e7.
    RunCases<CDlgPropLineCopy>({{1214, "2", true, 2},
                                {1214, "3", false},
                                {1215, "-12.5", true, -12.5},
                                {1215, "6e7", false}},
                               copyMember);

    // The labels name -50~200, but the lengths are not limited beyond the coordinates.
    auto expandMember = [](const CDlgPropLineExpand& d, int nId) -> double
    { return nId == 1141 ? d.m_nExtendStart : d.m_nExtendEnd; };
    // 500, well past the labels' range, is stored. 53687092 and a fraction are refused.
    RunCases<CDlgPropLineExpand>({{1141, "-60", true, -60},
                                  {1142, "500", true, 500},
                                  {1142, "53687092", false},
                                  {1141, "2.5", false}},
                                 expandMember);

    auto slotMember = [](const CDlgPropSlot& d, int) { return d.m_dSlotWidth; };
    // The slot width takes 0 to 50 inclusive; 50.1 and -0.1 are refused.
    RunCases<CDlgPropSlot>({{1131, "0", true, 0},
                            {1131, "50", true, 50},
                            {1131, "50.1", false},
                            {1131, "-0.1", false}},
                           slotMember);
}

TEST_F(InputDialogsTest, ChecksKeepTheirPresets)
{
    // Presets are written before show. The check box shows the member's preset, not the dialog's
    // default, and OK copies the toggled state back.
    CDlgPropSlot slot;
    EXPECT_TRUE(slot.m_bRoundEnds);
    slot.m_bRoundEnds = FALSE;
    slot.m_dSlotWidth = 8;
    slot.show();
    EXPECT_EQ(TextOf(slot, 1131), "8");
    EXPECT_FALSE(slot.ControlAs<QAbstractButton>(1013)->isChecked());
    Click(slot, 1013);
    ASSERT_TRUE(PressOk(slot));
    EXPECT_TRUE(slot.m_bRoundEnds);

    CDlgPropLineExpand expand;
    EXPECT_FALSE(expand.m_bMerge);
    expand.m_bMerge = TRUE;
    expand.show();
    EXPECT_TRUE(expand.ControlAs<QAbstractButton>(1011)->isChecked());
    Click(expand, 1011);
    // Cancel after toggling leaves m_bMerge at the preset TRUE, so only OK writes the controls
    // back to the members.
    Click(expand, kIdCancel);
    EXPECT_TRUE(expand.m_bMerge);
}

// A page with a framed piece holding a hole, and a loose pen line.
void FillPage(CTAVIDoc& doc)
{
    // The outer square, 4000 on a side, is flagged as an outline, so piece selection builds a
    // piece from it and the inner square.
    auto pOuter = MakeCurve(SquarePts(0, 0, 4000));
    pOuter->m_bOutline = TRUE;
    doc.PageCurves().push_back(std::move(pOuter));
    doc.PageCurves().push_back(MakeCurve(SquarePts(1000, 1000, 500), TOOL_MILL4));
    // The pen line lies far to the right of the squares and stays a loose curve after piece
    // selection.
    doc.PageCurves().push_back(MakeCurve({{20000, 0}, {24000, 0}}, TOOL_PEN));
}

class FigureCommandsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
        FillPage(Doc());
        // Each test starts in piece selection with one piece. m_nUndo is the undo count at that
        // point, so a test can show that a command added no step.
        ASSERT_TRUE(Run(ID_SEL_PIECE));
        ASSERT_EQ(Doc().PagePieces().size(), 1u);
        m_nUndo = g_arrUndo.size();
    }

    // The piece selection as the test left it: mode, piece and loose curves.
    void ExpectUntouched()
    {
        EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
        EXPECT_EQ(Doc().PagePieces().size(), 1u);
        // One loose page curve, the pen line, because both squares sit in the piece.
        EXPECT_EQ(Doc().PageCurves().size(), 1u);
    }

    std::size_t m_nUndo = 0;
};

TEST_F(FigureCommandsTest, CancelledDrillArrayOrSerpentineChangesNothing)
{
    // The script returns false, cancelling each command's dialog. The three commands open
    // DlgAddDrillTable, DlgPlatformProp and DlgPropAddOft in turn, as the m_aModal list at the end
    // shows.
    for (const int nId : {ID_DRILL_ARRAY, ID_SERPENTINE, ID_SET_TOOL_COMP})
    {
        SCOPED_TRACE(nId);
        m_pDialogs->m_fnModal = ScriptDialog([](CBoundDialog&) { return false; });
        ASSERT_TRUE(Run(nId));
        ExpectUntouched();
    }
    // A refused field keeps the dialog open; the script then gives up.
    m_pDialogs->m_fnModal = ScriptDialog(
        [](CBoundDialog& dlg)
        {
            // 4 is below the 5 the field takes, so OK shows the range message and the dialog stays
            // open. This run is the fourth entry in m_aModal.
            TypeInto(dlg, 1110, "4");
            return true;
        });
    ASSERT_TRUE(Run(ID_DRILL_ARRAY));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"请输入一个介于 5 和 200 之间的整数。"});
    ExpectUntouched();
    EXPECT_EQ(m_pDialogs->m_aModal,
              (std::vector<std::string>{"DlgAddDrillTable", "DlgPlatformProp", "DlgPropAddOft",
                                        "DlgAddDrillTable"}));
}

TEST_F(FigureCommandsTest, DrillArrayDissolvesThePiecesFirstAndTakesNoSnapshot)
{
    m_pDialogs->m_fnModal = ScriptDialog(
        [](CBoundDialog& dlg)
        {
            // 5 columns of 6 points give the 30 holes. The pitches of 10 and the start x of -100
            // scale by 40 into world units.
            TypeInto(dlg, 1110, "5");
            TypeInto(dlg, 1111, "6");
            TypeInto(dlg, 1108, "10");
            TypeInto(dlg, 1112, "10");
            TypeInto(dlg, 1114, "-100");
            return true;
        });
    ASSERT_TRUE(Run(ID_DRILL_ARRAY));
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    const CCurveList& curves = Doc().PageCurves();
    // The 3 are the pen line and the piece's two squares, loose again and ahead of the holes.
    ASSERT_EQ(curves.size(), 3u + 30u);
    // The piece's curves came back first, then the holes, staggered by default.
    EXPECT_EQ(curves[3]->m_nTool, TOOL_DRILL);
    // Start x -100 × 40 = -4000, start y 0.
    EXPECT_EQ(curves[3]->Pts()[0], CPoint(-4000, 0));
    // Index 3 + 6 is the first hole of the second column. Its x moves one pitch, 10 × 40 = 400, to
    // -3600, and its y moves 200, half the 400 row pitch, under the default staggered arrangement.
    EXPECT_EQ(curves[3 + 6]->Pts()[0], CPoint(-3600, 200));
    EXPECT_EQ(g_arrUndo.size(), m_nUndo);
    EXPECT_FALSE(Frame().TopBar().Button(ID_SEL_PIECE)->isChecked());
}

// A refused figure used to be refused only after the command had left piece selection and
// dissolved the page's pieces, the framed one too, with no undo step to bring them back.
TEST_F(FigureCommandsTest, RefusedFigureChangesNothing)
{
    struct Case
    {
        const char* pszName;
        int nId;
        std::vector<std::pair<int, const char*>> fields;
    };
    // Each case types values the field checks accept, but the figure they give falls past the
    // coordinate range. The command refuses it after the dialog has closed.
    const Case cases[] = {
        {"drill array starting at the end of the range", ID_DRILL_ARRAY, {{1114, "2147483647"}}},
        {"drill array starting past the coordinates", ID_DRILL_ARRAY, {{1113, "2147483000"}}},
        {"serpentine along Y of too many strokes",
         ID_SERPENTINE,
         {{1106, "2147483647"}, {1108, "1"}, {1109, "1"}}},
        {"serpentine along X longer than the coordinates",
         ID_SERPENTINE,
         {{1106, "2147483647"}, {1109, "0"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Cleared per case, so each case sees only its own single message.
        m_messages.Clear();
        m_pDialogs->m_fnModal = ScriptDialog(
            [&](CBoundDialog& dlg)
            {
                for (const auto& [nField, pszText] : c.fields)
                    TypeInto(dlg, nField, pszText);
                return true;
            });
        ASSERT_TRUE(Run(c.nId));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"图形尺寸超出范围!"});
        ExpectUntouched();
        // The piece still holds both squares and the piece button stays checked: the refusal came
        // before the command left piece selection.
        ASSERT_EQ(Doc().PagePieces().size(), 1u);
        EXPECT_EQ(Doc().PagePieces()[0]->m_arrCurves.size(), 2u);
        EXPECT_TRUE(Frame().TopBar().Button(ID_SEL_PIECE)->isChecked());
        EXPECT_EQ(g_arrUndo.size(), m_nUndo);
    }
}

TEST_F(FigureCommandsTest, TestFiguresNeedNoDialog)
{
    // The knife-pen test dissolves the piece and adds two curves after the three loose ones: the
    // pen curve at index 3 and the knife curve at 4.
    ASSERT_TRUE(Run(ID_KNIFE_PEN_TEST));
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    ASSERT_EQ(Doc().PageCurves().size(), 5u);
    EXPECT_EQ(Doc().PageCurves()[3]->m_nTool, TOOL_PEN);
    EXPECT_EQ(Doc().PageCurves()[4]->m_nTool, TOOL_KNIFE);

    // The mill-pen test appends five more, indexes 5 through 9, from a drill curve to a pen curve.
    ASSERT_TRUE(Run(ID_MILL_PEN_TEST));
    ASSERT_EQ(Doc().PageCurves().size(), 10u);
    EXPECT_EQ(Doc().PageCurves()[5]->m_nTool, TOOL_DRILL);
    EXPECT_EQ(Doc().PageCurves()[9]->m_nTool, TOOL_PEN);
    EXPECT_TRUE(m_pDialogs->m_aModal.empty());
    EXPECT_EQ(g_arrUndo.size(), m_nUndo);
}

TEST_F(FigureCommandsTest, SerpentineRunsAlongTheChosenDirection)
{
    struct Case
    {
        const char* pszDirection;
        std::size_t nPoints;
        CPoint ptSecond;
    };
    // 1 and 0 are the two values the direction field takes. Each case gives the point count and
    // second point expected for its direction.
    for (const Case& c : {Case{"1", 300, CPoint(0, 36000)}, Case{"0", 224, CPoint(48000, 0)}})
    {
        SCOPED_TRACE(c.pszDirection);
        m_pDialogs->m_fnModal = ScriptDialog(
            [&](CBoundDialog& dlg)
            {
                TypeInto(dlg, 1109, c.pszDirection);
                return true;
            });
        ASSERT_TRUE(Run(ID_SERPENTINE));
        // The piece's curves are loose again, the line behind them.
        ASSERT_EQ(Doc().PageCurves().size(), 4u);
        const CCurve& line = *Doc().PageCurves().back();
        EXPECT_EQ(line.m_nTool, TOOL_MILL3);
        ASSERT_EQ(line.Pts().size(), c.nPoints);
        EXPECT_EQ(line.Pts()[1], c.ptSecond);
        // Removes the line and selects the pieces again, so the second case starts from the state
        // SetUp left.
        Doc().PageCurves().pop_back();
        ASSERT_TRUE(Run(ID_SEL_PIECE));
    }
}

TEST_F(FigureCommandsTest, ToolCompensationEntersPieceSelectionAndAppliesTheChecks)
{
    // Starting from curve selection shows that the command enters piece selection itself.
    ASSERT_TRUE(Run(ID_SEL_CURVE));
    m_pDialogs->m_fnModal = ScriptDialog(
        [](CBoundDialog& dlg)
        {
            Click(dlg, 1024); // inner cuts off
            return true;
        });
    ASSERT_TRUE(Run(ID_SET_TOOL_COMP));
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    ASSERT_EQ(Doc().PagePieces().size(), 1u);
    const CPiece& piece = *Doc().PagePieces()[0];
    ASSERT_GE(piece.m_arrCurves.size(), 2u);
    // The framed outer square gets outside compensation. The inner one, whose check was clicked
    // off, gets none.
    EXPECT_EQ(piece.m_arrCurves[0]->m_nComp, COMP_OUTSIDE);
    EXPECT_EQ(piece.m_arrCurves[1]->m_nComp, COMP_NONE);
    EXPECT_EQ(g_arrUndo.size(), m_nUndo);
}
} // namespace
