// CDlgParaSoft edits the software settings: the table size, the cutter diameter, the least
// distance between pieces, the import options of plot and DXF files, repeat cutting, the
// cutting order option, the controller board version and link, and the nine display
// colours. Its fields come from the settings list (geometry/SettingsFields.h): each control
// there is one field here, with the list's range. The values are taken from the settings
// when the dialog is constructed and stored all at once by OK; a change of the board
// version, the link it then limits, and the colour reset act on the settings at once.
#pragma once

#include <functional>

#include "app/dialogs/BoundDialog.h"
#include "geometry/SettingsFields.h"

class CButtonClr;
class QComboBox;
class QGridLayout;
class QGroupBox;

class CDlgParaSoft : public CBoundDialog
{
    Q_OBJECT

public:
    explicit CDlgParaSoft(QWidget* pParent = nullptr);
    ~CDlgParaSoft() override;

    // The values the fields show, by control.
    const CSettingValues& Values() const { return m_values; }

    // Asks for a colour starting from clr; false when cancelled. The desktop's colour
    // dialog unless a test puts another in its place.
    std::function<bool(COLORREF& clr)> m_fnChooseColor;

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    // One labelled field of the settings list in a group's grid.
    void AddSetting(QGroupBox* pGroup, QGridLayout* pGrid, int nControl, const QString& strLabel);
    // Fills the link list for a board version; version 0 has only two links, so a larger
    // stored link is limited to 1 in the settings at once.
    void FillLinkList(int nBoardVer);
    void OnSelchangeBoardVersion(int nIndex);
    void OnColor(CButtonClr* pSwatch);
    void OnResetColors();
    CButtonClr* Swatch(int nControl) const;

    CSettingValues m_values;
    CDlgBinding<CSettingValues> m_binding;
};
