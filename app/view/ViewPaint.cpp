// Painting of the drawing view: the scene (background, table, grid, rulers, pieces, curves,
// job path) into the cached layer, and the simulation step drawn over it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/view/QtDC.h"
#include "app/view/Simulation.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "geometry/MachineSegment.h"
#include "geometry/Piece.h"
#include "geometry/Settings.h"
#include "platform/DC.h"

namespace
{
// Beyond the window by this much a drawing (arrow, marker, square) cannot reach into it.
constexpr int kDrawReach = 20;

int ClampInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

int SatAdd(int a, long long d)
{
    return ClampInt(a + d);
}

// A unit point given in double, truncated, to the screen.
CPoint WorldToScreenD(double x, double y)
{
    return WorldToScreen(TruncToInt(x), TruncToInt(y));
}

// Grows [min, max] by the points.
void Extend(const CPointArray& pts, int& nMinX, int& nMinY, int& nMaxX, int& nMaxY)
{
    for (const CPoint& pt : pts)
    {
        nMinX = std::min(nMinX, pt.x);
        nMaxX = std::max(nMaxX, pt.x);
        nMinY = std::min(nMinY, pt.y);
        nMaxY = std::max(nMaxY, pt.y);
    }
}

CPoint BoxCentreOnScreen(int nMinX, int nMaxX, int nMinY, int nMaxY)
{
    return WorldToScreen(static_cast<int>((static_cast<long long>(nMinX) + nMaxX) / 2),
                         static_cast<int>((static_cast<long long>(nMinY) + nMaxY) / 2));
}

// A page's curves and their screen copies sit in heap blocks of their own: a walk over tens
// of thousands of them asks for the ones it reaches next ahead of time (the curve 16 ahead,
// its copy 8 ahead, the copy's points 4 ahead), each once the block holding its address is
// in.
void PrefetchScreenPtsAhead(const CCurveList& curves, std::size_t i)
{
    constexpr std::size_t kAhead = 8;
    if (i + 2 * kAhead < curves.size())
        __builtin_prefetch(curves[i + 2 * kAhead].get());
    // The copy is checked against its points' count, which the curve holds, first.
    if (i + kAhead < curves.size())
        __builtin_prefetch(&curves[i + kAhead]->ScrPts());
    if (i + kAhead / 2 < curves.size())
        __builtin_prefetch(curves[i + kAhead / 2]->ScrPts().data());
}

void TextNumber(CDC* pDC, const CPoint& pt, int nNumber)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d", nNumber);
    pDC->TextOut(pt.x, pt.y, sz);
}
} // namespace

void CTAVIView::RenderScene()
{
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0)
        return;
    if (m_imgScene.size() != QSize(W, H))
        m_imgScene = QImage(W, H, QImage::Format_RGB32);
    ++m_nSceneRenders;
    CQtDC dc(m_imgScene);
    dc.FillSolidRect(CRect(0, 0, W, H), RGB(255, 255, 255));
    DrawBackground(&dc);
    DrawContents(&dc);
    if (g_pSimThread)
        DrawJobPath(&dc);
}

