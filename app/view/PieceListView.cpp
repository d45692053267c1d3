#include "app/view/PieceListView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/commands/CommandActions.h"
#include "app/commands/CommandIds.h"
#include "app/frame/FrameEvents.h"
#include "app/frame/MainFrame.h"
#include "app/view/QtDC.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"

namespace
{
// The thumbnails are drawn in the table frame's green on black, so they show on the strip.
constexpr COLORREF kThumbColor = RGB(0, 255, 0);
constexpr COLORREF kNumberColor = RGB(255, 255, 255);
} // namespace

CPieceListView::CPieceListView(CMainFrame& frame, QWidget* pParent)
    : QAbstractScrollArea(pParent), m_frame(frame)
{
    setObjectName(QStringLiteral("PieceListStrip"));
    setFrameShape(QFrame::NoFrame);
    // The keys stay with the drawing view: a click on a thumbnail must not turn the arrow
    // keys into scrolling the strip.
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(kCellWidth / 7);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateScrollRange();
}

QSize CPieceListView::sizeHint() const
{
    return QSize(800, CMainFrame::kListStripHeight);
}

void CPieceListView::UpdateScrollRange()
{
    QScrollBar* pBar = horizontalScrollBar();
    pBar->setPageStep(viewport()->width());
    pBar->setRange(0, std::max(0, kScrollWidth - viewport()->width()));
}

void CPieceListView::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    UpdateScrollRange();
}

void CPieceListView::Refresh()
{
    viewport()->update();
}

QImage CPieceListView::Render() const
{
    QImage image(kScrollWidth, std::max(kScrollHeight, viewport()->height()), QImage::Format_RGB32);
    CQtDC dc(image);
    // Black everywhere, also where the strip has been scrolled to.
    const CBrush oldBrush = dc.SelectObject(CBrush(RGB(0, 0, 0)));
    const CPen oldPen = dc.SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc.Rectangle(0, 0, image.width(), image.height());
    dc.SelectObject(CPen(PS_SOLID, 0, kThumbColor));
    dc.SetTextColor(kNumberColor);
    dc.SetBkMode(TRANSPARENT);
    const CTAVIDoc& doc = *m_frame.GetDoc();
    const int nCount = static_cast<int>(doc.m_arrListPieces.size());
    // Cells past the strip's end cannot be seen.
    for (int i = 0; i < nCount && i * kCellWidth < kScrollWidth; ++i)
        doc.m_arrListPieces[static_cast<std::size_t>(i)]->DrawThumbnail(i, &dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return image;
}

void CPieceListView::paintEvent(QPaintEvent*)
{
    const QImage image = Render();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::black);
    painter.drawImage(-horizontalScrollBar()->value(), 0, image);
}

void CPieceListView::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::RightButton)
    {
        m_frame.Actions().TrackPopup(RMENU_LIST, pEvent->globalPosition().toPoint());
        return;
    }
    QAbstractScrollArea::mousePressEvent(pEvent);
}

void CPieceListView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
    {
        const QPoint pt = pEvent->position().toPoint();
        OnLButtonUp(CPoint(pt.x() + horizontalScrollBar()->value(), pt.y()));
    }
    QAbstractScrollArea::mouseReleaseEvent(pEvent);
}

void CPieceListView::OnLButtonUp(CPoint ptLogical)
{
    CTAVIDoc& doc = *m_frame.GetDoc();
    const int nCell = ptLogical.x / kCellWidth;
    const bool bHit = nCell >= 0 && static_cast<std::size_t>(nCell) < doc.m_arrListPieces.size();
    // Piece selection through the frame's mode command, also when no piece was hit: the page's
    // pieces are built and the buttons follow.
    SendFrameMessage(WM_SELECT_MODE, MODE_SEL_PIECE);
    if (!bHit)
        return;
    // The piece keeps its coordinates.
    doc.PlaceListPiece(nCell);
    doc.SaveUndoSnapshot();
    Refresh();
    if (m_pDrawView)
        m_pDrawView->Redraw();
}

void CPieceListView::OnClearList()
{
    CTAVIDoc& doc = *m_frame.GetDoc();
    doc.ClearListPieces();
    // Also for an empty list.
    doc.SaveUndoSnapshot();
    Refresh();
}
