// CDlgPwdInput asks for the access code that unlocks the advanced machine settings. The
// typed characters are never shown, and the caller compares and then clears the text.
#pragma once

#include <string>

#include "app/dialogs/BoundDialog.h"

struct CPwdInputData
{
    std::string m_strPassword; // 1133
};

class CDlgPwdInput : public CRecordDialog<CPwdInputData>
{
    Q_OBJECT

public:
    explicit CDlgPwdInput(QWidget* pParent = nullptr);
    ~CDlgPwdInput() override;
};

// Whether the typed code is the configured one: exact, letter case included. The time it
// takes does not depend on where the two differ.
bool IsAccessCode(const std::string& strTyped, const std::string& strCode);
