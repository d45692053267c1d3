/*
 * Checks the figure generators: clicked drill holes that snap to nearby vertices, drill arrays,
 * the 200 mm test squares, serpentine mill paths, and text stroked through HPGL labels. Millimetre
 * inputs become 40 units per mm, so 10 mm is 400 and 200 mm is 8000. Figures whose coordinates or
 * counts exceed the int range are refused whole, with one range message. SetUp points the two font
 * paths at resource files of the source tree; TearDown restores them and g_TextProp, which the
 * text tests write into.
 */
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "geometry/TextProp.h"
#include "import/HpglFile.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using Points = std::vector<CPoint>;

// The one message every refused figure must show, compared byte for byte.
const char* const kOutOfRange = "图形尺寸超出范围!";

// The environment variable wins; otherwise the root is three directories up from this file's path.
std::string SourceRoot()
{
    // The source tree is found from this file when the test runs outside ctest.
    if (const char* szRoot = std::getenv("TAVI_SOURCE_DIR"))
        return szRoot;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Copies the points of each loose curve on the current page, in list order.
std::vector<Points> CurvePoints(const CTAVIDoc& doc)
{
    std::vector<Points> v;
    for (const auto& pCurve : doc.PageCurves())
        v.push_back(pCurve->Pts());
    return v;
}

// Starts inverted so the first point sets all four sides; with no points it stays at
// INT_MAX/INT_MIN.
struct Box
{
    int nMinX = INT_MAX, nMaxX = INT_MIN, nMinY = INT_MAX, nMaxY = INT_MIN;
};

// Computed from the points themselves, because text curves leave their stored box fields at 0.
Box PointsBox(const CTAVIDoc& doc)
{
    Box b;
    for (const auto& pCurve : doc.PageCurves())
    {
        for (const CPoint& pt : pCurve->Pts())
        {
            b.nMinX = std::min(b.nMinX, pt.x);
            b.nMaxX = std::max(b.nMaxX, pt.x);
            b.nMinY = std::min(b.nMinY, pt.y);
            b.nMaxY = std::max(b.nMaxY, pt.y);
        }
    }
    return b;
}

class FiguresTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_strFontEn = g_Settings.m_strFontEnPath;
        m_strFontHz = g_Settings.m_strFontHzPath;
        m_textProp = g_TextProp;
        g_Settings.m_strFontEnPath = SourceRoot() + "/resources/fon_en.bin";
        g_Settings.m_strFontHzPath = SourceRoot() + "/resources/fon_hz.bin";
    }
    void TearDown() override
    {
        g_Settings.m_strFontEnPath = m_strFontEn;
        g_Settings.m_strFontHzPath = m_strFontHz;
        g_TextProp = m_textProp;
        DocTest::TearDown();
    }

    // Strokes text at (10 mm, 20 mm) into a fresh page and returns its curves.
    std::vector<Points> TextCurves(const std::string& strText, int nSize, double dAngle = 0.0)
    {
        // Clearing first means the result holds only this text's curves.
        m_doc.PageCurves().clear();
        g_TextProp.m_strText = strText;
        g_TextProp.m_dX = 10.0;
        g_TextProp.m_dY = 20.0;
        g_TextProp.m_dAngle = dAngle;
        g_TextProp.m_nSize = nSize;
        m_doc.AddText();
        return CurvePoints(m_doc);
    }

    CTAVIDoc m_doc;

private:
    std::string m_strFontEn;
    std::string m_strFontHz;
    CTextProp m_textProp;
};

