// The drawing view's transform (fit, zoom, pan), its mouse and key messages handed to the
// tools, and the overlay the tools show over the cached scene.
#include "app/view/TAVIView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include "app/commands/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/tools/ViewTools.h"
#include "app/view/DialogPrompts.h"
#include "app/view/QtDC.h"
#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/BoxGrid.h"
#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"
#include "geometry/Settings.h"

BOOL g_bInDblClk = FALSE;
BOOL g_bInLButtonDown = FALSE;
BOOL g_bInMouseMove = FALSE;

namespace
{
// One notch of a mouse wheel.
constexpr int kWheelStep = 120;
// Overlay rectangles are worked out on coordinates kept this near the window.
constexpr int kNear = 1 << 20;
// Pixels of the view the fitted table leaves to what is drawn around it. Across: the left
// ruler and the frame before the table, which starts 80 pixels in, and after it the frame
// (20 pixels) and the last bottom-ruler label, which reaches past the table's far edge by
// its width less 12. Down: the page label and the frame above, the frame and the bottom
// ruler below.
constexpr int kFitRoomX = 80 + 40;
constexpr int kFitRoomY = 70 + 50;

int ClampInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

int SatAdd(int a, long long d)
{
    return ClampInt(a + d);
}

int Near(int v)
{
    return std::clamp(v, -kNear, kNear);
}

QRect BoxOf(const CPoint& a, const CPoint& b, int nMargin)
{
    return QRect(QPoint(std::min(Near(a.x), Near(b.x)), std::min(Near(a.y), Near(b.y))),
                 QPoint(std::max(Near(a.x), Near(b.x)), std::max(Near(a.y), Near(b.y))))
        .adjusted(-nMargin, -nMargin, nMargin, nMargin);
}

// The screen box of unit points, with a margin in pixels.
QRect ScreenBoxOf(const SGridBox& box, int nMargin)
{
    if (box.IsEmpty())
        return QRect();
    const CPoint a = WorldToScreen(ClampInt(box.nMinX), ClampInt(box.nMaxY));
    const CPoint b = WorldToScreen(ClampInt(box.nMaxX), ClampInt(box.nMinY));
    return BoxOf(a, b, nMargin);
}

SGridBox Union(const SGridBox& a, const SGridBox& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.nMinX, b.nMinX), std::min(a.nMinY, b.nMinY), std::max(a.nMaxX, b.nMaxX),
            std::max(a.nMaxY, b.nMaxY)};
}

SGridBox CurveBox(const CCurve& curve)
{
    return curve.Pts().empty() ? SGridBox{1, 1, 0, 0} : BoxOfPoints(curve.Pts());
}

// A compensated path lies one cutter radius outside its curve; markers reach a few pixels.
int CurveMargin()
{
    const double dRadius = g_Settings.m_nDirllerDimension * 0.2 * g_Settings.m_dScale;
    return 8 + (std::isfinite(dRadius) ? static_cast<int>(std::min(std::fabs(dRadius), 1e6)) : 0);
}

// Copies the pixels of rc (within both images) from one image to the other.
void CopyPixels(const QImage& from, QImage& to, const QRect& rc)
{
    const QRect r = rc.intersected(from.rect()).intersected(to.rect());
    if (r.isEmpty())
        return;
    const std::size_t nBytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to.scanLine(y) + r.left() * 4, from.constScanLine(y) + r.left() * 4, nBytes);
}

UINT FlagsOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    UINT nFlags = 0;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    return nFlags;
}

CPoint PointOf(const QPointF& pt)
{
    return CPoint(TruncToInt(std::floor(pt.x())), TruncToInt(std::floor(pt.y())));
}

// Clears a re-entry guard however the handler ends.
class CGuard
{
public:
    explicit CGuard(BOOL& bFlag) : m_bFlag(bFlag) { m_bFlag = TRUE; }
    ~CGuard() { m_bFlag = FALSE; }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    BOOL& m_bFlag;
};
} // namespace

