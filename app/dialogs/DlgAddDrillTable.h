// CDlgAddDrillTable asks for a drill-point array: its start (mm), the number of columns and
// of points per column, the two pitches (mm) and the arrangement (0 staggered, 1 parallel).
#pragma once

#include "app/dialogs/BoundDialog.h"

struct CAddDrillTableData
{
    int m_nStartX = 0;      // 1114, mm
    int m_nStartY = 0;      // 1113, mm
    int m_nColumns = 50;    // 1110, 5 to 200
    int m_nPoints = 50;     // 1111, points per column, 5 to 200
    int m_nColPitch = 16;   // 1108, mm, 10 to 200
    int m_nRowPitch = 16;   // 1112, mm, 10 to 200
    int m_nArrangement = 0; // 1236, 0 staggered, 1 parallel
};

class CDlgAddDrillTable : public CRecordDialog<CAddDrillTableData>
{
    Q_OBJECT

public:
    explicit CDlgAddDrillTable(QWidget* pParent = nullptr);
};