// Expected holes follow from the view mapping. Pixel (199, 450) is world (119, 100), 19 from (100,
// 100), and snaps; pixel (200, 450) is 20 away and stays at the click (120, 100). Snapping
// therefore needs a distance below 20.
TEST_F(FiguresTest, DrillSnapsToTheFirstVertexWithinTwentyPixels)
{
    // In the 1:1 test view world (x, y) is pixel (x + 80, 550 - y).
    m_doc.PageCurves().push_back(NewCurve({{100, 100}, {300, 100}}, TOOL_PEN));
    struct Case
    {
        const char* szName;
        CPoint click;
        CPoint hole;
    } const cases[] = {
        {"19 px right of a vertex", {199, 450}, {100, 100}},
        {"19 px below a vertex", {380, 469}, {300, 100}},
        {"20 px away goes to the click", {200, 450}, {120, 100}},
        {"far from everything", {500, 300}, {420, 250}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        // Dropping the previous case's hole leaves only the line to snap to.
        m_doc.PageCurves().resize(1);
        m_doc.AddDrillAt(c.click.x, c.click.y);
        ASSERT_EQ(m_doc.PageCurves().size(), 2u);
        const CCurve& hole = *m_doc.PageCurves().back();
        EXPECT_EQ(hole.m_nTool, TOOL_DRILL);
        EXPECT_THAT(hole.Pts(), ElementsAre(c.hole));
        EXPECT_EQ(hole.m_nMinX, c.hole.x);
        EXPECT_EQ(hole.m_nMaxX, c.hole.x);
        EXPECT_EQ(hole.m_nMinY, c.hole.y);
        EXPECT_EQ(hole.m_nMaxY, c.hole.y);
        EXPECT_FALSE(hole.m_bClosed);
        EXPECT_FALSE(hole.m_bOutline);
    }
}

TEST_F(FiguresTest, DrillTakesTheFirstVertexInListOrderNotTheNearest)
{
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {1000, 1000}}, TOOL_KNIFE));
    m_doc.PageCurves().push_back(NewCurve({{10, 0}, {1000, 0}}, TOOL_PEN));
    // The click is world (9, 0); the knife curve's (0, 0) comes first in the list and wins over
    // the nearer (10, 0).
    m_doc.AddDrillAt(80 + 9, 550); // 9 px from (0, 0), 1 px from (10, 0)
    EXPECT_THAT(m_doc.PageCurves().back()->Pts(), ElementsAre(CPoint(0, 0)));

    // An existing hole is a vertex too.
    m_doc.PageCurves().clear();
    m_doc.AddDrillAt(80 + 500, 550 - 500);
    // World (510, 490) is 10 units from the first hole on each axis, so the second hole snaps onto
    // (500, 500).
    m_doc.AddDrillAt(80 + 510, 550 - 490);
    ASSERT_EQ(m_doc.PageCurves().size(), 2u);
    EXPECT_THAT(m_doc.PageCurves().back()->Pts(), ElementsAre(CPoint(500, 500)));
}

// Holes go column by column: x = (startX + col·colPitch)·40 and y = colStart + k·rowPitch·40. In
// the staggered arrangement (0), odd columns start half a row pitch further in units, unrounded:
// 15 mm gives 300, so 4·40 + 300 = 460. Parallel (1) starts every column at startY·40.
TEST_F(FiguresTest, DrillArrayStaggersOddColumnsByHalfARowPitch)
{
    struct Case
    {
        const char* szName;
        int nArrangement, nStartX, nStartY, nColPitch, nRowPitch;
        int nOddColumnStartY; // units
    } const cases[] = {
        {"staggered", 0, 0, 0, 10, 10, 200},
        {"parallel", 1, 0, 0, 10, 10, 0},
        {"staggered, odd row pitch, shifted start", 0, 3, 4, 12, 15, 4 * 40 + 15 * 20},
        {"parallel, shifted start", 1, 3, 4, 12, 15, 160},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.PageCurves().clear();
        m_doc.AddDrillArray(c.nArrangement, c.nStartX, c.nStartY, 5, 5, c.nColPitch, c.nRowPitch);
        Points expected;
        for (int col = 0; col < 5; ++col)
        {
            const int nColStart = col % 2 == 1 ? c.nOddColumnStartY : c.nStartY * 40;
            for (int k = 0; k < 5; ++k)
                expected.push_back(
                    CPoint((c.nStartX + col * c.nColPitch) * 40, nColStart + k * c.nRowPitch * 40));
        }
        Points actual;
        for (const auto& pCurve : m_doc.PageCurves())
        {
            EXPECT_EQ(pCurve->m_nTool, TOOL_DRILL);
            ASSERT_EQ(pCurve->Pts().size(), 1u);
            actual.push_back(pCurve->Pts().front());
        }
        EXPECT_THAT(actual, ElementsAreArray(expected));
    }
}

