/*
 * Keeps one notices object per window. It is made on first use and found again by its object name
 * among the window's direct children.
 */
#include "app/dialogs/SettingsNotices.h"

CSettingsNotices::CSettingsNotices(QObject* pParent) : QObject(pParent)
{
    setObjectName(QStringLiteral("SettingsNotices"));
}

CSettingsNotices& CSettingsNotices::Of(QObject& window)
{
    // Only direct children are searched, so a child widget's own notices are never taken for the
    // window's.
    auto* pNotices = window.findChild<CSettingsNotices*>(QStringLiteral("SettingsNotices"),
                                                         Qt::FindDirectChildrenOnly);
    if (!pNotices)
        pNotices = new CSettingsNotices(&window);
    return *pNotices;
}