// The program as the tools see it.
class CTAVIView::CContext : public IToolContext
{
public:
    explicit CContext(CTAVIView& view) : m_view(view) {}

    CTAVIDoc& Doc() override { return *m_view.m_pDoc; }
    CPageHits& Hits() override { return *m_view.m_pHits; }
    IToolPrompts& Prompts() override { return *m_view.m_pPrompts; }
    void SetOverlay(COverlay overlay) override { m_view.SetOverlay(std::move(overlay)); }
    void Redraw() override { m_view.Redraw(); }
    void RedrawSelection() override { m_view.RedrawSelection(); }
    void ScrollBy(int dx, int dy) override { m_view.ScrollBy(dx, dy); }
    void TrackPopup(int nMenuId, const CPoint& ptClient) override
    {
        if (!g_pMainFrame)
            return;
        QMenu* pMenu = g_pMainFrame->Actions().TrackPopup(
            nMenuId, m_view.mapToGlobal(QPoint(ptClient.x, ptClient.y)), &m_view);
        const int nSerial = ++m_view.m_nMenuSerial;
        if (!pMenu)
            return;
        // A menu closes before the command chosen in it runs: the right-press point is
        // given up once that command has had it.
        CTAVIView* pView = &m_view;
        QObject::connect(pMenu, &QMenu::aboutToHide, pView,
                         [pView, nSerial]
                         {
                             QTimer::singleShot(0, pView,
                                                [pView, nSerial]
                                                {
                                                    if (nSerial == pView->m_nMenuSerial)
                                                        pView->Tools().ForgetLineMenuPoint();
                                                });
                         });
    }
    void RunCommand(int nId) override
    {
        if (g_pMainFrame)
            g_pMainFrame->Router().Execute(nId);
    }

private:
    CTAVIView& m_view;
};

