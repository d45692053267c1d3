// CDlgOLPV3 edits the parameters of outer frame V3: margins, the two right corners and a
// table of up to 20 clamp slots on the left side, each added from the five slot fields and
// listed by distance from the centre, largest first. It opens on the block of the working
// file "temp.olpv3"; adding a slot writes the working file at once, deleting one does not;
// OK stores the fields in g_FrameV3 and writes the working file. Open it with:
// CDlgOLPV3 dlg(&frame); if (frame.Dialogs().DoModal(dlg) == IDOK) ... g_FrameV3 holds the
// parameters.
#pragma once

#include "app/dialogs/BoundDialog.h"
#include "geometry/FrameParams.h"

class QTableWidget;

class CDlgOLPV3 : public CRecordDialog<FrameParamsV3>
{
    Q_OBJECT

public:
    explicit CDlgOLPV3(QWidget* pParent = nullptr);

    QTableWidget* SlotList() const { return m_pList; }

protected:
    void OnInitDialog() override;
    bool OnOK() override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void InitSlotList();
    void FillSlotList();
    void OnAddSlot();
    void OnDeleteSlot();
    // Fields to the block head; false after the message of a field that did not pass.
    bool TakeFields();

    QTableWidget* m_pList = nullptr;
};