// A zero or negative count in either direction adds no holes and shows no message, not even the
// range one.
TEST_F(FiguresTest, EmptyDrillArrayAddsNothingWithoutAMessage)
{
    m_doc.AddDrillArray(0, 0, 0, 0, 50, 16, 16);
    m_doc.AddDrillArray(0, 0, 0, -3, 50, 16, 16);
    m_doc.AddDrillArray(1, 0, 0, 50, 0, 16, 16);
    EXPECT_THAT(m_doc.PageCurves(), IsEmpty());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// Coordinates beyond the int range used to wrap silently and huge counts to exhaust memory.
TEST_F(FiguresTest, OversizedFiguresAreRefusedWithAMessage)
{
    struct Case
    {
        const char* szName;
        void (*pfnAdd)(CTAVIDoc&);
    } const cases[] = {
        {"array start beyond the range",
         [](CTAVIDoc& d) { d.AddDrillArray(1, INT_MAX / 40 + 1, 0, 5, 5, 10, 10); }},
        {"array columns reach beyond the range",
         [](CTAVIDoc& d) { d.AddDrillArray(1, 0, 0, 200, 5, INT_MAX / 100, 10); }},
        {"staggered half pitch beyond the range",
         [](CTAVIDoc& d) { d.AddDrillArray(0, 0, INT_MAX / 40 - 10, 5, 1, 10, 200); }},
        {"array of 10^10 holes",
         [](CTAVIDoc& d) { d.AddDrillArray(0, 0, 0, 100000, 100000, 10, 10); }},
        {"serpentine of a billion strokes", [](CTAVIDoc& d) { d.AddSerpentineV(INT_MAX, 900, 1); }},
        {"serpentine length beyond the range",
         [](CTAVIDoc& d) { d.AddSerpentineV(1200, INT_MAX / 40 + 1, 8); }},
        {"horizontal serpentine length beyond the range",
         [](CTAVIDoc& d) { d.AddSerpentineH(INT_MIN, 900, 8); }},
        {"serpentine pitch beyond the range",
         [](CTAVIDoc& d) { d.AddSerpentineH(1200, INT_MAX, INT_MAX / 2); }},
    };
    // Each case either pushes a coordinate past INT_MAX once multiplied by 40, or asks for an
    // enormous count such as 100000 × 100000 holes. Nothing is added and exactly one range message
    // appears.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_messages.Clear();
        c.pfnAdd(m_doc);
        EXPECT_THAT(m_doc.PageCurves(), IsEmpty());
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kOutOfRange));
    }
}

