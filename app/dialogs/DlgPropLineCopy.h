// CDlgPropLineCopy asks where to copy the selected curves: along X (0), along Y (1) or along
// the page's diagonal (2), and how far (mm). Open it with: CDlgPropLineCopy dlg(&frame);
// if (frame.Dialogs().DoModal(dlg) == IDOK) use dlg.m_nDirection and dlg.m_dDistance.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropLineCopyData
{
    UINT m_nDirection = 0;   // 1214, 0 X, 1 Y, 2 diagonal
    double m_dDistance = 50; // 1215, mm
};

class CDlgPropLineCopy : public CRecordDialog<CPropLineCopyData>
{
    Q_OBJECT

public:
    explicit CDlgPropLineCopy(QWidget* pParent = nullptr);
};
