// CDlgPropRect asks for the width and height of a rectangle drawn with the mouse (mm); the
// rectangle tool presets them from the dragged corners.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropRectData
{
    double m_dWidth = 0.0;  // 1175, mm
    double m_dHeight = 0.0; // 1176, mm
};

class CDlgPropRect : public CRecordDialog<CPropRectData>
{
    Q_OBJECT

public:
    explicit CDlgPropRect(QWidget* pParent = nullptr);
};