CTAVIView::CTAVIView(QWidget* pParent)
    : QWidget(pParent), m_pContext(std::make_unique<CContext>(*this)),
      m_pTools(std::make_unique<CViewTools>(*m_pContext)),
      m_pDialogPrompts(std::make_unique<CDialogPrompts>()), m_pPrompts(m_pDialogPrompts.get())
{
    // Every pixel comes from the back buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The tools follow the mouse also without a button down, and take the keys.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The right button pans and opens the tools' own menus.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CTAVIView::~CTAVIView() = default;

void CTAVIView::SetDocument(CTAVIDoc* pDoc)
{
    m_pDoc = pDoc;
    m_pHits = pDoc ? std::make_unique<CPageHits>(*pDoc) : nullptr;
}

void CTAVIView::ClearFirstPoint()
{
    m_pTools->ClearFirstPoint();
}

void CTAVIView::RestartPieceOrder()
{
    m_pTools->RestartPieceOrder();
}

void CTAVIView::SetPrompts(IToolPrompts* pPrompts)
{
    m_pPrompts = pPrompts ? pPrompts : m_pDialogPrompts.get();
}

void CTAVIView::UpdateDocScreenPts()
{
    if (m_pDoc)
        m_pDoc->UpdateScreenPts();
}

void CTAVIView::AfterViewMoved()
{
    if (m_pDoc)
        m_pTools->OnViewMoved();
}

void CTAVIView::FitTable()
{
    CSettings& s = g_Settings;
    const int W = width();
    const int H = height();
    s.m_nClientW = W;
    s.m_nClientH = H;
    s.m_nScrollX = 0;
    s.m_nScrollY = 0;
    const double sx = static_cast<double>(W - kFitRoomX) /
                      static_cast<double>(static_cast<long long>(s.m_nDispSizeX) * 40);
    const double sy = static_cast<double>(H - kFitRoomY) /
                      static_cast<double>(static_cast<long long>(s.m_nDispSizeY) * 40);
    const double dScale = sx < sy ? sx : sy;
    // A window smaller than the margins or a table without size has no scale of its own;
    // the view then keeps the last one that was.
    if (s.m_nDispSizeX > 0 && s.m_nDispSizeY > 0 && std::isfinite(dScale) && dScale > 0)
        s.m_dScale = dScale;
    else if (!(std::isfinite(s.m_dScale) && s.m_dScale > 0))
        s.m_dScale = kMinScale;
}

void CTAVIView::ZoomAll()
{
    FitTable();
    UpdateDocScreenPts();
    AfterViewMoved();
    Redraw();
}

void CTAVIView::ZoomIn(int x, int y)
{
    CSettings& s = g_Settings;
    const CPoint w = ScreenToWorld(x, y);
    s.m_dScale = s.m_dScale * 1.25;
    if (s.m_dScale > kMaxScale)
        s.m_dScale = kMaxScale;
    const CPoint p = WorldToScreen(w.x, w.y);
    s.m_nScrollY = SatAdd(s.m_nScrollY, static_cast<long long>(p.y) - y);
    s.m_nScrollX = SatAdd(s.m_nScrollX, static_cast<long long>(p.x) - x);
    UpdateDocScreenPts();
    AfterViewMoved();
    Redraw();
}

void CTAVIView::ZoomOut(int x, int y)
{
    CSettings& s = g_Settings;
    const CPoint w = ScreenToWorld(x, y);
    s.m_dScale = s.m_dScale * 0.8;
    if (s.m_dScale < kMinScale)
        s.m_dScale = kMinScale;
    const CPoint p = WorldToScreen(w.x, w.y);
    s.m_nScrollY = SatAdd(s.m_nScrollY, static_cast<long long>(p.y) - y);
    s.m_nScrollX = SatAdd(s.m_nScrollX, static_cast<long long>(p.x) - x);
    UpdateDocScreenPts();
    AfterViewMoved();
    Redraw();
}

void CTAVIView::PanBy(int x, int y)
{
    CSettings& s = g_Settings;
    s.m_nScrollX = SatAdd(s.m_nScrollX, static_cast<long long>(m_ptLast.x) - x);
    s.m_nScrollY = SatAdd(s.m_nScrollY, static_cast<long long>(m_ptLast.y) - y);
    m_ptLast = CPoint(x, y);
}

void CTAVIView::ScrollBy(int dx, int dy)
{
    CSettings& s = g_Settings;
    s.m_nScrollX = SatAdd(s.m_nScrollX, dx);
    s.m_nScrollY = SatAdd(s.m_nScrollY, dy);
    UpdateDocScreenPts();
    // The pending first point's preview follows this pan too, or it would start where the
    // point was before.
    AfterViewMoved();
    Redraw();
}

void CTAVIView::OnSize()
{
    FitTable();
    UpdateDocScreenPts();
    AfterViewMoved();
}

void CTAVIView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    OnSize();
}

void CTAVIView::EnsureScene()
{
    if (m_bSceneStale || m_imgScene.size() != size())
    {
        m_bSceneStale = false;
        PruneOverlay();
        RenderScene();
        ComposeOverlay(true);
    }
}

const QImage& CTAVIView::BackBuffer()
{
    EnsureScene();
    return m_bComposed ? m_imgBack : m_imgScene;
}

const QImage& CTAVIView::SceneBuffer()
{
    EnsureScene();
    return m_imgScene;
}

void CTAVIView::paintEvent(QPaintEvent* pEvent)
{
    const QImage& image = BackBuffer();
    QPainter painter(this);
    for (const QRect& rc : pEvent->region())
        painter.drawImage(rc, image, rc);
}

void CTAVIView::Redraw()
{
    if (m_pHits)
        m_pHits->Invalidate();
    RedrawSelection();
}

void CTAVIView::RedrawSelection()
{
    // A mode changed since the last message leaves nothing of its tool on the screen.
    if (m_pDoc)
        m_pTools->Sync();
    m_bSceneStale = false;
    PruneOverlay();
    RenderScene();
    ComposeOverlay(true);
    update();
    emit SceneRedrawn();
}

