// CDlgPropLineExpand asks how far to extend (or, negative, shorten) a curve at its start and
// at its end (whole mm), and whether the extensions join the curve. Open it with:
// CDlgPropLineExpand dlg(&frame); preset m_nExtendStart, m_nExtendEnd, m_bMerge; if
// (frame.Dialogs().DoModal(dlg) == IDOK) read them back.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropLineExpandData
{
    int m_nExtendStart = 10; // 1141, mm
    int m_nExtendEnd = 10;   // 1142, mm
    BOOL m_bMerge = FALSE;   // 1011
};

class CDlgPropLineExpand : public CRecordDialog<CPropLineExpandData>
{
    Q_OBJECT

public:
    explicit CDlgPropLineExpand(QWidget* pParent = nullptr);
};