void CTAVIView::DrawBackground(CDC* pDC)
{
    const CSettings& s = g_Settings;
    const int W = width();
    const int H = height();
    const CBrush brushBlack(RGB(0, 0, 0));
    const CPen penGreen(PS_SOLID, 1, RGB(0, 255, 0));
    const CPen penGridDot(PS_DOT, 1, RGB(40, 70, 50));
    const CPen penGridSolid(PS_SOLID, 1, RGB(40, 70, 50));
    const CBrush oldBrush = pDC->SelectObject(brushBlack);
    const CPen oldPen = pDC->SelectObject(penGreen);

    pDC->Rectangle(0, 0, W, H);
    const double dTableX = s.m_nDispSizeX * 40.0;
    const double dTableY = s.m_nDispSizeY * 40.0;
    const CPoint a = WorldToScreen(0, 0);
    const CPoint b = WorldToScreenD(dTableX, dTableY);
    pDC->Rectangle(SatAdd(a.x, -20), SatAdd(a.y, 20), SatAdd(b.x, 20), SatAdd(b.y, -20));

    char sz[32];
    const int nPage = m_pDoc ? m_pDoc->m_nCurPage : 0;
    std::snprintf(sz, sizeof sz, s.m_nLanguage == LANG_CHINESE ? "第%02d页" : "Page%02d",
                  nPage + 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 255, 0));
    const CPoint t = WorldToScreenD(0, dTableY);
    pDC->TextOut(t.x, SatAdd(t.y, -38), sz);

    pDC->SetTextColor(RGB(200, 200, 200));
    int nStep = 5;
    if (s.m_dScale < 0.01)
        nStep = 100;
    else if (s.m_dScale < 0.04)
        nStep = 50;
    else if (s.m_dScale < 0.16)
        nStep = 25;
    const int nx = s.m_nDispSizeX / nStep;
    const int ny = s.m_nDispSizeY / nStep;
    const double dStepUnits = nStep * 40.0;

    // Lines and labels wholly outside the window are left out; they would not show.
    const auto rowShows = [H](int y) { return y >= -kDrawReach && y < H + kDrawReach; };
    const auto columnShows = [W](int x) { return x >= -kDrawReach - 56 && x < W + kDrawReach; };

    for (int i = 0; i <= ny; ++i)
    {
        const CPoint p = WorldToScreenD(0, i * dStepUnits);
        if (!rowShows(p.y))
            continue;
        std::snprintf(sz, sizeof sz, "%03d", i * nStep);
        pDC->TextOut(SatAdd(p.x, -56), SatAdd(p.y, -8), sz);
    }
    for (int j = 0; j <= nx / 2; ++j)
    {
        const CPoint p = WorldToScreenD(j * 2 * dStepUnits, 0);
        if (!columnShows(p.x))
            continue;
        std::snprintf(sz, sizeof sz, "%03d", j * 2 * nStep);
        pDC->TextOut(SatAdd(p.x, -12), SatAdd(p.y, 26), sz);
    }
    for (int i = 0; i <= ny; ++i)
    {
        const CPoint p0 = WorldToScreenD(0, i * dStepUnits);
        if (!rowShows(p0.y))
            continue;
        pDC->SelectObject((i * nStep) % 100 == 0 ? penGridSolid : penGridDot);
        pDC->MoveTo(p0);
        pDC->LineTo(WorldToScreenD(dTableX, i * dStepUnits));
    }
    for (int j = 0; j <= nx; ++j)
    {
        const CPoint p0 = WorldToScreenD(j * dStepUnits, 0);
        if (!columnShows(p0.x))
            continue;
        pDC->SelectObject((j * nStep) % 100 == 0 ? penGridSolid : penGridDot);
        pDC->MoveTo(p0);
        pDC->LineTo(WorldToScreenD(j * dStepUnits, dTableY));
    }

    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

bool CTAVIView::MayShow(const CCurve& curve) const
{
    // Copies that do not match their points are rebuilt by the drawing itself.
    if (curve.ScrPts().size() != curve.Pts().size() ||
        (curve.m_nComp != COMP_NONE && curve.ScrCompPts().size() != curve.CompPts().size()))
        return true;
    if (curve.ScrPts().empty())
        return true;
    const int nRight = SatAdd(width(), kDrawReach);
    const int nBottom = SatAdd(height(), kDrawReach);
    // A vertex in the window settles it at once, as for most curves of a page in view.
    const CPoint& p0 = curve.ScrPts().front();
    if (p0.x >= -kDrawReach && p0.x < nRight && p0.y >= -kDrawReach && p0.y < nBottom)
        return true;
    int nMinX = INT_MAX, nMinY = INT_MAX, nMaxX = INT_MIN, nMaxY = INT_MIN;
    Extend(curve.ScrPts(), nMinX, nMinY, nMaxX, nMaxY);
    Extend(curve.ScrCompPts(), nMinX, nMinY, nMaxX, nMaxY);
    return nMaxX >= -kDrawReach && nMinX < nRight && nMaxY >= -kDrawReach && nMinY < nBottom;
}

bool CTAVIView::MayShow(const CPiece& piece) const
{
    // A floating piece is drawn inverted and finds its outline as it draws: never skipped.
    if (piece.m_nState == PIECE_FLOATING)
        return true;
    return std::any_of(piece.m_arrCurves.begin(), piece.m_arrCurves.end(),
                       [this](const auto& pCurve) { return MayShow(*pCurve); });
}

