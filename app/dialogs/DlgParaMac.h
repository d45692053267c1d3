// CDlgParaMac edits the machine's working values (speeds, pressures, holder offsets, depths,
// scale corrections, travel, pulses per millimetre and the rest of the parameter block), the
// knife over-cut length and the machine's address, and keeps the parameter block in .mv3
// files. The ranges are those of the block's field list (machine/ParamBlock.h). Eight
// advanced fields stay locked until the access code is typed. While the dialog is open it
// holds the polling bracket, so the status poll leaves the link alone; OK stores every field
// and, with the machine connected, sends the block. A block restored from a file reaches
// the block and the working values only with OK.
#pragma once

#include <memory>
#include <optional>

#include "app/dialogs/BoundDialog.h"
#include "machine/ParamBlock.h"

class CIpAddressEdit;
class CPollBracket;
class QGridLayout;
class IDialogService;

struct CParaMacData
{
    ParamValues m_aParam{}; // the working value of every block field
    int m_nOverCutLen = 0;  // 1148, 0.1 mm
    int m_nCncStartX = 0;   // 1100, mm: shown, never stored
    int m_nCncStartY = 0;   // 1101, mm: shown, never stored
};

class CDlgParaMac : public CRecordDialog<CParaMacData>
{
    Q_OBJECT

public:
    // dialogs asks for the .mv3 files and the access code.
    CDlgParaMac(IDialogService& dialogs, QWidget* pParent = nullptr);
    ~CDlgParaMac() override;

    // The eight fields that the access code unlocks.
    static const int kAdvancedIds[8];

    void done(int nResult) override;

    // The working values into the members and the fields (the address control aside).
    void GlobalsToDialog();

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    // A field of the block, by its control.
    QLineEdit* AddParamRow(QGridLayout* pGrid, int nControl, ParamField nField,
                           const QString& strLabel);
    QLineEdit* AddRow(QGridLayout* pGrid, int nControl, const QString& strLabel);
    void OnAdvanced();
    void OnSaveParaFile();
    void OnRestoreParaFile();
    void EnableAdvanced(bool bOn);

    IDialogService& m_dialogs;
    CIpAddressEdit* m_pAddress = nullptr;
    // Held from opening to closing.
    std::unique_ptr<CPollBracket> m_pBracket;
    // A block read from a file, waiting for OK.
    std::optional<ParamBlock> m_restored;
};
