// CTAVIView is the drawing view: it keeps the view transform fitted, zoomed and panned,
// paints the table, grid, rulers, pieces, curves and job path of the current page into a
// cached scene, and hands the mouse and keys to the tool of the document's edit mode, whose
// rubber bands and previews it shows over the scene without painting the scene again.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "app/tools/ToolContext.h"
#include "document/CurveNetwork.h"
#include "platform/Types.h"

class CCurve;
class CDC;
class CPageHits;
class CPiece;
class CTAVIDoc;
class CViewTools;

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

    void SetDocument(CTAVIDoc* pDoc);
    CTAVIDoc* GetDocument() const { return m_pDoc; }

    // The tools of the edit modes, and the state the frame's commands reach in them.
    CViewTools& Tools() { return *m_pTools; }
    CPageHits* Hits() { return m_pHits.get(); }
    // The line and polyline commands drop a pending first point.
    void ClearFirstPoint();
    // The piece-order command starts the order from the first place.
    void RestartPieceOrder();
    // The dialogs the drawing tools ask through; null puts the program's dialogs back.
    void SetPrompts(IToolPrompts* pPrompts);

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

    // The page or the view transform changed: the scene is painted again and shown, with
    // what the current tool shows over it.
    void Redraw();
    // The same after a change of selection only: the hit boxes of the curves stay.
    void RedrawSelection();
    void DrawBackground(CDC* pDC);
    void DrawContents(CDC* pDC);
    void DrawJobPath(CDC* pDC);
    // The current simulation step, drawn over what is shown.
    void DrawMarkerLine();

    // What the current tool shows over the scene, drawn over the cached scene alone.
    void SetOverlay(COverlay overlay);
    const COverlay& Overlay() const { return m_overlay; }

    // What the window shows: the scene with the overlay over it.
    const QImage& BackBuffer();
    // The scene as last painted, without the overlay.
    const QImage& SceneBuffer();
    // How often the scene was painted so far.
    int SceneRenders() const { return m_nSceneRenders; }

    // Mouse and key messages, by the names of their handlers; points are client pixels.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void MouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonRelease(CPoint point);
    // pt in client pixels here (the message's screen point converted by the caller).
    void OnMouseWheel(UINT nFlags, int zDelta, CPoint pt);
    void OnKeyUp(UINT nChar, UINT nFlags);
    // The arrow keys' pan: the pan offsets move by (dx, dy) pixels.
    void ScrollBy(int dx, int dy);

    BOOL m_bRButtonDown = FALSE;
    CPoint m_ptRPress;
    // The last mouse position of the right-button pan.
    CPoint m_ptLast;
    // The curve-network operations with their work lists.
    CCurveNetwork& Network() { return m_network; }

signals:
    // The scene was painted again (the page may have changed).
    void SceneRedrawn();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;

private:
    class CContext;

    // Paints the scene into the cached layer without showing it.
    void RenderScene();
    // Draws the overlay over the cached scene and has the changed pixels shown.
    void ComposeOverlay(bool bWhole);
    // Paints the scene again if a piece moved between the scene and the overlay since.
    void EnsureScene();
    // Overlay shapes of pieces the page no longer holds are dropped.
    void PruneOverlay();
    // The pixels an overlay shape can touch.
    QRegion OverlayRegion(const COverlayShape& shape) const;
    void DrawOverlayShape(CDC& dc, const COverlayShape& shape);
    // Whether a curve drawn from its screen copies could touch the window.
    bool MayShow(const CCurve& curve) const;
    bool MayShow(const CPiece& piece) const;
    bool IsShownInOverlay(const CPiece* pPiece) const;
    void UpdateDocScreenPts();
    void AfterViewMoved();

    CTAVIDoc* m_pDoc = nullptr;
    std::unique_ptr<CContext> m_pContext;
    std::unique_ptr<CViewTools> m_pTools;
    std::unique_ptr<CPageHits> m_pHits;
    std::unique_ptr<IToolPrompts> m_pDialogPrompts;
    IToolPrompts* m_pPrompts = nullptr;
    CCurveNetwork m_network;
    // Counts the context menus opened, so that a closing one leaves a newer one alone.
    int m_nMenuSerial = 0;

    QImage m_imgScene;
    QImage m_imgBack;
    bool m_bComposed = false;   // m_imgBack holds the scene with the overlay
    bool m_bSceneStale = false; // a piece moved between the scene and the overlay
    COverlay m_overlay;
    QRegion m_rgnOverlay;  // pixels of m_imgBack the overlay changed
    int m_nWheelDelta = 0; // wheel movement not yet turned into a zoom step
    int m_nSceneRenders = 0;
};