void CTAVIView::DrawContents(CDC* pDC)
{
    if (!m_pDoc)
        return;
    CTAVIDoc& doc = *m_pDoc;

    CFont fontArial;
    fontArial.strFace = "Arial";
    fontArial.nPointSize10 = 160;
    const CFont oldFont = pDC->SelectObject(fontArial);
    pDC->SetTextColor(RGB(255, 255, 50));
    for (const auto& pPiece : doc.PagePieces())
    {
        // A piece the mouse carries is shown over the scene, not in it.
        if (MayShow(*pPiece) && !IsShownInOverlay(pPiece.get()))
            pPiece->Draw(pDC);
        if (doc.m_nMode == MODE_PIECE_ORDER)
            TextNumber(pDC,
                       BoxCentreOnScreen(pPiece->m_nMinX, pPiece->m_nMaxX, pPiece->m_nMinY,
                                         pPiece->m_nMaxY),
                       pPiece->m_nOrder + 1);
    }
    pDC->SelectObject(oldFont);

    // Pen curves first, so the cutting curves lie over them.
    const CCurveList& curves = doc.PageCurves();
    for (const bool bPenPass : {true, false})
    {
        for (std::size_t i = 0; i < curves.size(); ++i)
        {
            PrefetchScreenPtsAhead(curves, i);
            CCurve* pCurve = curves[i].get();
            if ((pCurve->m_nTool == TOOL_PEN) != bPenPass || !MayShow(*pCurve))
                continue;
            pCurve->Draw(pDC, pCurve->m_bSelected ? CCurve::kDrawSelected : CCurve::kDrawNormal);
        }
    }

    if (doc.m_nMode == MODE_CURVE_ORDER)
    {
        int k = 1;
        for (const auto& pCurve : doc.m_arrSeqCurves)
        {
            pCurve->UpdateScreenPts();
            pCurve->Draw(pDC, CCurve::kDrawError);
            TextNumber(pDC,
                       BoxCentreOnScreen(pCurve->m_nMinX, pCurve->m_nMaxX, pCurve->m_nMinY,
                                         pCurve->m_nMaxY),
                       k++);
        }
    }
}

void CTAVIView::DrawJobPath(CDC* pDC)
{
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 4, g_ClrSet.m_clrSel));
    const long long nIndex = g_nSimIndex.load();
    if (nIndex >= 0)
    {
        const double dXPulse = g_Settings.m_dXPulsePerMm;
        const double dYPulse = g_Settings.m_dYPulsePerMm;
        const auto toScreen = [dXPulse, dYPulse](const MachineSegment& r)
        { return WorldToScreenD(r.nX / dXPulse * 40, r.nY / dYPulse * 40); };
        for (long long k = 0; k <= nIndex && static_cast<std::size_t>(k) + 1 < g_arrSegments.size();
             ++k)
        {
            const MachineSegment& a = g_arrSegments[static_cast<std::size_t>(k)];
            const MachineSegment& b = g_arrSegments[static_cast<std::size_t>(k) + 1];
            if (b.cType == SEG_MOVE)
                continue;
            pDC->MoveTo(toScreen(a));
            pDC->LineTo(toScreen(b));
        }
    }
    pDC->SelectObject(oldPen);
}

void CTAVIView::DrawMarkerLine()
{
    if (m_imgScene.isNull())
        return;
    const CPoint a = WorldToScreen(g_nSimX0, g_nSimY0);
    const CPoint b = WorldToScreen(g_nSimX1, g_nSimY1);
    // The trail stays in the scene until the next repaint draws the job path in its place.
    for (QImage* pImage : {&m_imgScene, &m_imgBack})
    {
        if (pImage == &m_imgBack && !m_bComposed)
            continue;
        CQtDC dc(*pImage);
        dc.SelectObject(CPen(PS_SOLID, 4, g_ClrSet.m_clrSel));
        dc.MoveTo(a);
        dc.LineTo(b);
    }
    // Only the step's own pixels are shown anew.
    const QRect rcWindow = rect();
    const QRect rcStep = QRect(QPoint(std::clamp(std::min(a.x, b.x), -8, width() + 8),
                                      std::clamp(std::min(a.y, b.y), -8, height() + 8)),
                               QPoint(std::clamp(std::max(a.x, b.x), -8, width() + 8),
                                      std::clamp(std::max(a.y, b.y), -8, height() + 8)))
                             .adjusted(-4, -4, 4, 4);
    update(rcStep.intersected(rcWindow));
}