// ---- Overlay -------------------------------------------------------------------------------

bool CTAVIView::IsShownInOverlay(const CPiece* pPiece) const
{
    return std::any_of(m_overlay.begin(), m_overlay.end(),
                       [pPiece](const COverlayShape& s)
                       { return s.nKind == COverlayShape::PIECE && s.pPiece == pPiece; });
}

void CTAVIView::PruneOverlay()
{
    // An undo or a page change may have deleted a piece the overlay shows.
    const auto gone = [this](const COverlayShape& s)
    {
        if (s.nKind != COverlayShape::PIECE)
            return false;
        if (!m_pDoc)
            return true;
        const CPieceList& pieces = m_pDoc->PagePieces();
        return std::none_of(pieces.begin(), pieces.end(),
                            [&s](const auto& p) { return p.get() == s.pPiece; });
    };
    m_overlay.erase(std::remove_if(m_overlay.begin(), m_overlay.end(), gone), m_overlay.end());
}

void CTAVIView::SetOverlay(COverlay overlay)
{
    // A piece that moves from the scene into the overlay, or back, changes the scene.
    const auto piecesOf = [](const COverlay& o)
    {
        std::vector<const CPiece*> a;
        for (const COverlayShape& s : o)
        {
            if (s.nKind == COverlayShape::PIECE)
                a.push_back(s.pPiece);
        }
        return a;
    };
    const bool bScene = piecesOf(overlay) != piecesOf(m_overlay);
    m_overlay = std::move(overlay);
    if (bScene || m_bSceneStale)
    {
        // Painted when next shown, so that a repaint following at once paints only once.
        m_bSceneStale = true;
        update();
        return;
    }
    ComposeOverlay(false);
}

QRegion CTAVIView::OverlayRegion(const COverlayShape& shape) const
{
    const int nMargin = 2 + std::max(shape.pen.nWidth, 1);
    switch (shape.nKind)
    {
    case COverlayShape::LINE:
    {
        // A long slanted line touches little of its box: pieces of it, each with its own box.
        const CPoint& a = shape.a;
        const CPoint& b = shape.b;
        const long long nLength =
            std::max(std::llabs(static_cast<long long>(Near(b.x)) - Near(a.x)),
                     std::llabs(static_cast<long long>(Near(b.y)) - Near(a.y)));
        const int nPieces = static_cast<int>(std::clamp(nLength / 32, 1LL, 256LL));
        QRegion region;
        CPoint p0 = CPoint(Near(a.x), Near(a.y));
        for (int k = 1; k <= nPieces; ++k)
        {
            const CPoint p1(
                Near(a.x) +
                    static_cast<int>((static_cast<long long>(Near(b.x)) - Near(a.x)) * k / nPieces),
                Near(a.y) + static_cast<int>((static_cast<long long>(Near(b.y)) - Near(a.y)) * k /
                                             nPieces));
            region |= BoxOf(p0, p1, nMargin);
            p0 = p1;
        }
        return region;
    }
    case COverlayShape::RECT:
    {
        // The four sides only.
        const CPoint& a = shape.a;
        const CPoint& b = shape.b;
        QRegion region = BoxOf(a, CPoint(a.x, b.y), nMargin);
        region |= BoxOf(CPoint(a.x, b.y), b, nMargin);
        region |= BoxOf(b, CPoint(b.x, a.y), nMargin);
        region |= BoxOf(CPoint(b.x, a.y), a, nMargin);
        return region;
    }
    case COverlayShape::ELLIPSE:
        return BoxOf(shape.a, shape.b, nMargin);
    case COverlayShape::PIECE:
    {
        SGridBox box{1, 1, 0, 0};
        if (shape.pPiece)
        {
            for (const auto& pCurve : shape.pPiece->m_arrCurves)
                box = Union(box, CurveBox(*pCurve));
        }
        return ScreenBoxOf(box, CurveMargin());
    }
    case COverlayShape::CURVE:
        return shape.pCurve ? ScreenBoxOf(CurveBox(*shape.pCurve), CurveMargin()) : QRect();
    default:
        return QRegion();
    }
}

