#include "app/SettingsFile.h"

#include "geometry/ClrSet.h"
#include "geometry/Settings.h"
#include "platform/ProfileIni.h"

const char* const kSettingsKeys[29] = {
    "Language",
    "DISP_SIZE_X",
    "DISP_SIZE_Y",
    "CNC_START_X",
    "CNC_START_Y",
    "DirllerDimension",
    "DxfFileUnit",
    "PieceDistance",
    "DeletePltAfterImport",
    "BreakAngle",
    "OverCutLen",
    "Machine_IP",
    "ConnectVia",
    "NoCloseCurveFirst",
    "ImportMoveToXZero",
    "ImportMoveToYZero",
    "PltUnit",
    "MainBoardSoftVer",
    "SP1CLR",
    "SP2CLR",
    "SP3CLR",
    "SP4CLR",
    "SP5CLR",
    "SP6CLR",
    "SP7CLR",
    "SELCLR",
    "ERRCLR",
    "DefPltDxfDir",
    "DefPrjDir",
};

namespace
{
constexpr int kDefDispSizeX = 1500;
constexpr int kDefDispSizeY = 1000;

// Addresses and colours go through the file as signed 32-bit numbers.
DWORD ReadDword(const CProfileIni& ini, const char* pszKey, DWORD dwDefault)
{
    return static_cast<DWORD>(ini.GetInt(kSettingsSection, pszKey, static_cast<int>(dwDefault)));
}

void WriteDword(CProfileIni& ini, const char* pszKey, DWORD dwValue)
{
    ini.WriteInt(kSettingsSection, pszKey, static_cast<int>(dwValue));
}

int ReadInt(const CProfileIni& ini, const char* pszKey, int nDefault)
{
    return ini.GetInt(kSettingsSection, pszKey, nDefault);
}

void WriteInt(CProfileIni& ini, const char* pszKey, int nValue)
{
    ini.WriteInt(kSettingsSection, pszKey, nValue);
}

// A folder name with a line break cannot be one value of a line; it is not kept, so it
// can never add keys of its own to the file.
void WriteFolder(CProfileIni& ini, const char* pszKey, const std::string& strFolder)
{
    const bool bOneLine = strFolder.find_first_of("\r\n") == std::string::npos;
    ini.WriteString(kSettingsSection, pszKey, bOneLine ? strFolder : std::string());
}
} // namespace

void ReadSettings(const CProfileIni& ini)
{
    CSettings& s = g_Settings;
    CClrSet& c = g_ClrSet;
    s.m_nLanguage = ReadInt(ini, "Language", LANG_CHINESE);
    s.m_nDispSizeX = ReadInt(ini, "DISP_SIZE_X", kDefDispSizeX);
    s.m_nDispSizeY = ReadInt(ini, "DISP_SIZE_Y", kDefDispSizeY);
    if (s.m_nDispSizeX == 0)
        s.m_nDispSizeX = kDefDispSizeX;
    if (s.m_nDispSizeY == 0)
        s.m_nDispSizeY = kDefDispSizeY;
    s.m_nCncStartX = ReadInt(ini, "CNC_START_X", 0);
    s.m_nCncStartY = ReadInt(ini, "CNC_START_Y", 0);
    s.m_nDirllerDimension = ReadInt(ini, "DirllerDimension", 300);
    s.m_nDxfFileUnit = ReadInt(ini, "DxfFileUnit", 40);
    s.m_nPieceDistance = ReadInt(ini, "PieceDistance", 14);
    s.m_bDeletePltAfterImport = ReadInt(ini, "DeletePltAfterImport", FALSE);
    s.m_nBreakAngle = ReadInt(ini, "BreakAngle", 15);
    s.m_nOverCutLen = ReadInt(ini, "OverCutLen", 6);
    s.m_dwMachineIP = ReadDword(ini, "Machine_IP", kDefaultMachineIP);
    s.m_nConnectVia = ReadInt(ini, "ConnectVia", LINK_ETHERNET);
    s.m_bNoCloseCurveFirst = ReadInt(ini, "NoCloseCurveFirst", FALSE);
    s.m_bImportMoveToXZero = ReadInt(ini, "ImportMoveToXZero", FALSE);
    s.m_bImportMoveToYZero = ReadInt(ini, "ImportMoveToYZero", FALSE);
    s.m_nPltUnit = ReadInt(ini, "PltUnit", PLT_UNIT_0250);
    s.m_nMainBoardVer = ReadInt(ini, "MainBoardSoftVer", MAINBOARD_V0);
    c.m_clrSP1 = ReadDword(ini, "SP1CLR", CClrSet::kDefSP1);
    c.m_clrSP2 = ReadDword(ini, "SP2CLR", CClrSet::kDefSP2);
    c.m_clrSP3 = ReadDword(ini, "SP3CLR", CClrSet::kDefSP3);
    c.m_clrSP4 = ReadDword(ini, "SP4CLR", CClrSet::kDefSP4);
    c.m_clrSP5 = ReadDword(ini, "SP5CLR", CClrSet::kDefSP5);
    c.m_clrSP6 = ReadDword(ini, "SP6CLR", CClrSet::kDefSP6);
    c.m_clrSP7 = ReadDword(ini, "SP7CLR", CClrSet::kDefSP7);
    c.m_clrSel = ReadDword(ini, "SELCLR", CClrSet::kDefSel);
    c.m_clrErr = ReadDword(ini, "ERRCLR", CClrSet::kDefErr);
    s.m_strDefPltDxfDir = ini.GetString(kSettingsSection, "DefPltDxfDir", "");
    s.m_strDefPrjDir = ini.GetString(kSettingsSection, "DefPrjDir", "");
}

