/*
 * Draws the start-up picture in code and shows it as a frameless, centred window. The window
 * closes itself after s_nDurationMs or on the first key or mouse press. ShowSplash creates at most
 * one window at a time and records it in s_pSplash; HideSplash clears that pointer before closing,
 * and WA_DeleteOnClose lets close delete the object. PictureTexts lays out the translatable texts
 * beside the drawn piece, shrinking each font until its text fits its box. MakePicture paints the
 * background, grid, piece and those texts into one image.
 */
#include "app/Splash.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "app/TAVIApp.h"
#include "app/frame/MainFrame.h"

BOOL CSplashWnd::s_bSplashEnabled = FALSE;
CSplashWnd* CSplashWnd::s_pSplash = nullptr;
int CSplashWnd::s_nDurationMs = 2000;

CSplashWnd::CSplashWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_timer.setSingleShot(true);
    // Single-shot, so the timeout hides the splash only once.
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplash);
}

CSplashWnd::~CSplashWnd()
{
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

void CSplashWnd::EnableSplash(BOOL bEnable)
{
    s_bSplashEnabled = bEnable;
}

void CSplashWnd::ShowSplash(QWidget* pParentWnd)
{
    // Nothing happens while a splash is up, so at most one exists at a time.
    if (!s_bSplashEnabled || s_pSplash)
        return;
    auto* pSplash = new CSplashWnd;
    s_pSplash = pSplash;
    if (!pSplash->Create(pParentWnd))
    {
        s_pSplash = nullptr;
        // A failed Create never showed the window, so the object is deleted directly.
        delete pSplash;
        return;
    }
    // repaint draws at once rather than waiting for the event loop to get to a queued paint.
    pSplash->repaint();
}

BOOL CSplashWnd::HideOnUserInput(const QEvent* pEvent)
{
    if (!s_pSplash || !pEvent)
        return FALSE;
    switch (pEvent->type())
    {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    // Only presses hide the splash; moves and releases pass through.
    case QEvent::NonClientAreaMouseButtonPress:
        s_pSplash->HideSplash();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CSplashWnd::Create(QWidget* pParentWnd)
{
    m_bmpSplash = MakePicture();
    if (m_bmpSplash.isNull())
        return FALSE;
    // Its own top-level window above the main window, which owns it.
    setParent(pParentWnd, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(m_bmpSplash.size());
    setCursor(Qt::ArrowCursor);
    QScreen* pScreen = pParentWnd ? pParentWnd->screen() : QGuiApplication::primaryScreen();
    if (pScreen)
    {
        QRect rc(QPoint(0, 0), m_bmpSplash.size());
        rc.moveCenter(pScreen->geometry().center());
        move(rc.topLeft());
    }
    show();
    m_timer.start(s_nDurationMs);
    return TRUE;
}

void CSplashWnd::HideSplash()
{
    m_timer.stop();
    // Gone at once for every caller; the object follows when the event loop gets to it.
    if (s_pSplash == this)
        s_pSplash = nullptr;
    // With WA_DeleteOnClose set, close schedules the deletion; the destructor then finds s_pSplash
    // already cleared.
    close();
    if (g_pMainFrame)
        g_pMainFrame->update();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bmpSplash);
}

std::vector<CSplashWnd::PictureText> CSplashWnd::PictureTexts()
{
    const auto font = [](int nPixels, bool bBold)
    {
        QFont f;
        f.setPixelSize(nPixels);
        f.setBold(bBold);
        return f;
    };
    // Left of the drawing and below it.
    const int nLeft = 40;
    // The text column stops 8 pixels short of the art: 326 − 8 − 40 gives 278 pixels.
    const int nWidth = ArtArea().left() - 8 - nLeft;
    std::vector<PictureText> texts = {
        {QStringLiteral("TAVI"), font(72, true), QColor(255, 255, 255),
         QRect(nLeft, 120, nWidth, 90)},
        // Room for a second line: the English subtitle is wider than the column.
        {tr("模板切割工作站"), font(22, false), QColor(0, 255, 0),
         QRect(nLeft + 2, 214, nWidth - 2, 64), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
        {tr("笔 · 刀 · 铣 · 钻"), font(14, false), QColor(200, 200, 200),
         QRect(nLeft + 2, ArtArea().bottom() + 10, kWidth - 2 * nLeft, 30)}};
    // A translation longer than its place gets a smaller font rather than being cut.
    for (PictureText& text : texts)
    {
        int nPixels = text.font.pixelSize();
        // boundingRect, given the place and flags, returns where the text would land. Shrinking
        // goes one pixel at a time and stops at 8 pixels even if the text still overflows.
        while (nPixels > 8 && !text.rcPlace.contains(QFontMetrics(text.font).boundingRect(
                                  text.rcPlace, text.nFlags, text.strText)))
            text.font.setPixelSize(--nPixels);
    }
    return texts;
}

QImage CSplashWnd::MakePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(16, 32, 44));
    sky.setColorAt(1.0, QColor(2, 6, 10));
    p.fillRect(image.rect(), sky);

    // The table grid of the drawing view.
    p.setPen(QPen(QColor(40, 70, 50), 1));
    for (int x = 20; x < kWidth; x += 24)
        p.drawLine(x, 0, x, kHeight);
    for (int y = 20; y < kHeight; y += 24)
        p.drawLine(0, y, kWidth, y);

    // A template piece: its knife contour, the milled path around it and two drill holes.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath piece;
    piece.moveTo(380, 90);
    piece.cubicTo(450, 70, 540, 95, 560, 160);
    piece.cubicTo(585, 240, 540, 330, 470, 350);
    piece.cubicTo(420, 365, 360, 340, 345, 290);
    piece.cubicTo(330, 240, 360, 215, 350, 170);
    piece.cubicTo(343, 135, 350, 100, 380, 90);
    QPen dashed(QColor(0, 255, 255), 1.5, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    // The dashed outline is the piece scaled by 1.08 about its bounding-box centre: move the
    // centre to the origin, scale, then move it back, so the outline rings the piece evenly.
    const QPointF centre = piece.boundingRect().center();
    QTransform around;
    around.translate(centre.x(), centre.y());
    around.scale(1.08, 1.08);
    around.translate(-centre.x(), -centre.y());
    p.drawPath(around.map(piece));
    p.setPen(QPen(QColor(0, 0, 255).lighter(170), 2.5));
    p.drawPath(piece);
    p.setPen(QPen(QColor(255, 128, 128), 1));
    p.setBrush(QColor(255, 128, 128));
    p.drawEllipse(QPointF(430, 200), 5, 5);
    p.drawEllipse(QPointF(490, 270), 5, 5);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(400, 240), QPointF(520, 180));

    for (const PictureText& text : PictureTexts())
    {
        p.setFont(text.font);
        p.setPen(text.clr);
        p.drawText(text.rcPlace, text.nFlags, text.strText);
    }
    return image;
}
