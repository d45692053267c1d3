// CDlgPropSlot asks for the width of the slots made from the selected open curves (0 to
// 50 mm) and whether their ends are half circles. Open it with: CDlgPropSlot dlg(&frame);
// preset m_dSlotWidth and m_bRoundEnds; if (frame.Dialogs().DoModal(dlg) == IDOK) read them.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropSlotData
{
    double m_dSlotWidth = 0.0; // 1131, mm
    BOOL m_bRoundEnds = TRUE;  // 1013
};

class CDlgPropSlot : public CRecordDialog<CPropSlotData>
{
    Q_OBJECT

public:
    explicit CDlgPropSlot(QWidget* pParent = nullptr);
};
