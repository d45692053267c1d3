// The drawing tools with the program's own dialogs, filled as a user fills them: the
// reference point, the line, rectangle and ellipse sizes, the text and the measured segment.
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/CommandIds.h"
#include "app/dialogs/DlgSegInfo.h"
#include "app/tools/ViewTools.h"
#include "geometry/GeomUtil.h"
#include "geometry/TextProp.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/app/ViewTestUtil.h"

using ::testing::ElementsAre;

namespace
{
class DrawingToolDialogsTest : public FrameTest
{
protected:
    // Fixes the scale at 0.05 with no scroll, so S and W map world and screen points the same way
    // in every test. UpdateScreenPts has to run after the scale changes, or the view would keep
    // screen points from the old scale.
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
        m_pView = Frame().MainView();
        // g_TextProp is global, and the text tool writes the typed text into it, so a copy is kept
        // for TearDown to put back.
        m_textProp = g_TextProp;
        g_Settings.m_dScale = 0.05;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        Doc().UpdateScreenPts();
        m_pView->Redraw();
    }
    void TearDown() override
    {
        g_TextProp = m_textProp;
        FrameTest::TearDown();
    }

    void Click(const QPoint& pt) { QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, pt); }
    // S turns world units into a pixel point on the view, and W turns a pixel point back. A round
    // trip need not land on the same world point, so expectations taken from a click go through W.
    static QPoint S(int x, int y) { return Q(WorldToScreen(x, y)); }
    static CPoint W(const QPoint& pt) { return ScreenToWorld(pt.x(), pt.y()); }

    CTAVIView* m_pView = nullptr;
    CTextProp m_textProp;
};

TEST_F(DrawingToolDialogsTest, LineByLengthAndAngleFromAReferencePoint)
{
    // A horizontal segment from (1000,1000) to (9000,1000) that the reference-point dialog
    // measures from.
    Doc().PageCurves().push_back(MakeCurve({{1000, 1000}, {9000, 1000}}, TOOL_MILL3));
    ASSERT_TRUE(Run(ID_DRAW_LINE));
    std::vector<std::string> shown;
    m_pDialogs->m_fnModal = ScriptDialog(
        [&](CBoundDialog& dlg)
        {
            if (dlg.objectName() == "DlgRefPos")
            {
                // 25 mm from the segment's start.
                ::Click(dlg, 1123);
                TypeInto(dlg, 1127, "25");
                return true;
            }
            // The four fields are read before any typing, so shown holds what the line dialog
            // opened with.
            for (const int nId : {1177, 1178, 1179, 1180})
                shown.push_back(TextOf(dlg, nId));
            ::Click(dlg, 1123);
            TypeInto(dlg, 1179, "10");
            TypeInto(dlg, 1180, "90");
            return true;
        });
    // The reference dialog turns this click into a point on the segment: 25 mm is 25 × 40 = 1000
    // world units (the same 40 the check below divides by), so the point lands at x 1000 + 1000 =
    // 2000.
    Click(S(3000, 1000));
    EXPECT_EQ(m_pView->Tools().PointInput().m_ptFirst, CPoint(2000, 1000));
    const QPoint end = S(6000, 3000);
    Click(end);
    EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre("DlgRefPos", "DlgPropLineAdd"));
    // The dialog opened on the clicked offset, with two decimals.
    const CPoint e = W(end);
    char szX[32];
    // The expected first field is the world x of the second click minus the first point's 2000,
    // divided by 40 and printed with two decimals, as the dialog shows it.
    std::snprintf(szX, sizeof szX, "%.2f", (e.x - 2000) / 40.0);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], szX);
    ASSERT_EQ(Doc().PageCurves().size(), 2u);
    // The typed length 10 at angle 90 gives 10 × 40 = 400 units straight up, from (2000,1000) to
    // (2000,1400), in place of the clicked end.
    EXPECT_THAT(Doc().PageCurves()[1]->Pts(), ElementsAre(CPoint(2000, 1000), CPoint(2000, 1400)));
}

