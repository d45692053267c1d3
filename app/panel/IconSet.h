// The program's icons by resource number (the numbers the tool bar, the control panel and
// the frame's mode refresh use), drawn from their SVG at the size and screen scale asked
// for, so they stay sharp on any screen. Pictures are cached once drawn.
#pragma once

#include <QPixmap>
#include <QString>

struct CCommandInfo;

// ":/icons/<number>.svg".
QString IconPath(int nIconId);
// Whether the program has an icon of that number.
bool HasIcon(int nIconId);
// The icon drawn into a square of nSize device-independent pixels at the device pixel
// ratio dDpr; a null pixmap for a number without an icon.
QPixmap IconPixmap(int nIconId, int nSize, qreal dDpr);
// The icon number in a command's row of the command table, or 0.
int CommandIconId(const CCommandInfo& info);
int CommandIconId(int nCommandId);
