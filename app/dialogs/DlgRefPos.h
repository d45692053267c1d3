// CDlgRefPos asks where on a segment a reference point lies: at a fraction of it (numerator
// over denominator), at a length from its start, or at a length from its end (mm). Every
// field is checked on OK, also the two that the chosen mode does not use.
#pragma once

#include "app/dialogs/BoundDialog.h"

class QButtonGroup;

struct CRefPosData
{
    int m_nMode = 0;      // 0 fraction (radio 1122), 1 from the start (1123), 2 from the end (1124)
    int m_nNumerator = 1; // 1125, 0 to 100
    int m_nDenominator = 2;   // 1126, 1 to 100
    double m_dFromStart = 10; // 1127, mm
    double m_dFromEnd = 10;   // 1128, mm
};

class CDlgRefPos : public CRecordDialog<CRefPosData>
{
    Q_OBJECT

public:
    explicit CDlgRefPos(QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;

private:
    // Enables the fields of the mode and disables the others.
    void ApplyMode(int nMode);

    QButtonGroup* m_pModes = nullptr;
};