void WriteSettings(CProfileIni& ini)
{
    const CSettings& s = g_Settings;
    const CClrSet& c = g_ClrSet;
    WriteInt(ini, "Language", s.m_nLanguage);
    WriteInt(ini, "DISP_SIZE_X", s.m_nDispSizeX);
    WriteInt(ini, "DISP_SIZE_Y", s.m_nDispSizeY);
    WriteInt(ini, "CNC_START_X", s.m_nCncStartX);
    WriteInt(ini, "CNC_START_Y", s.m_nCncStartY);
    WriteInt(ini, "DirllerDimension", s.m_nDirllerDimension);
    WriteInt(ini, "DxfFileUnit", s.m_nDxfFileUnit);
    WriteInt(ini, "PieceDistance", s.m_nPieceDistance);
    WriteInt(ini, "DeletePltAfterImport", s.m_bDeletePltAfterImport);
    WriteInt(ini, "OverCutLen", s.m_nOverCutLen);
    WriteInt(ini, "BreakAngle", s.m_nBreakAngle);
    WriteDword(ini, "Machine_IP", s.m_dwMachineIP);
    WriteInt(ini, "ConnectVia", s.m_nConnectVia);
    WriteInt(ini, "NoCloseCurveFirst", s.m_bNoCloseCurveFirst);
    WriteInt(ini, "ImportMoveToXZero", s.m_bImportMoveToXZero);
    WriteInt(ini, "ImportMoveToYZero", s.m_bImportMoveToYZero);
    WriteInt(ini, "PltUnit", s.m_nPltUnit);
    WriteInt(ini, "MainBoardSoftVer", s.m_nMainBoardVer);
    WriteDword(ini, "SP1CLR", c.m_clrSP1);
    WriteDword(ini, "SP2CLR", c.m_clrSP2);
    WriteDword(ini, "SP3CLR", c.m_clrSP3);
    WriteDword(ini, "SP4CLR", c.m_clrSP4);
    WriteDword(ini, "SP5CLR", c.m_clrSP5);
    WriteDword(ini, "SP6CLR", c.m_clrSP6);
    WriteDword(ini, "SP7CLR", c.m_clrSP7);
    WriteDword(ini, "SELCLR", c.m_clrSel);
    WriteDword(ini, "ERRCLR", c.m_clrErr);
    WriteFolder(ini, "DefPltDxfDir", s.m_strDefPltDxfDir);
    WriteFolder(ini, "DefPrjDir", s.m_strDefPrjDir);
}

void LoadSettingsFile(const std::string& strPath)
{
    CProfileIni ini;
    if (!ini.Load(strPath))
        ini = CProfileIni();
    ReadSettings(ini);
}

bool SaveSettingsFile(const std::string& strPath, std::string* pstrError)
{
    // Lines the program does not own stay as they were, as a profile write leaves them.
    CProfileIni ini;
    if (!ini.Load(strPath))
        ini = CProfileIni();
    WriteSettings(ini);
    return ini.Save(strPath, pstrError);
}
