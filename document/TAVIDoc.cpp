/*
 * Keeps the project's pages, title, path and modified state, and works on the current page's loose
 * curves and pieces. A new or opened project starts from an emptied document and a fresh undo
 * list. The page-wide operations take m_nCurPage as the page. Curve-order mode moves the selected
 * curves of page m_nSeqPage into m_arrSeqCurves. Clicks move them back one by one to the end of
 * that page's list, which becomes their cutting order. ReturnSeqCurves puts back whatever is left,
 * and StartCurveOrder calls it before taking new curves.
 */
#include "document/TAVIDoc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "document/Undo.h"
#include "geometry/CurvePrefetch.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

// OnNewDocument reads it and then counts it up, so the first new project is numbered 001.
int g_nNewDocNumber = 1;

namespace
{
// Stands in for the main window until one is set.
class CNullNotify : public CDocNotify
{
public:
    void RefreshMode() override {}
    void UpdateAllViews() override {}
    void TitleChanged() override {}
    void AddToRecentFileList(const std::string&) override {}
    bool PromptSavePath(const std::string&, std::string&) override { return false; }
};

// Box minima may come from a file unchecked; their negation must not be undefined.
int Negate(int n)
{
    // Unsigned wraparound avoids signed overflow: n = -5 gives 0u - 0xFFFFFFFB = 5, and INT_MIN
    // maps to itself instead of being undefined.
    return static_cast<int>(0u - static_cast<std::uint32_t>(n));
}
} // namespace

CTAVIDoc::CTAVIDoc()
{
    // The empty project is the first snapshot and counts as unmodified, so undo stops at it.
    SaveUndoSnapshot();
    SetModifiedFlag(FALSE);
    g_nUndoPos = 0;
}

CTAVIDoc::~CTAVIDoc()
{
    DeleteContents();
}

CDocNotify& CTAVIDoc::Notify() const
{
    static CNullNotify s_nullNotify;
    // A function-local static object stands in, so callers never check for a null window. Its
    // PromptSavePath returns false, which cancels Save As.
    return m_pNotify ? *m_pNotify : s_nullNotify;
}

void CTAVIDoc::DeleteContents()
{
    for (int p = 0; p < PAGE_COUNT; ++p)
    {
        m_arrPieces[static_cast<std::size_t>(p)].clear();
        m_arrCurves[static_cast<std::size_t>(p)].clear();
    }
    m_arrListPieces.clear();
    // The waiting curves belong to a page that is gone now.
    m_arrSeqCurves.clear();
    // A kept answer describes a page that no longer exists.
    ForgetCompensationAsSet();
}

BOOL CTAVIDoc::OnNewDocument()
{
    const int nNumber = g_nNewDocNumber++;
    char szNumber[16];
    // The number is padded to three digits: 7 becomes "007", and 1234 stays "1234", which still
    // fits the buffer.
    std::snprintf(szNumber, sizeof szNumber, "%03d", nNumber);
    SetTitle((g_Settings.m_nLanguage == LANG_CHINESE ? "模板工程" : "MillPrj") +
             std::string(szNumber));
    // The contents are emptied before StartUndoList, so the list's only snapshot is the empty
    // project.
    DeleteContents();
    m_strPathName.clear();
    StartUndoList();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CTAVIDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    const int nAnswer = AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "工程文件改变，是否保存?",
                                                 "File modified,Save Document?"),
                                      MB_YESNO);
    // Any answer but Yes returns TRUE, so the caller may discard the project unsaved.
    if (nAnswer != IDYES)
        return TRUE;
    return DoFileSave();
}

void CTAVIDoc::SetTitle(const std::string& strTitle)
{
    m_strTitle = strTitle;
    Notify().TitleChanged();
}

void CTAVIDoc::SetPathName(const std::string& strPathName)
{
    m_strPathName = strPathName;
    // Only '/' counts as a separator: "a/b/c.prj" gives the title "c.prj", and a path without a
    // slash is the whole title.
    const std::size_t nSlash = strPathName.find_last_of('/');
    SetTitle(nSlash == std::string::npos ? strPathName : strPathName.substr(nSlash + 1));
}

void CTAVIDoc::UpdateScreenPts()
{
    for (auto& pCurve : PageCurves())
        pCurve->UpdateScreenPts();
    for (auto& pPiece : PagePieces())
        pPiece->UpdateScreenPts();
}