TEST_F(FiguresTest, DrillArrayAtTheEdgeOfTheRangeIsAccepted)
{
    const int nTop = INT_MAX / 40;
    // nTop = INT_MAX / 40, so the last column is nTop - 40 + 4·10 = nTop and the last row nTop - 4
    // + 4·1 = nTop. nTop·40 still fits in an int, so the array is accepted.
    m_doc.AddDrillArray(1, nTop - 40, nTop - 4, 5, 5, 10, 1);
    ASSERT_EQ(m_doc.PageCurves().size(), 25u);
    EXPECT_THAT(m_doc.PageCurves().back()->Pts(), ElementsAre(CPoint(nTop * 40, nTop * 40)));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// 8000 units is 200 mm; each square is five points returning to the origin, with its box set.
TEST_F(FiguresTest, TestFiguresAreTheTwoHundredMillimetreSquare)
{
    const Points square = {{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}, {0, 0}};
    m_doc.AddKnifePenTest();
    ASSERT_EQ(m_doc.PageCurves().size(), 2u);
    EXPECT_EQ(m_doc.PageCurves()[0]->m_nTool, TOOL_PEN);
    EXPECT_EQ(m_doc.PageCurves()[1]->m_nTool, TOOL_KNIFE);
    for (const auto& pCurve : m_doc.PageCurves())
    {
        EXPECT_EQ(pCurve->Pts(), square);
        EXPECT_EQ(pCurve->m_nMaxX, 8000);
        EXPECT_EQ(pCurve->m_nMaxY, 8000);
    }

    m_doc.PageCurves().clear();
    // The mill-pen test puts drill holes at the four corners, in corner order, then the pen
    // square.
    m_doc.AddMillPenTest();
    ASSERT_EQ(m_doc.PageCurves().size(), 5u);
    const Points corners = {{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}};
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const CCurve& hole = *m_doc.PageCurves()[i];
        EXPECT_EQ(hole.m_nTool, TOOL_DRILL);
        EXPECT_THAT(hole.Pts(), ElementsAre(corners[i]));
        EXPECT_EQ(hole.m_nMinX, corners[i].x);
        EXPECT_EQ(hole.m_nMaxY, corners[i].y);
    }
    EXPECT_EQ(m_doc.PageCurves()[4]->m_nTool, TOOL_PEN);
    EXPECT_EQ(m_doc.PageCurves()[4]->Pts(), square);
    EXPECT_EQ(m_doc.PageCurves()[4]->m_nMaxX, 8000);
}

// Pitch 8 mm is 320 units and stroke length 900 mm is 36000. The vertical path has 1200 mm / 8 mm
// = 150 stroke positions of two points each, so 300 points ending at x = 149·320. The horizontal
// one fits 36000 / 320 = 112.5, so 112 positions and 224 points.
TEST_F(FiguresTest, SerpentineCoversWholeDoubleStrokes)
{
    m_doc.AddSerpentineV(1200, 900, 8);
    m_doc.AddSerpentineH(1200, 900, 8);
    ASSERT_EQ(m_doc.PageCurves().size(), 2u);

    const CCurve& v = *m_doc.PageCurves()[0];
    EXPECT_EQ(v.m_nTool, TOOL_MILL3);
    ASSERT_EQ(v.Pts().size(), 300u);
    EXPECT_THAT(Points(v.Pts().begin(), v.Pts().begin() + 5),
                ElementsAre(CPoint(0, 0), CPoint(0, 36000), CPoint(320, 36000), CPoint(320, 0),
                            CPoint(640, 0)));
    EXPECT_EQ(v.Pts().back(), CPoint(149 * 320, 0));

    const CCurve& h = *m_doc.PageCurves()[1];
    EXPECT_EQ(h.m_nTool, TOOL_MILL3);
    ASSERT_EQ(h.Pts().size(), 224u);
    EXPECT_THAT(Points(h.Pts().begin(), h.Pts().begin() + 5),
                ElementsAre(CPoint(0, 0), CPoint(48000, 0), CPoint(48000, 320), CPoint(0, 320),
                            CPoint(0, 640)));
    EXPECT_EQ(h.Pts().back(), CPoint(0, 111 * 320));
}