void CTAVIView::DrawOverlayShape(CDC& dc, const COverlayShape& shape)
{
    dc.SetROP2(shape.nRop);
    const CPen oldPen = dc.SelectObject(shape.pen);
    const CBrush oldBrush = dc.SelectObject(CBrush::Hollow());
    const CPoint& a = shape.a;
    const CPoint& b = shape.b;
    switch (shape.nKind)
    {
    case COverlayShape::LINE:
        dc.MoveTo(a);
        dc.LineTo(b);
        break;
    case COverlayShape::RECT:
        dc.MoveTo(a);
        dc.LineTo(a.x, b.y);
        dc.LineTo(b);
        dc.LineTo(b.x, a.y);
        dc.LineTo(a);
        break;
    case COverlayShape::ELLIPSE:
        dc.Ellipse(a.x, a.y, b.x, b.y);
        break;
    case COverlayShape::PIECE:
        if (shape.pPiece)
            shape.pPiece->Draw(&dc);
        break;
    case COverlayShape::CURVE:
        if (shape.pCurve)
            shape.pCurve->Draw(&dc, shape.nDrawMode);
        break;
    default:
        break;
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetROP2(R2_COPYPEN);
}

void CTAVIView::ComposeOverlay(bool bWhole)
{
    if (m_imgScene.isNull())
    {
        m_bComposed = false;
        return;
    }
    QRegion rgnOld = m_rgnOverlay;
    if (m_overlay.empty())
    {
        m_rgnOverlay = QRegion();
        if (m_bComposed && !bWhole)
            update(rgnOld);
        m_bComposed = false;
        return;
    }
    if (!m_bComposed || bWhole || m_imgBack.size() != m_imgScene.size())
    {
        // The scene as it is now; nothing of an older overlay to take back.
        if (m_imgBack.size() != m_imgScene.size())
            m_imgBack = QImage(m_imgScene.size(), m_imgScene.format());
        CopyPixels(m_imgScene, m_imgBack, m_imgScene.rect());
        rgnOld = QRegion();
        m_bComposed = true;
    }
    else
    {
        for (const QRect& rc : rgnOld)
            CopyPixels(m_imgScene, m_imgBack, rc);
    }
    QRegion rgnNew;
    {
        CQtDC dc(m_imgBack);
        for (const COverlayShape& shape : m_overlay)
        {
            DrawOverlayShape(dc, shape);
            rgnNew |= OverlayRegion(shape);
        }
    }
    m_rgnOverlay = rgnNew.intersected(m_imgBack.rect());
    if (!bWhole)
        update((rgnOld | m_rgnOverlay).intersected(rect()));
}

// ---- Mouse and keys ------------------------------------------------------------------------

void CTAVIView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (g_bInLButtonDown || !m_pDoc)
        return;
    CGuard guard(g_bInLButtonDown);
    m_pTools->OnLButtonDown(point, nFlags);
}

void CTAVIView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pDoc)
        return;
    m_pTools->OnLButtonUp(point, nFlags);
}

void CTAVIView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (g_bInDblClk || !m_pDoc)
        return;
    CGuard guard(g_bInDblClk);
    m_pTools->OnLButtonDblClk(point, nFlags);
}

void CTAVIView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (g_bInMouseMove || !m_pDoc)
        return;
    CGuard guard(g_bInMouseMove);
    MouseMove(nFlags, point);
}

void CTAVIView::MouseMove(UINT nFlags, CPoint point)
{
    if (m_bRButtonDown)
    {
        PanBy(point.x, point.y);
        UpdateDocScreenPts();
        AfterViewMoved();
        Redraw();
        return;
    }
    if (g_pMainFrame)
    {
        const CPoint w = ScreenToWorld(point.x, point.y);
        g_pMainFrame->ShowCursorPos(w.x, w.y);
    }
    m_pTools->OnMouseMove(point, nFlags);
}

