// CSettingsNotices tells the parts of the main window that show settings that the settings
// changed. The software settings dialog's command sends ToolColorsChanged after OK; the
// control panel connects its SP1 to SP7 buttons to it.
#pragma once

#include <QObject>

class CSettingsNotices : public QObject
{
    Q_OBJECT

public:
    // The notices of a window: made on first use, owned by the window.
    static CSettingsNotices& Of(QObject& window);

signals:
    // The tool colours of g_ClrSet changed.
    void ToolColorsChanged();

private:
    explicit CSettingsNotices(QObject* pParent);
};
