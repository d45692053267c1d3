// CDlgPropTextAdd edits the text tool's values: position (mm), angle (degrees, read like
// atof), size index and the text. It opens on the values of g_TextProp and OK stores them
// there, so they carry over from one text to the next.
#pragma once

#include <string>

#include "app/dialogs/BoundDialog.h"

struct CPropTextAddData
{
    double m_dX = 0.0;      // 1181, mm
    double m_dY = 0.0;      // 1182, mm
    std::string m_strAngle; // 1183, as typed
    double m_dAngle = 0.0;  // degrees
    int m_nSize = 5;        // 1185, 0 to 9
    std::string m_strText;  // 1184, UTF-8
};

class CDlgPropTextAdd : public CRecordDialog<CPropTextAddData>
{
    Q_OBJECT

public:
    explicit CDlgPropTextAdd(QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;
    bool OnOK() override;
};
