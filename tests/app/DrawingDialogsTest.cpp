// The binding of dialog fields and the dialogs of the drawing tools: each field's accepted
// and refused inputs against its range, the standard message with the focus on the refused
// field, nothing stored by a refused OK or by Cancel, numbers in the C locale, and the
// dialogs' own steps (the line texts read like atof, the text tool's values carried in
// g_TextProp, the reference point's disabled fields, the measured segment's read-out).
#include <clocale>
#include <cmath>
#include <memory>

#include <QButtonGroup>
#include <QLocale>
#include <QRadioButton>

#include "app/dialogs/DlgPropEclipse.h"
#include "app/dialogs/DlgPropLineAdd.h"
#include "app/dialogs/DlgPropRect.h"
#include "app/dialogs/DlgPropTextAdd.h"
#include "app/dialogs/DlgRefPos.h"
#include "app/dialogs/DlgSegInfo.h"
#include "geometry/TextProp.h"
#include "platform/TextCodec.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/DialogTestUtil.h"

namespace
{
// One typed input and what OK must make of it.
struct FieldCase
{
    // Control id of the field that gets the input.
    int nId;
    const char* pszInput;
    // Whether OK must close the dialog; when false, the refused-field checks run instead.
    bool bAccepted;
    // Compared with EXPECT_EQ, so it must be the exact double the field's parse yields.
    double dStored = 0.0; // the member afterwards, when accepted
};

// SetUp selects Chinese, so refusal messages are checked in Chinese unless a test switches
// language. m_textProp copies g_TextProp when the fixture is built, and TearDown writes it back
// because the text dialog stores into that global.
class DrawingDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Settings.m_nLanguage = LANG_CHINESE; }
    void TearDown() override { g_TextProp = m_textProp; }

    // Opens a fresh dialog per case, types the input, presses OK and compares.
    // fnPrepare, when given, makes the field editable first (a mode button).
    template <class D>
    void RunCases(std::initializer_list<FieldCase> cases,
                  const std::function<double(const D&, int)>& fnMember,
                  const std::function<void(D&, int)>& fnPrepare = {})
    {
        // Each case gets a fresh dialog, so no text or focus is left over from the case before it.
        for (const FieldCase& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.nId) + " \"" + c.pszInput + "\"");
            D dlg;
            dlg.show();
            // The mode button must be clicked before typing, because a disabled field takes no
            // keys.
            if (fnPrepare)
                fnPrepare(dlg, c.nId);
            TypeInto(dlg, c.nId, c.pszInput);
            // The recorder is created only after typing, just before OK, so it holds only what OK
            // shows.
            CMessageBoxRecorder messages;
            const bool bClosed = PressOk(dlg);
            EXPECT_EQ(bClosed, c.bAccepted);
            if (c.bAccepted)
            {
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_EQ(fnMember(dlg, c.nId), c.dStored);
            }
            else
            {
                ExpectRefusedAt(dlg, c.nId, messages);
            }
        }
    }

    CSettingsScope m_scope;
    CTextProp m_textProp = g_TextProp;
};

