// Shared helpers of the application tests: the one QApplication of the test binary, a
// scope that restores every persisted setting and the view transform, and event pumping.
#pragma once

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "geometry/ClrSet.h"
#include "geometry/Settings.h"

// Runs the event loop until done() holds or nMs passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int nMs = 5000)
{
    // The timer bounds the wait in wall time, and each processEvents call handles pending events
    // for at most 20 ms, so the loop can run past nMs by roughly one such slice.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // done() is evaluated once more after the loop, so a condition that became true during the
    // last slice still counts after the time ran out; with nMs of 0 or less no events are
    // processed and this is just done().
    return done();
}

// Lets deferred deletions (closed windows, finished sockets) happen.
inline void FlushDeletes()
{
    // Deferred deletions are sent explicitly because processEvents called outside a running event
    // loop does not carry them out; the processEvents after it then handles whatever those
    // deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Snapshots the g_Settings fields copied below and the whole g_ClrSet when constructed, and writes
// them back when destroyed, so a test may change them freely. Any other g_Settings field a test
// changes stays changed.
class CSettingsScope
{
public:
    // The values are copied in the initialiser list, so the scope has to exist before the test
    // touches any of them.
    CSettingsScope()
        : m_nLanguage(g_Settings.m_nLanguage), m_nDispSizeX(g_Settings.m_nDispSizeX),
          m_nDispSizeY(g_Settings.m_nDispSizeY), m_nCncStartX(g_Settings.m_nCncStartX),
          m_nCncStartY(g_Settings.m_nCncStartY),
          m_nDirllerDimension(g_Settings.m_nDirllerDimension),
          m_nDxfFileUnit(g_Settings.m_nDxfFileUnit), m_nPieceDistance(g_Settings.m_nPieceDistance),
          m_bDeletePltAfterImport(g_Settings.m_bDeletePltAfterImport),
          m_nBreakAngle(g_Settings.m_nBreakAngle), m_nOverCutLen(g_Settings.m_nOverCutLen),
          m_dwMachineIP(g_Settings.m_dwMachineIP), m_nConnectVia(g_Settings.m_nConnectVia),
          m_bNoCloseCurveFirst(g_Settings.m_bNoCloseCurveFirst),
          m_bImportMoveToXZero(g_Settings.m_bImportMoveToXZero),
          m_bImportMoveToYZero(g_Settings.m_bImportMoveToYZero), m_nPltUnit(g_Settings.m_nPltUnit),
          m_nMainBoardVer(g_Settings.m_nMainBoardVer),
          m_strDefPltDxfDir(g_Settings.m_strDefPltDxfDir),
          m_strDefPrjDir(g_Settings.m_strDefPrjDir), m_dScale(g_Settings.m_dScale),
          m_nClientW(g_Settings.m_nClientW), m_nClientH(g_Settings.m_nClientH),
          m_nScrollX(g_Settings.m_nScrollX), m_nScrollY(g_Settings.m_nScrollY),
          m_bExiting(g_Settings.m_bExiting), m_bRepeatCut(g_Settings.m_bRepeatCut),
          m_strAccessCode(g_Settings.m_strAccessCode), m_clr(g_ClrSet)
    {
    }
    // As a local or a fixture member, the destructor also runs when an ASSERT leaves the test
    // early, so the settings come back even after a failure.
    ~CSettingsScope()
    {
        CSettings& s = g_Settings;
        s.m_nLanguage = m_nLanguage;
        s.m_nDispSizeX = m_nDispSizeX;
        s.m_nDispSizeY = m_nDispSizeY;
        s.m_nCncStartX = m_nCncStartX;
        s.m_nCncStartY = m_nCncStartY;
        s.m_nDirllerDimension = m_nDirllerDimension;
        s.m_nDxfFileUnit = m_nDxfFileUnit;
        s.m_nPieceDistance = m_nPieceDistance;
        s.m_bDeletePltAfterImport = m_bDeletePltAfterImport;
        s.m_nBreakAngle = m_nBreakAngle;
        s.m_nOverCutLen = m_nOverCutLen;
        s.m_dwMachineIP = m_dwMachineIP;
        s.m_nConnectVia = m_nConnectVia;
        s.m_bNoCloseCurveFirst = m_bNoCloseCurveFirst;
        s.m_bImportMoveToXZero = m_bImportMoveToXZero;
        s.m_bImportMoveToYZero = m_bImportMoveToYZero;
        s.m_nPltUnit = m_nPltUnit;
        s.m_nMainBoardVer = m_nMainBoardVer;
        s.m_strDefPltDxfDir = m_strDefPltDxfDir;
        s.m_strDefPrjDir = m_strDefPrjDir;
        s.m_dScale = m_dScale;
        s.m_nClientW = m_nClientW;
        s.m_nClientH = m_nClientH;
        s.m_nScrollX = m_nScrollX;
        s.m_nScrollY = m_nScrollY;
        s.m_bExiting = m_bExiting;
        s.m_bRepeatCut = m_bRepeatCut;
        s.m_strAccessCode = m_strAccessCode;
        // The colour set is restored as a single whole-object assignment, not field by field.
        g_ClrSet = m_clr;
    }
    // Copying is deleted because a copy would write the same snapshot back a second time when it
    // is destroyed, possibly after a later scope has restored different values.
    CSettingsScope(const CSettingsScope&) = delete;
    CSettingsScope& operator=(const CSettingsScope&) = delete;

private:
    // Each field keeps the g_Settings member of the same name, and the destructor assigns them
    // back one for one.
    int m_nLanguage;
    int m_nDispSizeX;
    int m_nDispSizeY;
    int m_nCncStartX;
    int m_nCncStartY;
    int m_nDirllerDimension;
    int m_nDxfFileUnit;
    int m_nPieceDistance;
    BOOL m_bDeletePltAfterImport;
    int m_nBreakAngle;
    int m_nOverCutLen;
    DWORD m_dwMachineIP;
    int m_nConnectVia;
    BOOL m_bNoCloseCurveFirst;
    BOOL m_bImportMoveToXZero;
    BOOL m_bImportMoveToYZero;
    int m_nPltUnit;
    int m_nMainBoardVer;
    std::string m_strDefPltDxfDir;
    std::string m_strDefPrjDir;
    double m_dScale;
    int m_nClientW;
    int m_nClientH;
    int m_nScrollX;
    int m_nScrollY;
    BOOL m_bExiting;
    BOOL m_bRepeatCut;
    std::string m_strAccessCode;
    // Copy of the colour set g_ClrSet as it was when the scope began.
    CClrSet m_clr;
};
