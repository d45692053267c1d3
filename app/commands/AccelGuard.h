// CAccelGuard keeps the window's accelerators out of text fields: while a widget that takes
// typed text has the focus, every key goes to it and no shortcut fires, so that typing "D"
// or Ctrl+C into a field neither breaks curves nor copies pieces.
#pragma once

#include <QObject>

class CAccelGuard : public QObject
{
    Q_OBJECT

public:
    // Watches every shortcut of the application while it lives.
    explicit CAccelGuard(QObject* pParent = nullptr);
    ~CAccelGuard() override;

    // Whether the widget takes typed text.
    static bool IsTextField(const QObject* pWidget);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
