// CTAVIView is the drawing view: it keeps the view transform fitted, zoomed and panned,
// and paints the table, grid, rulers, pieces, curves and job path of the current page into
// one back buffer that it shows whole.
#pragma once

#include <vector>

#include <QImage>
#include <QWidget>

#include "platform/Types.h"

class CCurve;
class CDC;
class CPiece;
class CTAVIDoc;

// Re-entry guards of the mouse handlers.
extern BOOL g_bInDblClk;
extern BOOL g_bInLButtonDown;
extern BOOL g_bInMouseMove;

class CTAVIView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMaxScale = 4.0;
    static constexpr double kMinScale = 0.0025;

    explicit CTAVIView(QWidget* pParent = nullptr);
    ~CTAVIView() override;

    void SetDocument(CTAVIDoc* pDoc) { m_pDoc = pDoc; }
    CTAVIDoc* GetDocument() const { return m_pDoc; }

    // Fits the whole table into the window and resets the pan. A window too small for a
    // table, or a table without size, keeps the last valid scale.
    void FitTable();
    void ZoomAll();
    // Zoom by 1.25 or 0.8 about a client pixel, within the scale limits.
    void ZoomIn(int x, int y);
    void ZoomOut(int x, int y);
    // Moves the pan by the mouse movement since m_ptLast.
    void PanBy(int x, int y);
    // The window changed size: refit; the window system repaints.
    void OnSize();

    // Paints the whole scene into the back buffer and shows it.
    void Redraw();
    void DrawBackground(CDC* pDC);
    void DrawContents(CDC* pDC);
    void DrawJobPath(CDC* pDC);
    // The current simulation step, drawn over what is shown.
    void DrawMarkerLine();

    // The scene as last painted.
    const QImage& BackBuffer() const { return m_imgBack; }

    BOOL m_bLButtonDown = FALSE;
    BOOL m_bRButtonDown = FALSE;
    BOOL m_bIgnoreLButtonUp = FALSE;
    BOOL m_bLineMenuOpen = FALSE;
    int m_bFirstPoint = 0;
    CPoint m_ptPress;
    CPoint m_ptRPress;
    CPoint m_ptLast;
    CPoint m_ptFirstScr;
    CPoint m_ptFirst;
    CPoint m_ptSecond;
    CPoint m_ptGrab;
    CPiece* m_pPieceBackup = nullptr;
    CCurve* m_pScratchCurve = nullptr;
    int m_nNextOrder = 0;
    // Work lists of the curve-network operations, which own what they put there.
    std::vector<CCurve*> m_arrSrcCurves;
    std::vector<CCurve*> m_arrCrossCurves;
    std::vector<CCurve*> m_arrMarkedCurves;
    std::vector<CCurve*> m_arrSplitCurves;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Paints the scene into the back buffer without showing it.
    void RenderScene();
    // Whether a curve drawn from its screen copies could touch the window.
    bool MayShow(const CCurve& curve) const;
    bool MayShow(const CPiece& piece) const;
    void UpdateDocScreenPts();

    CTAVIDoc* m_pDoc = nullptr;
    QImage m_imgBack;
};
