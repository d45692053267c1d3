// CDlgPropLineAdd asks for the second point of a line: either its offset from the first point
// (dX, dY in mm) or its length (mm) and angle (degrees), chosen by two radio buttons. The
// line tool presets the four numbers; the texts are read like atof, so a text that is no
// number counts as 0.
#pragma once

#include <string>

#include "app/dialogs/BoundDialog.h"

class QButtonGroup;

struct CPropLineAddData
{
    int m_nMode = 0;        // 0: by m_dX and m_dY (radio 1122); 1: by m_dLength and m_dAngle (1123)
    double m_dX = 0.0;      // mm, end point minus start point
    double m_dY = 0.0;      // mm
    double m_dLength = 0.0; // mm
    double m_dAngle = 0.0;  // degrees
    // The texts of the fields 1177 to 1180 as typed.
    std::string m_strX;
    std::string m_strY;
    std::string m_strLength;
    std::string m_strAngle;
};

class CDlgPropLineAdd : public CRecordDialog<CPropLineAddData>
{
    Q_OBJECT

public:
    explicit CDlgPropLineAdd(QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    // Enables the two fields of the chosen mode and disables the other two.
    void ApplyMode(int nMode);

    QButtonGroup* m_pModes = nullptr;
};
