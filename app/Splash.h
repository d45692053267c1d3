// CSplashWnd shows the start-up picture centred on the screen while the main window comes
// up, until two seconds have passed or the user presses a key or a mouse button.
#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/Types.h"

class QEvent;

class CSplashWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 634;
    static constexpr int kHeight = 440;

    ~CSplashWnd() override;

    static void EnableSplash(BOOL bEnable);
    static BOOL IsSplashEnabled() { return s_bSplashEnabled; }
    // Shows the splash when it is enabled and none is up; the parent owns its window.
    static void ShowSplash(QWidget* pParentWnd);
    // Hides the splash on a key or mouse-button press; TRUE when the press was used so.
    static BOOL HideOnUserInput(const QEvent* pEvent);
    // The splash that is up, or null.
    static CSplashWnd* Current() { return s_pSplash; }

    // Where the picture shows the template piece; no text goes there.
    static QRect ArtArea() { return QRect(326, 56, 276, 326); }

    // A text of the picture with the place it is drawn in and how (Qt::AlignmentFlag and
    // Qt::TextFlag).
    struct PictureText
    {
        QString strText;
        QFont font;
        QColor clr;
        QRect rcPlace;
        int nFlags = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // The texts of the picture in the current language, each in its place.
    static std::vector<PictureText> PictureTexts();
    // The picture: our own, drawn in code, with the texts of the current resources.
    static QImage MakePicture();

    BOOL Create(QWidget* pParentWnd);
    void HideSplash();

    // Test seam: the time the splash stays up.
    static void SetDurationForTest(int nMs) { s_nDurationMs = nMs; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CSplashWnd();

    QImage m_bmpSplash;
    QTimer m_timer;

    static BOOL s_bSplashEnabled;
    static CSplashWnd* s_pSplash;
    static int s_nDurationMs;
};