// ParseIntText allows surrounding spaces and one sign. It refuses empty text, decimals, trailing
// letters, a double sign, hex, and values past the range of long long (20 digits). ParseRealText
// allows ".5" and exponents. It refuses a comma as the decimal mark, inf and nan, overflow (1e999)
// and trailing units.
TEST_F(DrawingDialogsTest, NumberTextRules)
{
    long long n = 0;
    double d = 0.0;
    EXPECT_TRUE(ParseIntText(" -12 ", n));
    EXPECT_EQ(n, -12);
    EXPECT_TRUE(ParseIntText("+7", n));
    EXPECT_EQ(n, 7);
    for (const char* psz : {"", " ", "1.5", "12a", "+-3", "0x10", "99999999999999999999"})
        EXPECT_FALSE(ParseIntText(psz, n)) << psz;
    EXPECT_TRUE(ParseRealText(" .5 ", d));
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(ParseRealText("-2e3", d));
    EXPECT_EQ(d, -2000.0);
    for (const char* psz : {"", "1,5", "1.5.", "inf", "nan", "1e999", "abc", "5mm"})
        EXPECT_FALSE(ParseRealText(psz, d)) << psz;

    // Read like atof: the leading number, else 0.
    EXPECT_EQ(AtofText("abc"), 0.0);
    EXPECT_EQ(AtofText("  12.5mm"), 12.5);
    // Reading stops at the comma, so "-3,7" gives -3. Below, 1e999 overflows to infinity rather
    // than being refused, and 1e-999 underflows to 0.
    EXPECT_EQ(AtofText("-3,7"), -3.0);
    EXPECT_EQ(AtofText("+4"), 4.0);
    EXPECT_EQ(AtofText(""), 0.0);
    EXPECT_TRUE(std::isinf(AtofText("1e999")));
    EXPECT_EQ(AtofText("1e-999"), 0.0);

    EXPECT_EQ(FormatReal(1200.0), "1200");
    EXPECT_EQ(FormatReal(0.1), "0.1");
    // FormatReal keeps at most 15 significant digits, giving fifteen threes here. In FormatFixed,
    // the double nearest -1.005 lies slightly above -1.005, so it rounds to -1.00.
    EXPECT_EQ(FormatReal(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FormatFixed(-1.005, 2), "-1.00");
    EXPECT_EQ(FormatFixed(180.0, 2), "180.00");
}

// The unit scale between a member and what its field shows.
TEST_F(DrawingDialogsTest, BindingScalesAndAssignsOnlyWhenEveryFieldPasses)
{
    // The fields are read back into a copy, so the original record can be checked as untouched.
    struct Record
    {
        int nUnits = 400; // shown in mm
        double dLen = 2.5;
        int nCount = 3;
    };
    QWidget form;
    auto* pUnits = new QLineEdit(&form);
    auto* pLen = new QLineEdit(&form);
    auto* pCount = new QLineEdit(&form);
    CDlgBinding<Record> binding;
    // The member holds 40 units per shown unit: 400 shows as "10". A typed -7 is stored as -7 × 40
    // = -280, which lies within the shown range -1000..1000.
    CFieldRule mm = Scaled(IntRule(-1000, 1000), 40);
    binding.Number(pUnits, &Record::nUnits, mm);
    binding.Number(pLen, &Record::dLen, RealRule(0, 10));
    binding.Number(pCount, &Record::nCount, IntRule(1, 5));
    Record rec;
    binding.Show(rec);
    EXPECT_EQ(pUnits->text(), "10");
    EXPECT_EQ(pLen->text(), "2.5");

    pUnits->setText("-7");
    pCount->setText("6");
    Record copy = rec;
    CMessageBoxRecorder messages;
    // Units "-7" is valid, but count "6" is outside 1..5, so Read fails and shows exactly one
    // message, the one for the count.
    EXPECT_FALSE(binding.Read(copy));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"请输入一个介于 1 和 5 之间的整数。"});
    EXPECT_EQ(rec.nUnits, 400); // the record itself was never touched

    pCount->setText("5");
    messages.Clear();
    ASSERT_TRUE(binding.Read(copy));
    EXPECT_EQ(copy.nUnits, -280);
    EXPECT_EQ(copy.nCount, 5);
    EXPECT_TRUE(messages.Texts().empty());

    // The refusal text follows the language at the moment of reading. The real rule says "a
    // number" where the integer rule says "an integer".
    g_Settings.m_nLanguage = LANG_ENGLISH;
    pLen->setText("10.5");
    EXPECT_FALSE(binding.Read(copy));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Please enter a number between 0 and 10."});
}

// Both sizes accept 53687091 and refuse 53687092, and the ellipse shows the same bound for
// negative values. Commas, letters, empty text, overflow, inf and nan are refused.
TEST_F(DrawingDialogsTest, RectangleAndEllipseFields)
{
    auto rectMember = [](const CDlgPropRect& d, int nId)
    { return nId == 1175 ? d.m_dWidth : d.m_dHeight; };
    RunCases<CDlgPropRect>({{1175, "12.5", true, 12.5},
                            {1176, " 7 ", true, 7.0},
                            {1175, "-5", true, -5.0},
                            {1175, "53687091", true, 53687091.0},
                            {1175, "53687092", false},
                            {1176, "1e300", false},
                            {1175, "1,5", false},
                            {1175, "abc", false},
                            {1176, "", false}},
                           rectMember);
    auto ellipseMember = [](const CDlgPropEclipse& d, int nId)
    { return nId == 1186 ? d.m_dRadiusX : d.m_dRadiusY; };
    RunCases<CDlgPropEclipse>({{1186, "0.025", true, 0.025},
                               {1187, "-53687091", true, -53687091.0},
                               {1187, "-53687092", false},
                               {1186, "inf", false},
                               {1186, "nan", false}},
                              ellipseMember);
}

