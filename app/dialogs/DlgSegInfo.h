// CDlgSegInfo shows the length (mm) and angle (degrees) of a measured segment given by its
// two end points in drawing units.
#pragma once

#include <string>

#include "app/dialogs/BoundDialog.h"

struct CSegInfoData
{
    int m_nStartX = 0; // 1/40 mm
    int m_nStartY = 0;
    int m_nEndX = 0;
    int m_nEndY = 0;
    std::string m_strInfo; // 1190
};

class CDlgSegInfo : public CRecordDialog<CSegInfoData>
{
    Q_OBJECT

public:
    explicit CDlgSegInfo(QWidget* pParent = nullptr);

    // "Length=…mm,Angle=…deg" in the language of the setting.
    static std::string FormatInfo(int nStartX, int nStartY, int nEndX, int nEndY);

protected:
    void OnInitDialog() override;
};
