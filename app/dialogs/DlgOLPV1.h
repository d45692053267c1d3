// CDlgOLPV1 edits the parameters of outer frame V1 (rounded corners, margins, notches on one
// side, two locating boxes). It opens on the block of the working file "temp.olpv1" (the
// defaults when there is none), and OK stores the fields in g_FrameV1 and the working file;
// the caller then builds the frame. A user file (.opv1) can be saved from the fields or
// loaded into them; a file loaded reaches g_FrameV1 only with OK. Open it with:
// CDlgOLPV1 dlg(frame.Dialogs(), &frame); if (frame.Dialogs().DoModal(dlg) == IDOK) ...
// g_FrameV1 holds the parameters.
#pragma once

#include "app/dialogs/BoundDialog.h"
#include "geometry/FrameParams.h"

class IDialogService;

class CDlgOLPV1 : public CRecordDialog<FrameParamsV1>
{
    Q_OBJECT

public:
    // dialogs asks for the user files.
    CDlgOLPV1(IDialogService& dialogs, QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    void OnSaveParaFile();
    void OnLoadParaFile();

    IDialogService& m_dialogs;
};