// Presets are shown as their shortest text. A refused OK keeps even the valid width. Fixing the
// height and pressing OK again stores both fields, while Cancel stores nothing that was typed.
TEST_F(DrawingDialogsTest, RectanglePresetIsShownAndARefusedOkStoresNothing)
{
    CDlgPropRect dlg;
    dlg.m_dWidth = 120.25;
    dlg.m_dHeight = 0.1;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1175), "120.25");
    EXPECT_EQ(TextOf(dlg, 1176), "0.1");

    TypeInto(dlg, 1175, "30");
    TypeInto(dlg, 1176, "x");
    CMessageBoxRecorder messages;
    EXPECT_FALSE(PressOk(dlg));
    ExpectRefusedAt(dlg, 1176, messages, "请输入一个数字。");
    EXPECT_EQ(dlg.m_dWidth, 120.25); // the valid first field was not stored either

    TypeInto(dlg, 1176, "4");
    EXPECT_TRUE(PressOk(dlg));
    EXPECT_EQ(dlg.m_dWidth, 30.0);
    EXPECT_EQ(dlg.m_dHeight, 4.0);

    CDlgPropRect cancelled;
    cancelled.m_dWidth = 5;
    cancelled.show();
    TypeInto(cancelled, 1175, "9");
    Click(cancelled, kIdCancel);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.m_dWidth, 5.0);
}

// Both Qt's default locale and the C library's LC_NUMERIC are set to German. The field still shows
// and reads a point as the decimal mark.
TEST_F(DrawingDialogsTest, NumbersAreShownAndReadInTheCLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool bGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    {
        CDlgPropEclipse dlg;
        dlg.m_dRadiusX = 1.5;
        dlg.show();
        EXPECT_EQ(TextOf(dlg, 1186), "1.5");
        TypeInto(dlg, 1187, "2.25");
        EXPECT_TRUE(PressOk(dlg));
        EXPECT_EQ(dlg.m_dRadiusY, 2.25);
    }
    // Both locales are restored before any skip, so the German setting cannot leak into later
    // tests. When de_DE is not installed, the checks above still ran under Qt's German locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);
    if (!bGerman)
        GTEST_SKIP() << "no de_DE locale installed; checked with Qt's German locale only";
}

// The fields show two decimals, so 12.345 appears as "12.35". The offset mode (1122) leaves length
// and angle disabled, and 1123 switches to length and angle.
TEST_F(DrawingDialogsTest, LineTextsAreReadLikeAtof)
{
    CDlgPropLineAdd dlg;
    dlg.m_dX = 12.345;
    dlg.m_dY = -3;
    dlg.m_dLength = 12.7;
    dlg.m_dAngle = -13.6719;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1177), "12.35");
    EXPECT_EQ(TextOf(dlg, 1178), "-3.00");
    EXPECT_EQ(TextOf(dlg, 1179), "12.70");
    EXPECT_EQ(TextOf(dlg, 1180), "-13.67");
    // By offset: the length and the angle wait disabled.
    EXPECT_TRUE(dlg.Control(1177)->isEnabled());
    EXPECT_FALSE(dlg.Control(1179)->isEnabled());
    EXPECT_FALSE(dlg.Control(1180)->isEnabled());
    Click(dlg, 1123);
    EXPECT_FALSE(dlg.Control(1177)->isEnabled());
    EXPECT_TRUE(dlg.Control(1180)->isEnabled());

    // No message appears: "25mm" reads as 25 and "abc" as 0. X is read back from its shown
    // "12.35", not kept as 12.345. The raw angle text is stored unchanged in m_strAngle.
    TypeInto(dlg, 1179, "25mm");
    TypeInto(dlg, 1180, "abc");
    CMessageBoxRecorder messages;
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_EQ(dlg.m_dLength, 25.0);
    EXPECT_EQ(dlg.m_dAngle, 0.0);
    EXPECT_EQ(dlg.m_dX, 12.35); // the shown text, read back
    EXPECT_EQ(dlg.m_strAngle, "abc");
}

