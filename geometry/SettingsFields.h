// The members of the settings records that outlast a run or that the software settings
// dialog edits, listed once: each with its key in the settings file and how the dialog edits
// it. The settings file, the dialog and their tests all walk this list, so a new setting is
// one member with its default plus one line here. A member's default is its initial value
// in the record (a missing key gives it).
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "geometry/ClrSet.h"
#include "geometry/Settings.h"

// How the software settings dialog edits a setting.
enum class SettingEdit
{
    None,
    Number, // an edit field with a range
    Check,  // a check box
    List,   // a drop-down list: the selection index
    Colour, // a colour swatch
};

struct CSettingField
{
    const char* pszKey = nullptr; // key of section "Para"; null: the setting lasts for the run
    bool bWritten = true;         // false: read from the file, never written back
    SettingEdit edit = SettingEdit::None;
    int nControl = 0; // the dialog's control
    int nMin = 0;     // the range the dialog accepts (Number)
    int nMax = 0;
};

constexpr CSettingField FileKey(const char* pszKey)
{
    return {pszKey, true, SettingEdit::None, 0, 0, 0};
}
constexpr CSettingField ReadOnlyKey(const char* pszKey)
{
    return {pszKey, false, SettingEdit::None, 0, 0, 0};
}
constexpr CSettingField Edited(const char* pszKey, SettingEdit edit, int nControl, int nMin = 0,
                               int nMax = 0)
{
    return {pszKey, true, edit, nControl, nMin, nMax};
}

// The live record a field list's member belongs to.
template <class R> R& LiveSettingsRecord();
template <> inline CSettings& LiveSettingsRecord<CSettings>()
{
    return g_Settings;
}
template <> inline CClrSet& LiveSettingsRecord<CClrSet>()
{
    return g_ClrSet;
}

// In the order the file is read.
template <class V> void SettingsFields(V&& v)
{
    using S = CSettings;
    using C = CClrSet;
    using E = SettingEdit;
    v(FileKey("Language"), &S::m_nLanguage);
    v(Edited("DISP_SIZE_X", E::Number, 1138, 200, 2000), &S::m_nDispSizeX);
    v(Edited("DISP_SIZE_Y", E::Number, 1139, 200, 2000), &S::m_nDispSizeY);
    v(FileKey("CNC_START_X"), &S::m_nCncStartX);
    v(FileKey("CNC_START_Y"), &S::m_nCncStartY);
    v(Edited("DirllerDimension", E::Number, 1140, 50, 800), &S::m_nDirllerDimension);
    v(Edited("DxfFileUnit", E::Number, 1129, 1, 4000), &S::m_nDxfFileUnit);
    v(Edited("PieceDistance", E::Number, 1172, 1, 100), &S::m_nPieceDistance);
    v(Edited("DeletePltAfterImport", E::Check, 1012), &S::m_bDeletePltAfterImport);
    v(FileKey("BreakAngle"), &S::m_nBreakAngle);
    v(FileKey("OverCutLen"), &S::m_nOverCutLen);
    v(FileKey("Machine_IP"), &S::m_dwMachineIP);
    v(Edited("ConnectVia", E::List, 1242), &S::m_nConnectVia);
    v(Edited("NoCloseCurveFirst", E::Check, 1018), &S::m_bNoCloseCurveFirst);
    v(Edited("ImportMoveToXZero", E::Check, 1021), &S::m_bImportMoveToXZero);
    v(Edited("ImportMoveToYZero", E::Check, 1022), &S::m_bImportMoveToYZero);
    v(Edited("PltUnit", E::List, 1240), &S::m_nPltUnit);
    v(Edited("MainBoardSoftVer", E::List, 1241), &S::m_nMainBoardVer);
    v(Edited("SP1CLR", E::Colour, 1061), &C::m_clrSP1);
    v(Edited("SP2CLR", E::Colour, 1062), &C::m_clrSP2);
    v(Edited("SP3CLR", E::Colour, 1063), &C::m_clrSP3);
    v(Edited("SP4CLR", E::Colour, 1064), &C::m_clrSP4);
    v(Edited("SP5CLR", E::Colour, 1065), &C::m_clrSP5);
    v(Edited("SP6CLR", E::Colour, 1066), &C::m_clrSP6);
    v(Edited("SP7CLR", E::Colour, 1067), &C::m_clrSP7);
    v(Edited("SELCLR", E::Colour, 1068), &C::m_clrSel);
    v(Edited("ERRCLR", E::Colour, 1069), &C::m_clrErr);
    v(FileKey("DefPltDxfDir"), &S::m_strDefPltDxfDir);
    v(FileKey("DefPrjDir"), &S::m_strDefPrjDir);
    // Configured by whoever looks after the machine; the program never writes it.
    v(ReadOnlyKey("AccessCode"), &S::m_strAccessCode);
    v(Edited(nullptr, E::Check, 1015), &S::m_bRepeatCut);
}

// The value type of a member, also of an atomic one.
template <class T> struct CSettingValueType
{
    using type = T;
};
template <class T> struct CSettingValueType<std::atomic<T>>
{
    using type = T;
};

// The values of the settings the software settings dialog edits, by control.
using CSettingValues = std::map<int, long long>;

// The dialog's settings as g_Settings and g_ClrSet hold them now.
CSettingValues GetDialogSettings();
// Stores every value of the map whose control edits a setting.
void SetDialogSettings(const CSettingValues& values);
// The entry of a dialog control, or null.
const CSettingField* FindSettingField(int nControl);
// The keys of the settings file in the order they are read; bWrittenOnly leaves out the
// keys the program never writes.
std::vector<std::string> SettingsFileKeys(bool bWrittenOnly);
