// CDlgPlatformProp asks for a serpentine milling line over the platform: the platform's
// lengths in X and Y, the pitch (mm) and the direction (0 along X, 1 along Y).
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPlatformPropData
{
    UINT m_nLengthX = 1200; // 1106, mm
    UINT m_nLengthY = 900;  // 1107, mm
    UINT m_nPitch = 8;      // 1108, mm
    UINT m_nDirection = 0;  // 1109, 0 along X, 1 along Y
};

class CDlgPlatformProp : public CRecordDialog<CPlatformPropData>
{
    Q_OBJECT

public:
    explicit CDlgPlatformProp(QWidget* pParent = nullptr);
};