// Even the atof-like reading refuses coordinates out of range and non-finite values. The angle
// accepts 1e300, and the trailing "x" after -53687091 is ignored.
TEST_F(DrawingDialogsTest, LineTextsThatWouldLeaveTheCoordinatesAreRefused)
{
    for (const FieldCase& c :
         {FieldCase{1177, "1e300", false}, FieldCase{1178, "-53687092", false},
          FieldCase{1179, "inf", false}, FieldCase{1180, "nan", false},
          FieldCase{1180, "1e300", true, 1e300}, FieldCase{1177, "-53687091x", true, -53687091.0}})
    {
        SCOPED_TRACE(c.pszInput);
        CDlgPropLineAdd dlg;
        dlg.show();
        // Ids up to 1178 belong to the offset mode (1122); the others belong to the length mode
        // (1123).
        Click(dlg, c.nId <= 1178 ? 1122 : 1123);
        TypeInto(dlg, c.nId, c.pszInput);
        CMessageBoxRecorder messages;
        EXPECT_EQ(PressOk(dlg), c.bAccepted);
        if (!c.bAccepted)
        {
            ExpectRefusedAt(dlg, c.nId, messages);
            // Neither the mode nor any text reached the members.
            EXPECT_EQ(dlg.m_nMode, 0);
            EXPECT_EQ(dlg.m_strX, "0.00");
            EXPECT_EQ(dlg.m_strAngle, "0.00");
            continue;
        }
        const double dStored = c.nId == 1177 ? dlg.m_dX : dlg.m_dAngle;
        EXPECT_EQ(dStored, c.dStored);
    }
}

TEST_F(DrawingDialogsTest, TextDialogOpensOnTheTextToolsValuesAndStoresThem)
{
    g_TextProp.m_dX = 10;
    g_TextProp.m_dY = 20.5;
    g_TextProp.m_dAngle = 33.333;
    g_TextProp.m_nSize = 5;
    g_TextProp.m_strText = Utf8ToGbk("模板A");
    CDlgPropTextAdd dlg;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1181), "10");
    EXPECT_EQ(TextOf(dlg, 1182), "20.5");
    EXPECT_EQ(TextOf(dlg, 1183), "33.33");
    EXPECT_EQ(TextOf(dlg, 1185), "5");
    EXPECT_EQ(TextOf(dlg, 1184), "模板A");
    EXPECT_EQ(dlg.focusWidget(), dlg.Control(1184));

    TypeInto(dlg, 1183, "abc");
    TypeInto(dlg, 1184, "切割B");
    TypeInto(dlg, 1185, "9");
    // After OK, the angle "abc" is read as 0 and the untouched Y stays 20.5. The text goes back
    // into g_TextProp as GBK, while the dialog's m_strText keeps UTF-8.
    ASSERT_TRUE(PressOk(dlg));
    EXPECT_EQ(g_TextProp.m_dAngle, 0.0);
    EXPECT_EQ(g_TextProp.m_nSize, 9);
    EXPECT_EQ(g_TextProp.m_dY, 20.5);
    EXPECT_EQ(g_TextProp.m_strText, Utf8ToGbk("切割B"));
    EXPECT_EQ(dlg.m_strText, "切割B");
}

TEST_F(DrawingDialogsTest, TextDialogFields)
{
    auto member = [](const CDlgPropTextAdd& d, int nId)
    {
        switch (nId)
        {
        case 1181:
            return d.m_dX;
        case 1183:
            return d.m_dAngle;
        default:
            return static_cast<double>(d.m_nSize);
        }
    };
    // The position is checked by the text command itself, which refuses what would leave
    // the coordinates with its own message.
    RunCases<CDlgPropTextAdd>({{1185, "0", true, 0},
                               {1185, "9", true, 9},
                               {1185, "10", false},
                               {1185, "-1", false},
                               {1185, "4.5", false},
                               {1183, "-179.5deg", true, -179.5},
                               {1183, "", true, 0},
                               // No finite angle gives no direction: refused here, not
                               // later as a figure that does not fit.
                               {1183, "nan", false},
                               {1183, "inf", false},
                               {1183, "-Infinity", false},
                               {1183, "1e400", false},
                               {1181, "1e300", true, 1e300},
                               {1181, "x1", false}},
                              member);
}

