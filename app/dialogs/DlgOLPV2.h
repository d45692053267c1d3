// CDlgOLPV2 edits the parameters of outer frame V2 (margins, two rounded right corners, two
// locating boxes and up to seven clamp slots on the left side at set spacings), beside a
// picture that names the dimensions. It opens on the block of the working file
// "temp.olpv2", normalised; OK stores the fields in g_FrameV2, normalises it and writes the
// working file. A user file (.opv2) can be saved from the fields or loaded into them; a file
// that cannot be loaded leaves the fields as they are; a file loaded reaches g_FrameV2 only
// with OK. Open it with: CDlgOLPV2 dlg(frame.Dialogs(), &frame); if
// (frame.Dialogs().DoModal(dlg) == IDOK) ... g_FrameV2 holds the parameters.
#pragma once

#include "app/dialogs/BoundDialog.h"
#include "geometry/FrameParams.h"

class IDialogService;

class CDlgOLPV2 : public CRecordDialog<FrameParamsV2>
{
    Q_OBJECT

public:
    CDlgOLPV2(IDialogService& dialogs, QWidget* pParent = nullptr);

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    void OnSaveParaFile();
    void OnLoadParaFile();

    IDialogService& m_dialogs;
};