TEST_F(DrawingToolDialogsTest, RectangleAndEllipseSizesTyped)
{
    ASSERT_TRUE(Run(ID_DRAW_RECT));
    m_pDialogs->m_fnModal = ScriptDialog(
        [](CBoundDialog& dlg)
        {
            if (dlg.objectName() == "DlgPropRect")
            {
                TypeInto(dlg, 1175, "20");
                TypeInto(dlg, 1176, "10");
            }
            else
            {
                TypeInto(dlg, 1186, "5");
                TypeInto(dlg, 1187, "3");
            }
            return true;
        });
    const QPoint a = S(4000, 4000);
    Click(a);
    const CPoint first = m_pView->Tools().PointInput().m_ptFirst;
    Click(a + QPoint(40, -30));
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    // The typed 20 by 10 become 800 by 400 world units, so point 2 is the first point plus
    // (800,400), whatever the second click was.
    EXPECT_EQ(Doc().PageCurves()[0]->Pts()[2], CPoint(first.x + 800, first.y + 400));

    ASSERT_TRUE(Run(ID_DRAW_ELLIPSE));
    Click(S(8000, 4000));
    Click(S(9000, 5000));
    ASSERT_EQ(Doc().PageCurves().size(), 2u);
    // The ellipse takes its sizes from the typed 5 and 3; the test checks only that it became a
    // curve of 21 points.
    EXPECT_EQ(Doc().PageCurves()[1]->Pts().size(), 21u);
    EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre("DlgPropRect", "DlgPropEclipse"));
}

TEST_F(DrawingToolDialogsTest, TextOpensOnTheClickedPlaceAndDirection)
{
    // The text tool needs the font files from the source tree. The settings' own paths are saved
    // here and put back at the end of the test.
    const char* pszSource = std::getenv("TAVI_SOURCE_DIR");
    ASSERT_NE(pszSource, nullptr);
    const std::string strFontEn = g_Settings.m_strFontEnPath;
    const std::string strFontHz = g_Settings.m_strFontHzPath;
    g_Settings.m_strFontEnPath = std::string(pszSource) + "/resources/fon_en.bin";
    g_Settings.m_strFontHzPath = std::string(pszSource) + "/resources/fon_hz.bin";
    ASSERT_TRUE(Run(ID_ADD_TEXT));
    std::string strAngle;
    m_pDialogs->m_fnModal = ScriptDialog(
        [&](CBoundDialog& dlg)
        {
            strAngle = TextOf(dlg, 1183);
            TypeInto(dlg, 1184, "AB");
            return true;
        });
    const QPoint a = S(2000, 2000);
    Click(a);
    // The second click is 60 pixels straight up on screen, which the dialog shows as direction
    // 90.00.
    Click(a + QPoint(0, -60));
    EXPECT_EQ(strAngle, "90.00");
    EXPECT_EQ(g_TextProp.m_strText, "AB");
    EXPECT_FALSE(Doc().PageCurves().empty());
    g_Settings.m_strFontEnPath = strFontEn;
    g_Settings.m_strFontHzPath = strFontHz;
}

TEST_F(DrawingToolDialogsTest, MeasureShowsLengthAndAngle)
{
    // The segment runs from x 5000 back to x 1000. Its 4000 units are 4000 / 40 = 100.00 mm, and
    // the direction from its start to its end gives 180.00 degrees.
    Doc().PageCurves().push_back(MakeCurve({{5000, 1000}, {1000, 1000}}, TOOL_MILL3));
    ASSERT_TRUE(Run(ID_MEASURE));
    std::string strInfo;
    m_pDialogs->m_fnModal = ScriptDialog(
        [&](CBoundDialog& dlg)
        {
            strInfo = TextOf(dlg, 1190);
            return true;
        });
    Click(S(3000, 1000));
    EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre("DlgSegInfo"));
    EXPECT_EQ(strInfo, "线段长度=100.00毫米,线段角度=180.00度");
}
} // namespace