TEST_F(DrawingDialogsTest, ReferencePointChecksEveryFieldInEveryMode)
{
    {
        // Defaults are 1/2 with a from-start length of 10. Mode 1124 disables the fraction and
        // from-start fields and enables from-end (1128), and OK records it as mode 2.
        CDlgRefPos dlg;
        dlg.show();
        EXPECT_EQ(TextOf(dlg, 1125), "1");
        EXPECT_EQ(TextOf(dlg, 1126), "2");
        EXPECT_EQ(TextOf(dlg, 1127), "10");
        EXPECT_TRUE(dlg.Control(1125)->isEnabled());
        EXPECT_FALSE(dlg.Control(1127)->isEnabled());
        Click(dlg, 1124);
        EXPECT_FALSE(dlg.Control(1125)->isEnabled());
        EXPECT_FALSE(dlg.Control(1127)->isEnabled());
        EXPECT_TRUE(dlg.Control(1128)->isEnabled());
        TypeInto(dlg, 1128, "7.5");
        ASSERT_TRUE(PressOk(dlg));
        EXPECT_EQ(dlg.m_nMode, 2);
        EXPECT_EQ(dlg.m_dFromEnd, 7.5);
    }
    // A denominator of 0 is refused even when the mode is a fixed length.
    CDlgRefPos dlg;
    dlg.m_nDenominator = 0;
    dlg.m_nMode = 1;
    dlg.show();
    // The denominator field is disabled in mode 1, yet it is still checked. ExpectRefusedAt then
    // skips the focus check and relies on the message.
    EXPECT_FALSE(dlg.Control(1126)->isEnabled());
    CMessageBoxRecorder messages;
    EXPECT_FALSE(PressOk(dlg));
    ExpectRefusedAt(dlg, 1126, messages, "请输入一个介于 1 和 100 之间的整数。");

    auto member = [](const CDlgRefPos& d, int nId)
    {
        switch (nId)
        {
        case 1125:
            return static_cast<double>(d.m_nNumerator);
        case 1126:
            return static_cast<double>(d.m_nDenominator);
        default:
            return d.m_dFromStart;
        }
    };
    RunCases<CDlgRefPos>({{1125, "0", true, 0},
                          {1125, "100", true, 100},
                          {1125, "101", false},
                          {1126, "1", true, 1},
                          {1126, "0", false},
                          {1127, "-2.5", true, -2.5},
                          {1127, "6e7", false}},
                         member,
                         [](CDlgRefPos& d, int nId)
                         {
                             // The from-start field (1127) is enabled only in mode 1123. Its range
                             // accepts -2.5 and refuses 6e7.
                             if (nId == 1127)
                                 Click(d, 1123);
                         });
}

TEST_F(DrawingDialogsTest, MeasuredSegmentReadOut)
{
    CDlgSegInfo dlg;
    // From the default start (0, 0), an end X of -40 gives 40 / 40 = 1.00 mm at 180 degrees. The
    // text uses a 24-pixel font, and the dialog has no Cancel control.
    dlg.m_nEndX = -40;
    dlg.show();
    EXPECT_EQ(TextOf(dlg, 1190), "线段长度=1.00毫米,线段角度=180.00度");
    EXPECT_EQ(dlg.ControlAs<QWidget>(1190)->font().pixelSize(), 24);
    EXPECT_TRUE(PressOk(dlg));
    EXPECT_EQ(dlg.Control(kIdCancel), nullptr);

    g_Settings.m_nLanguage = 2;
    // Language 2 gives the English text. For dx = 120 and dy = -120: √2 × 120 / 40 = 4.24 mm at
    // -45 degrees. From INT_MIN to INT_MAX, each axis spans 4294967295, giving √2 × 4294967295 /
    // 40 = 151850024.96 mm with no integer overflow.
    EXPECT_EQ(CDlgSegInfo::FormatInfo(0, 0, 120, -120), "Length=4.24mm,Angle=-45.00deg");
    EXPECT_EQ(CDlgSegInfo::FormatInfo(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
              "Length=151850024.96mm,Angle=45.00deg");
}
} // namespace
