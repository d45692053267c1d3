// The one settings object: the values of the settings file, the program's paths, the view
// transform, the machine's working values, the last values of some tool dialogs and the
// run-time switches that worker threads read.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "platform/Types.h"

enum LinkKind : int
{
    LINK_ETHERNET = 0, // any other value selects USB
    LINK_USB = 1,
};

enum LanguageId : int
{
    LANG_CHINESE = 0, // any other value selects the English twin
    LANG_ENGLISH = 1,
};

enum PltUnitKind : int
{
    PLT_UNIT_0250 = 0, // 0.0250 mm: one plotter unit is one drawing unit
    PLT_UNIT_0254 = 1, // 0.0254 mm: the import scales by 1.016
};

enum MainBoardVer : int
{
    MAINBOARD_V0 = 0,
    MAINBOARD_V1 = 1,
};

// 192.168.1.100 with the first octet in the lowest byte.
constexpr DWORD kDefaultMachineIP = 0x6401A8C0u;

// The code that unlocks the advanced fields of the machine settings dialog, unless the
// settings file configures another.
constexpr const char* kDefaultAccessCode = "vq";

// Members that another thread reads or writes are atomics, so a reader sees a whole value;
// the machine working values are also written as a set under m_mtxMachine, which a reader
// that needs a consistent set takes.
class CSettings
{
public:
    CSettings();
    virtual ~CSettings();

    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // True when the link choice selects USB.
    bool UsesUsb() const { return m_nConnectVia.load() != LINK_ETHERNET; }

    // Keep the folder of a chosen file, with its trailing '/', as the next dialogs' start.
    void SetDefPltDxfDir(const std::string& strPath);
    void SetDefPrjDir(const std::string& strPath);

    std::string m_strExeDir;
    std::string m_strExePath;
    std::string m_strFontHzPath;
    std::string m_strFontEnPath;
    std::string m_strOlpv1Path;
    std::string m_strOlpv2Path;
    std::string m_strOlpv3Path;
    std::string m_strDefPltDxfDir;
    std::string m_strDefPrjDir;
    // Read from the settings file, never written back, never shown.
    std::string m_strAccessCode = kDefaultAccessCode;

    // View transform (user-interface thread only).
    double m_dScale = 0.0;
    int m_nClientW = 0;
    int m_nClientH = 0;
    int m_nDispSizeX = 1500;
    int m_nDispSizeY = 1000;
    int m_nScrollX = 0;
    int m_nScrollY = 0;

    int m_nCncStartX = 0;
    int m_nCncStartY = 0;
    std::atomic<BOOL> m_bRepeatCut{FALSE};
    int m_nMainBoardVer = MAINBOARD_V0;
    int m_nExtendStart = 10;
    int m_nExtendEnd = 10;
    BOOL m_bExtendMerge = TRUE;
    int m_nDirllerDimension = 300;
    int m_nPieceDistance = 14;
    BOOL m_bDeletePltAfterImport = FALSE;
    int m_nBreakAngle = 15;
    int m_nDxfFileUnit = 40;
    std::atomic<BOOL> m_bPollEnable{TRUE};
    std::atomic<DWORD> m_dwMachineIP{kDefaultMachineIP};
    double m_dSlotWidth = 8.0;

    // Machine working values: mirror the parameter block of the machine.
    std::recursive_mutex m_mtxMachine;
    std::atomic<double> m_dXPulsePerMm{160.0};
    std::atomic<double> m_dYPulsePerMm{160.0};
    std::atomic<double> m_dZPulsePerMm{2530.0};
    std::atomic<int> m_nAccLen{75};
    std::atomic<int> m_nXTravel{1200};
    std::atomic<int> m_nYTravel{900};
    std::atomic<int> m_nPenOffX{50};
    std::atomic<int> m_nPenOffY{50};
    std::atomic<int> m_nKnifeOffX{50};
    std::atomic<int> m_nKnifeOffY{50};
    std::atomic<int> m_nXOutPerM{10000};
    std::atomic<int> m_nYOutPerM{10000};
    std::atomic<int> m_nDrawSpeed{3};
    std::atomic<int> m_nMillSpeed{5};
    std::atomic<int> m_nCutSpeed{3};
    std::atomic<int> m_nIdleSpeed{3};
    int m_nOverCutLen = 6;
    std::atomic<int> m_nPerpCorr{100};
    std::atomic<int> m_nZIdlePos{0};
    std::array<std::atomic<int>, 4> m_anMillDepth{130, 120, 110, 100};
    std::atomic<int> m_nDrillDepth{130};
    std::atomic<int> m_nPenPressure{30};
    std::atomic<int> m_nKnifePressure{30};
    std::atomic<int> m_nMotorDelay{10};
    std::atomic<BOOL> m_bAutoAirPump{TRUE};

    // Run-time switches.
    std::atomic<BOOL> m_bExiting{FALSE};
    std::atomic<BOOL> m_bSimStop{FALSE};
    std::atomic<int> m_nConnectVia{LINK_ETHERNET};
    BOOL m_bSlotRoundEnds = TRUE;
    int m_nDrillSpacing = 80;
    std::atomic<int> m_nLanguage{LANG_CHINESE};
    BOOL m_bNoCloseCurveFirst = FALSE;
    BOOL m_bImportMoveToXZero = FALSE;
    BOOL m_bImportMoveToYZero = FALSE;
    int m_nPltUnit = PLT_UNIT_0250;
};

extern CSettings g_Settings;