void CTAVIDoc::ClearPageCurves()
{
    CCurveList& curves = PageCurves();
    while (!curves.empty())
        curves.pop_back();
}

void CTAVIDoc::CalcPageBBox()
{
    CCurveList& curves = PageCurves();
    if (curves.empty())
    {
        // An empty page gets a zero box, so a later MoveToXZero or MoveToYZero moves nothing.
        m_nMinX = m_nMaxX = m_nMinY = m_nMaxY = 0;
        return;
    }
    // One walk: each curve's box is taken into the page's as soon as it is known.
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        PrefetchCurveAhead(curves, i);
        CCurve& curve = *curves[i];
        curve.CalcBoundingBox();
        // The first curve seeds the box instead of 0, which would pull a box lying wholly at
        // positive coordinates out to the origin.
        if (i == 0)
        {
            m_nMinX = curve.m_nMinX;
            m_nMaxX = curve.m_nMaxX;
            m_nMinY = curve.m_nMinY;
            m_nMaxY = curve.m_nMaxY;
            continue;
        }
        m_nMinX = std::min(m_nMinX, curve.m_nMinX);
        m_nMaxX = std::max(m_nMaxX, curve.m_nMaxX);
        m_nMinY = std::min(m_nMinY, curve.m_nMinY);
        m_nMaxY = std::max(m_nMaxY, curve.m_nMaxY);
    }
}

void CTAVIDoc::MoveToXZero()
{
    // This uses the box from the last CalcPageBBox: with m_nMinX 150, dx is -150 and the page's
    // left edge lands on x 0.
    const int dx = Negate(m_nMinX);
    for (auto& pCurve : PageCurves())
        pCurve->Move(dx, 0);
}

void CTAVIDoc::MoveToYZero()
{
    const int dy = Negate(m_nMinY);
    for (auto& pCurve : PageCurves())
        pCurve->Move(0, dy);
}

void CTAVIDoc::ScalePage(double sx, double sy)
{
    for (auto& pCurve : PageCurves())
        pCurve->Scale(sx, sy);
}

CCurve* CTAVIDoc::GetFirstSelectedCurve() const
{
    for (const auto& pCurve : PageCurves())
    {
        if (pCurve->m_bSelected)
            return pCurve.get();
    }
    return nullptr;
}

int CTAVIDoc::CountSelectedCurves() const
{
    return static_cast<int>(std::count_if(PageCurves().begin(), PageCurves().end(),
                                          [](const auto& pCurve) { return pCurve->m_bSelected; }));
}

int CTAVIDoc::HasSelectedPiece() const
{
    for (const auto& pPiece : PagePieces())
    {
        if (pPiece->m_nState == PIECE_SELECTED)
            return 1;
    }
    return 0;
}

BOOL CTAVIDoc::StartCurveOrder()
{
    if (!GetFirstSelectedCurve())
        return FALSE;
    // Curves still waiting from an earlier start would otherwise drop out of every list.
    ReturnSeqCurves();
    m_nSeqPage = m_nCurPage;
    CCurveList& curves = PageCurves();
    CCurveList keep;
    keep.reserve(curves.size());
    // Each pointer is moved out once, and both lists keep page order. The assignment after the
    // loop drops the emptied entries.
    for (auto& pCurve : curves)
    {
        if (pCurve->m_bSelected)
        {
            pCurve->m_bSelected = FALSE;
            m_arrSeqCurves.push_back(std::move(pCurve));
        }
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);
    return TRUE;
}

BOOL CTAVIDoc::PickSeqCurveAt(int x, int y)
{
    for (auto it = m_arrSeqCurves.begin(); it != m_arrSeqCurves.end(); ++it)
    {
        if ((*it)->HitTest(x, y))
        {
            // The hit curve goes to the end of the page it came from, even when another page is
            // now shown. The iterator is not used again after the erase.
            m_arrCurves[static_cast<std::size_t>(m_nSeqPage)].push_back(std::move(*it));
            m_arrSeqCurves.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void CTAVIDoc::ReturnSeqCurves()
{
    // They go back to the page they came from, also when another page is shown by now.
    CCurveList& curves = m_arrCurves[static_cast<std::size_t>(m_nSeqPage)];
    for (auto& pCurve : m_arrSeqCurves)
        curves.push_back(std::move(pCurve));
    m_arrSeqCurves.clear();
}
