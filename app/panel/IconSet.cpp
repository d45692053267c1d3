/*
 * Turns an icon number into a resource path and draws that SVG into a pixmap once per number, size
 * and device pixel ratio, keeping the result in Qt's pixmap cache. Command table rows hold the
 * number as text, which CommandIconId parses.
 */
#include "app/panel/IconSet.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/commands/CommandTable.h"

QString IconPath(int nIconId)
{
    return QStringLiteral(":/icons/%1.svg").arg(nIconId);
}

bool HasIcon(int nIconId)
{
    return nIconId > 0 && QFile::exists(IconPath(nIconId));
}

QPixmap IconPixmap(int nIconId, int nSize, qreal dDpr)
{
    if (nSize <= 0 || !HasIcon(nIconId))
        return {};
    // Zero, negative and NaN ratios all fall back to 1.
    if (!(dDpr > 0.0))
        dDpr = 1.0;
    // Kept in the application's pixmap cache, which goes with the application.
    const QString strKey = QStringLiteral("tavi-icon-%1-%2-%3").arg(nIconId).arg(nSize).arg(dDpr);
    QPixmap cached;
    if (QPixmapCache::find(strKey, &cached))
        return cached;

    // Example: size 32 at ratio 1.5 is 48 device pixels; the ratio set afterwards makes the pixmap
    // paint as 32.
    const int nPixels = static_cast<int>(std::ceil(nSize * dDpr));
    QPixmap pixmap(nPixels, nPixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(IconPath(nIconId));
    if (renderer.isValid())
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter, QRectF(0, 0, nPixels, nPixels));
    }
    pixmap.setDevicePixelRatio(dDpr);
    QPixmapCache::insert(strKey, pixmap);
    return pixmap;
}

int CommandIconId(const CCommandInfo& info)
{
    int nIconId = 0;
    // The whole text must parse as a number: trailing characters, an empty entry or an
    // out-of-range value give 0.
    const char* pEnd = info.pszIcon + std::strlen(info.pszIcon);
    const auto result = std::from_chars(info.pszIcon, pEnd, nIconId);
    return result.ec == std::errc() && result.ptr == pEnd ? nIconId : 0;
}

int CommandIconId(int nCommandId)
{
    const CCommandInfo* pInfo = FindCommand(nCommandId);
    return pInfo ? CommandIconId(*pInfo) : 0;
}
