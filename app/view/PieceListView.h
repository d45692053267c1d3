// CPieceListView is the strip above the drawing view that shows the pieces not yet placed on
// a page, each as a numbered thumbnail in a 70-pixel cell of a 3000-pixel strip. A click on a
// thumbnail places that piece on the current page in piece selection; the right button
// offers to empty the list.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include "platform/Types.h"

class CMainFrame;
class CTAVIView;

class CPieceListView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kCellWidth = 70;
    // The strip's scroll size: cells from index 43 on cannot be brought into view.
    static constexpr int kScrollWidth = 3000;
    static constexpr int kScrollHeight = 82;

    CPieceListView(CMainFrame& frame, QWidget* pParent);

    // The drawing view, which a placed piece is drawn in.
    void SetDrawView(CTAVIView* pDrawView) { m_pDrawView = pDrawView; }
    // Paints the strip again (the list may have changed).
    void Refresh();

    // A left-button release at a point of the strip (its own coordinates, scrolled).
    void OnLButtonUp(CPoint ptLogical);
    // Command 1410: every unplaced piece is deleted.
    void OnClearList();
    // The strip as it is painted now, from its left end.
    QImage Render() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void UpdateScrollRange();

    CMainFrame& m_frame;
    CTAVIView* m_pDrawView = nullptr;
};