// A pitch of zero or below, a span of 15 mm holding only one 8 mm position (600 / 320 → 1), or a
// zero stroke length adds nothing and shows no message.
TEST_F(FiguresTest, SerpentineWithoutARoomForOneDoubleStrokeAddsNothing)
{
    m_doc.AddSerpentineV(1200, 900, 0);
    m_doc.AddSerpentineH(1200, 900, -8);
    m_doc.AddSerpentineV(15, 900, 8);
    m_doc.AddSerpentineH(1200, 15, 8);
    m_doc.AddSerpentineV(1200, 0, 8);
    EXPECT_THAT(m_doc.PageCurves(), IsEmpty());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(FiguresTest, TextHpglFollowsTheLabelLayout)
{
    // PU carries millimetres ×40 with six decimals; DI is (cos, sin)·10 with three: 0° gives 10,0
    // and 90° gives 0,10, and -1.5 mm becomes -60.
    EXPECT_EQ(CTAVIDoc::MakeTextHpgl(10, 20, 0, "AB"),
              "IN;PU400.000000,800.000000;DI10.000,0.000;LBAB");
    EXPECT_EQ(CTAVIDoc::MakeTextHpgl(-1.5, 0.0125, 90, "x"),
              "IN;PU-60.000000,0.500000;DI0.000,10.000;LBx");
    // A decimal comma would split every number in two.
    const std::string strOld = std::setlocale(LC_NUMERIC, nullptr);
    // Under a decimal-comma locale the output must keep points; the old locale is restored only if
    // a switch succeeded, and the check is skipped if neither name exists.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE"))
    {
        EXPECT_EQ(CTAVIDoc::MakeTextHpgl(10, 20, 0, "AB"),
                  "IN;PU400.000000,800.000000;DI10.000,0.000;LBAB");
        std::setlocale(LC_NUMERIC, strOld.c_str());
    }
}

// A label terminator in typed text used to end the label and run the rest as plotter
// commands.
TEST_F(FiguresTest, ControlBytesInTextNeverReachTheHpgl)
{
    // The explicit length keeps the embedded NUL in the input. The control bytes 0x03, ESC,
    // newline, DEL and NUL are dropped while the printable rest stays in the label.
    EXPECT_EQ(CTAVIDoc::MakeTextHpgl(0, 0, 0, std::string("A\x03PD0,0,9;\x1b.\n\x7f\0B", 16)),
              "IN;PU0.000000,0.000000;DI10.000,0.000;LBAPD0,0,9;.B");
    // Text with the terminator strokes exactly like text without it, so what follows is drawn as
    // characters rather than executed.
    const auto withTerminator = TextCurves("A\x03PU;PD0,0,40000,0;", 0);
    const auto plain = TextCurves("APU;PD0,0,40000,0;", 0);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(withTerminator, plain);
}

TEST_F(FiguresTest, TextIsStrokedWithOurFontsAtTheStartPoint)
{
    // "AB" at 10 mm, 20 mm starts at (400, 800); every curve is a pen stroke of at least two
    // points, and the points stay within a small box right of and above the start.
    const auto curves = TextCurves("AB", 0);
    ASSERT_GE(curves.size(), 2u);
    for (const auto& pCurve : m_doc.PageCurves())
    {
        EXPECT_EQ(pCurve->m_nTool, TOOL_PEN);
        EXPECT_GE(pCurve->Pts().size(), 2u);
        // Boxes are left to the caller.
        EXPECT_EQ(pCurve->m_nMaxX, 0);
    }
    const Box b = PointsBox(m_doc);
    EXPECT_GE(b.nMinX, 400);
    EXPECT_GE(b.nMinY, 800 - 50);
    EXPECT_LT(b.nMaxX, 400 + 600);
    EXPECT_LT(b.nMaxY, 800 + 400);

    // A hanzi comes from the second font.
    EXPECT_FALSE(TextCurves("\xD6\xD0", 0).empty()); // 中 in GB2312
}

// Size 4 gives about five times the extent of size 0, measured from the start point, within 20
// units.
TEST_F(FiguresTest, TextSizeScalesAboutTheStartPoint)
{
    TextCurves("AB", 0);
    const Box b0 = PointsBox(m_doc);
    TextCurves("AB", 4);
    const Box b4 = PointsBox(m_doc);
    // Scaling spreads joined pen-up moves apart, so a stroke end may move by the join distance.
    EXPECT_NEAR(b4.nMinX - 400, 5 * (b0.nMinX - 400), 20);
    EXPECT_NEAR(b4.nMaxX - 400, 5 * (b0.nMaxX - 400), 20);
    EXPECT_NEAR(b4.nMinY - 800, 5 * (b0.nMinY - 800), 20);
    EXPECT_NEAR(b4.nMaxY - 800, 5 * (b0.nMaxY - 800), 20);

    // Turned by 90 degrees the text runs up from the start point.
    TextCurves("AB", 0, 90.0);
    const Box b90 = PointsBox(m_doc);
    EXPECT_LE(b90.nMaxX, 400 + 50);
    EXPECT_GE(b90.nMinY, 800 - 50);
    EXPECT_GT(b90.nMaxY - b90.nMinY, b90.nMaxX - b90.nMinX);
}

// Moves within a short distance of the curve's last point replace that point; a move 6.0 away
// starts a new curve. Loose trailing coordinates are ignored.
TEST_F(FiguresTest, HpglTextJoinsShortMovesAndScalesWithTruncation)
{
    CHpglFile file;
    auto add = [&](UINT nType, std::vector<int> params)
    { file.m_arrInstructions.Append(nType, params); };
    add(HI_PEN, {1});
    add(HI_MOVE, {0, 0});
    add(HI_POINTS, {10, 0, 10, 10});
    add(HI_MOVE, {10, 12});      // 4.0 away after scaling: continues, replacing (10, 10)
    add(HI_POINTS, {20, 12, 7}); // the odd value is ignored
    add(HI_MOVE, {20, 15});      // 6.0 away: a new curve
    add(HI_POINTS, {-3, 15});
    add(HI_MOVE, {5}); // too short: ignored
    // Line type and page instructions do not end the curve: the final move still lands on the
    // second curve's last point.
    add(HI_LINETYPE, {1});
    add(HI_PAGE, {});
    add(HI_MOVE, {-3, 15}); // onto the last point: replaces it
    m_doc.AddHpglText(&file, 10.0, 0.0, 1);
    // Scaled by 2 about (10, 0): x' = trunc(2x - 10), y' = 2y.
    EXPECT_THAT(CurvePoints(m_doc), ElementsAre(Points{{-10, 0}, {10, 0}, {10, 24}, {30, 24}},
                                                Points{{30, 30}, {-16, 30}}));

    // Negative results truncate toward zero, not down.
    m_doc.PageCurves().clear();
    file.ClearInstructions();
    // Points without a preceding move start a curve. About (10.5, 0.25): 2·3 - 10.5 = -4.5
    // truncates to -4, and 2·1 - 0.25 = 1.75 to 1.
    add(HI_POINTS, {3, 0, 4, 1});
    m_doc.AddHpglText(&file, 10.5, 0.25, 1);
    EXPECT_THAT(CurvePoints(m_doc), ElementsAre(Points{{-4, 0}, {-2, 1}}));
}

// A start of 1e8 mm exceeds the int range after ×40. A NaN start, an infinite angle or a size of
// INT_MAX - 1 is refused the same way: no curves and one range message.
TEST_F(FiguresTest, TextOutsideTheCoordinateRangeIsRefused)
{
    struct Case
    {
        const char* szName;
        double dX, dY, dAngle;
        int nSize;
    } const cases[] = {
        {"start beyond the range", 1e8, 0, 0, 0},
        {"start not a number", 0, std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {"angle infinite", 0, 0, std::numeric_limits<double>::infinity(), 0},
        {"scaled beyond the range", 0, 0, 0, INT_MAX - 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_messages.Clear();
        m_doc.PageCurves().clear();
        g_TextProp.m_strText = "AB";
        g_TextProp.m_dX = c.dX;
        g_TextProp.m_dY = c.dY;
        g_TextProp.m_dAngle = c.dAngle;
        g_TextProp.m_nSize = c.nSize;
        m_doc.AddText();
        EXPECT_THAT(m_doc.PageCurves(), IsEmpty());
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kOutOfRange));
    }
}
} // namespace
