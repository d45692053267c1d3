// CDlgPropEclipse asks for the two semi-axes of an ellipse drawn with the mouse (mm); the
// ellipse tool presets them from the dragged box.
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CPropEclipseData
{
    double m_dRadiusX = 0.0; // 1186, mm
    double m_dRadiusY = 0.0; // 1187, mm
};

class CDlgPropEclipse : public CRecordDialog<CPropEclipseData>
{
    Q_OBJECT

public:
    explicit CDlgPropEclipse(QWidget* pParent = nullptr);
};
