// CDlgGetInput asks for one number under a prompt the caller sets (a break angle, a drill
// spacing, a rotation). Open it with: CDlgGetInput dlg(&frame); dlg.m_strPrompt = ...;
// dlg.m_dValue = ...; if (frame.Dialogs().DoModal(dlg) == IDOK) use dlg.m_dValue.
#pragma once

#include <string>

#include "app/dialogs/BoundDialog.h"

struct CGetInputData
{
    std::string m_strPrompt; // 1224, UTF-8
    double m_dValue = 0.0;   // 1130
};

class CDlgGetInput : public CRecordDialog<CGetInputData>
{
    Q_OBJECT

public:
    explicit CDlgGetInput(QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;
};
