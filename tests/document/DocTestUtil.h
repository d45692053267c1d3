// Shared helpers of the document tests: byte builders for project files, curve and piece
// builders, a recording main window and a fixture that resets the program-wide state the
// document touches (undo list, tag, language, view, message boxes).
#pragma once

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/DocNotify.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"
#include "support/ViewSettingsScope.h"

inline std::ostream& operator<<(std::ostream& os, const CPoint& pt)
{
    return os << '(' << pt.x << ',' << pt.y << ')';
}

inline std::string Le16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string Le32(long long v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The class description that precedes the first object of a class.
inline std::string NewClass(const std::string& strName)
{
    return Le16(0xFFFF) + Le16(1) + Le16(static_cast<unsigned>(strName.size())) + strName;
}

// A curve record with the default tag.
inline std::string CurveRecord(int nOutline, int nComp, int nClosed, int nTool,
                               const std::vector<CPoint>& pts, int nMaxX, int nMaxY, int nMinX,
                               int nMinY)
{
    std::string s = Le32(nOutline) + std::string("\x04TKSN", 5) + Le32(nComp) + Le32(nClosed) +
                    Le32(nTool) + Le32(nMaxX) + Le32(nMaxY) + Le32(nMinX) + Le32(nMinY) +
                    Le16(static_cast<unsigned>(pts.size()));
    for (const CPoint& pt : pts)
        s += Le32(pt.x) + Le32(pt.y);
    return s;
}

// A curve with its box and closed flag worked out.
inline std::unique_ptr<CCurve> NewCurve(const std::vector<CPoint>& pts, int nTool = TOOL_MILL3)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

inline std::unique_ptr<CPiece> NewPiece(std::vector<std::unique_ptr<CCurve>> curves)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves = std::move(curves);
    pPiece->RecalcBoundingBox();
    return pPiece;
}

// The window's mode changes, as the main window makes them.
inline void EnterPieceSelection(CTAVIDoc& doc)
{
    doc.m_nMode = MODE_SEL_PIECE;
    doc.ClearCurveSelection();
    doc.BuildPieces();
    doc.CheckPieceSpacing();
}

inline void EnterCurveSelection(CTAVIDoc& doc)
{
    doc.m_nMode = MODE_SEL_CURVE;
    doc.ClearPieceSelection();
    doc.DissolvePieces();
}

// The main window as the document sees it: records every call.
class CNotifyRecorder : public CDocNotify
{
public:
    void RefreshMode() override { m_aCalls.push_back("RefreshMode"); }
    void UpdateAllViews() override { m_aCalls.push_back("UpdateAllViews"); }
    void TitleChanged() override { m_aCalls.push_back("TitleChanged"); }
    void AddToRecentFileList(const std::string& strPath) override
    {
        m_aCalls.push_back("AddToRecentFileList " + strPath);
    }
    // Answers with the queued paths; an empty queue cancels.
    bool PromptSavePath(const std::string& strSuggested, std::string& strPath) override
    {
        m_aCalls.push_back("PromptSavePath " + strSuggested);
        if (m_aPaths.empty())
            return false;
        strPath = m_aPaths.front();
        m_aPaths.pop_front();
        return true;
    }

    std::vector<std::string> m_aCalls;
    std::deque<std::string> m_aPaths;
};

class DocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strTag = g_strTag;
        m_nLanguage = g_Settings.m_nLanguage;
        g_strTag = "TKSN";
        g_Settings.m_nLanguage = LANG_CHINESE;
        g_arrUndo.clear();
        g_nUndoPos = 0;
    }
    void TearDown() override
    {
        g_arrUndo.clear();
        g_nUndoPos = 0;
        g_strTag = m_strTag;
        g_Settings.m_nLanguage = m_nLanguage;
    }

    CMessageBoxRecorder m_messages;

private:
    // A 1:1 view: world (x, y) is pixel (x + 80, 550 - y).
    CViewSettingsScope m_view;
    std::string m_strTag;
    int m_nLanguage = 0;
};

// Total number of curves and pieces a document holds in all its lists.
inline std::size_t CountObjects(const CTAVIDoc& doc)
{
    std::size_t n = doc.m_arrListPieces.size() + doc.m_arrSeqCurves.size();
    for (int p = 0; p < PAGE_COUNT; ++p)
        n += doc.m_arrCurves[static_cast<std::size_t>(p)].size() +
             doc.m_arrPieces[static_cast<std::size_t>(p)].size();
    return n;
}
