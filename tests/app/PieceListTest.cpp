// The piece-list strip above the drawing view: its cells as painted, clicks that place a
// piece on the page (also after scrolling), its menu that empties the list, and its repaint
// when the document changes.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>

#include "app/commands/CommandIds.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/view/PieceListView.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/app/ViewTestUtil.h"

namespace
{
// Counts the paint events a widget receives.
class CPaintCounter : public QObject
{
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

class PieceListTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
        m_pStrip = qobject_cast<CPieceListView*>(Frame().ListView());
        ASSERT_NE(m_pStrip, nullptr);
    }

    // n unplaced pieces, one square each, apart from each other.
    std::vector<const CPiece*> AddListPieces(int n)
    {
        std::vector<const CPiece*> a;
        for (int i = 0; i < n; ++i)
        {
            auto pPiece = std::make_unique<CPiece>();
            pPiece->m_arrCurves.push_back(MakeCurve(SquarePts(i * 5000, 0, 4000)));
            pPiece->RecalcBoundingBox();
            a.push_back(pPiece.get());
            Doc().m_arrListPieces.push_back(std::move(pPiece));
        }
        m_pStrip->Refresh();
        return a;
    }

    void ClickStrip(int x)
    {
        QTest::mouseClick(m_pStrip->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 40));
    }

    CPieceListView* m_pStrip = nullptr;
};

TEST_F(PieceListTest, TheCellUnderAClickCountsFromTheStripsStart)
{
    QScrollBar* pBar = m_pStrip->horizontalScrollBar();
    // The strip is 3000 pixels long: the cells from 43 on can never be scrolled into view.
    EXPECT_EQ(pBar->maximum() + m_pStrip->viewport()->width(), CPieceListView::kScrollWidth);
    struct SCase
    {
        int nScroll;
        int x;
        int nCell;
    } cases[] = {{0, 69, 0},    {0, 70, 1},    {700, 5, 10},
                 {700, 69, 10}, {700, 70, 11}, {1400, 139, 21}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nScroll << " + " << c.x);
        Doc().m_arrListPieces.clear();
        Doc().PagePieces().clear();
        const std::vector<const CPiece*> pieces = AddListPieces(45);
        pBar->setValue(c.nScroll);
        ASSERT_EQ(pBar->value(), c.nScroll);
        ClickStrip(c.x);
        ASSERT_EQ(Doc().PagePieces().size(), 1u);
        EXPECT_EQ(Doc().PagePieces()[0].get(), pieces[static_cast<std::size_t>(c.nCell)]);
        EXPECT_EQ(Doc().m_arrListPieces.size(), 44u);
    }
}

TEST_F(PieceListTest, AClickPlacesThePieceWhereItIsInPieceSelection)
{
    // A contour on the page becomes a piece through the piece-selection command.
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 20000, 4000)));
    const std::vector<const CPiece*> pieces = AddListPieces(3);
    const std::size_t nUndo = g_arrUndo.size();
    ClickStrip(75);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_PIECE));
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    EXPECT_EQ(Doc().PagePieces()[1].get(), pieces[1]);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nMinX, 5000);
    ASSERT_EQ(Doc().m_arrListPieces.size(), 2u);
    EXPECT_EQ(Doc().m_arrListPieces[1].get(), pieces[2]);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
}

TEST_F(PieceListTest, AClickPastTheLastThumbnailStillSwitchesToPieceSelection)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 20000, 4000)));
    AddListPieces(3);
    Run(ID_SEL_CURVE);
    const std::size_t nUndo = g_arrUndo.size();
    ClickStrip(3 * CPieceListView::kCellWidth + 1);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    // Through the frame's command: the page's pieces are built and the buttons follow.
    EXPECT_EQ(Doc().PagePieces().size(), 1u);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_PIECE));
    EXPECT_EQ(Doc().m_arrListPieces.size(), 3u);
    EXPECT_EQ(g_arrUndo.size(), nUndo);
}

TEST_F(PieceListTest, ThumbnailsShowInTheirCellsAndFollowTheList)
{
    AddListPieces(4);
    const QImage strip = m_pStrip->Render();
    // Cell 3's frame runs from x 212 to 278; the strip is black between the cells.
    EXPECT_NE(strip.pixel(212, 30) & 0xFFFFFF, 0u);
    EXPECT_NE(strip.pixel(2, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(strip.pixel(69, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(strip.pixel(282, 30) & 0xFFFFFF, 0u);

    ClickStrip(10);
    EXPECT_EQ(m_pStrip->Render().pixel(212, 30) & 0xFFFFFF, 0u);
}

TEST_F(PieceListTest, TheStripIsPaintedAgainAfterUndo)
{
    AddListPieces(2);
    Doc().SaveUndoSnapshot();
    ClickStrip(10);
    ASSERT_EQ(Doc().m_arrListPieces.size(), 1u);
    CPaintCounter counter;
    m_pStrip->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.m_nPaints = 0;
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_TRUE(PumpUntil([&] { return counter.m_nPaints > 0; }));
    EXPECT_EQ(Doc().m_arrListPieces.size(), 2u);
    EXPECT_NE(m_pStrip->Render().pixel(72, 30) & 0xFFFFFF, 0u);
    m_pStrip->viewport()->removeEventFilter(&counter);
}

TEST_F(PieceListTest, TheRightButtonMenuEmptiesTheList)
{
    AddListPieces(3);
    QTest::mousePress(m_pStrip->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    QMenu* pMenu = nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (auto* p = qobject_cast<QMenu*>(pWidget); p && p->isVisible())
            pMenu = p;
    }
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->actions().size(), 1);
    QAction* pClear = pMenu->actions().front();
    EXPECT_EQ(pClear->property("tavi_command").toInt(), ID_CLEAR_LIST);
    EXPECT_TRUE(pClear->isEnabled());
    const std::size_t nUndo = g_arrUndo.size();
    pClear->trigger();
    pMenu->close();
    // The button comes up again, or the later tests' pointer moves would be drags.
    QTest::mouseRelease(m_pStrip->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_TRUE(Doc().m_arrListPieces.empty());
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    // An empty list is emptied with an undo step too.
    ASSERT_TRUE(Run(ID_CLEAR_LIST));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
}
} // namespace
