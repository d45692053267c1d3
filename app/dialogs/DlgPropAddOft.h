// CDlgPropAddOft asks whether the pieces' frame and outline curves get outside compensation
// and their inner cuts inside compensation; a box left off removes that compensation.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropAddOftData
{
    BOOL m_bOuterOnFrames = TRUE; // 1023
    BOOL m_bInnerOnCuts = TRUE;   // 1024
};

class CDlgPropAddOft : public CRecordDialog<CPropAddOftData>
{
    Q_OBJECT

public:
    explicit CDlgPropAddOft(QWidget* pParent = nullptr);
};