void CTAVIView::OnRButtonDown(UINT, CPoint point)
{
    m_bRButtonDown = TRUE;
    m_ptRPress = point;
    m_ptLast = point;
}

void CTAVIView::OnRButtonUp(UINT, CPoint point)
{
    m_bRButtonDown = FALSE;
    OnRButtonRelease(point);
}

void CTAVIView::OnRButtonRelease(CPoint point)
{
    if (m_pDoc)
        m_pTools->OnRButtonRelease(point, m_ptRPress);
}

void CTAVIView::OnMouseWheel(UINT, int zDelta, CPoint pt)
{
    if (zDelta < 1)
        ZoomOut(pt.x, pt.y);
    else
        ZoomIn(pt.x, pt.y);
}

void CTAVIView::OnKeyUp(UINT nChar, UINT nFlags)
{
    if (m_pDoc)
        m_pTools->OnKeyUp(nChar, nFlags);
}

void CTAVIView::mousePressEvent(QMouseEvent* pEvent)
{
    const UINT nFlags = FlagsOf(pEvent->modifiers(), pEvent->buttons());
    const CPoint pt = PointOf(pEvent->position());
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDown(nFlags, pt);
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown(nFlags, pt);
}

void CTAVIView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const UINT nFlags = FlagsOf(pEvent->modifiers(), pEvent->buttons());
    const CPoint pt = PointOf(pEvent->position());
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonUp(nFlags, pt);
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonUp(nFlags, pt);
}

void CTAVIView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second press of a double-click is the double-click alone, not another press.
    const UINT nFlags = FlagsOf(pEvent->modifiers(), pEvent->buttons());
    const CPoint pt = PointOf(pEvent->position());
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDblClk(nFlags, pt);
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown(nFlags, pt);
}

void CTAVIView::mouseMoveEvent(QMouseEvent* pEvent)
{
    OnMouseMove(FlagsOf(pEvent->modifiers(), pEvent->buttons()), PointOf(pEvent->position()));
}

void CTAVIView::wheelEvent(QWheelEvent* pEvent)
{
    const int nDelta = pEvent->angleDelta().y();
    if (nDelta == 0)
        return;
    // Fine-grained wheels and touch pads send fractions of a notch: a zoom step per notch.
    if ((nDelta > 0) != (m_nWheelDelta > 0))
        m_nWheelDelta = 0;
    m_nWheelDelta += nDelta;
    const CPoint pt = PointOf(pEvent->position());
    const UINT nFlags = FlagsOf(pEvent->modifiers(), pEvent->buttons());
    while (m_nWheelDelta >= kWheelStep || m_nWheelDelta <= -kWheelStep)
    {
        const int nStep = m_nWheelDelta > 0 ? kWheelStep : -kWheelStep;
        m_nWheelDelta -= nStep;
        OnMouseWheel(nFlags, nStep, pt);
    }
}

void CTAVIView::keyReleaseEvent(QKeyEvent* pEvent)
{
    // A held key repeats its press, and is released once.
    if (pEvent->isAutoRepeat())
        return;
    UINT nChar = 0;
    switch (pEvent->key())
    {
    case Qt::Key_Left:
        nChar = VK_LEFT;
        break;
    case Qt::Key_Up:
        nChar = VK_UP;
        break;
    case Qt::Key_Right:
        nChar = VK_RIGHT;
        break;
    case Qt::Key_Down:
        nChar = VK_DOWN;
        break;
    case Qt::Key_Delete:
        nChar = VK_DELETE;
        break;
    default:
        QWidget::keyReleaseEvent(pEvent);
        return;
    }
    OnKeyUp(nChar, FlagsOf(pEvent->modifiers(), Qt::NoButton));
}
