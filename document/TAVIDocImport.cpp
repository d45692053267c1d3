// Plot and DXF import into the current page: the conversion of the readers' records into
// curves, the post-processing that follows it and the three import procedures.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <span>

#include "document/TAVIDoc.h"
#include "geometry/CurvePrefetch.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "import/Drawing.h"
#include "import/DxfConvert.h"
#include "import/HpglFile.h"
#include "platform/MessageBox.h"

namespace
{
// Pen-up moves up to this long continue the curve.
constexpr int kJoinMoveDistance = 4;

// DistanceInt(a, b) <= kJoinMoveDistance, decided in integers: whenever the distance can be
// that small its square is summed exactly, and the square root is correctly rounded.
bool IsJoinMove(const CPoint& a, const CPoint& b)
{
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    return dx >= -kJoinMoveDistance && dx <= kJoinMoveDistance && dy >= -kJoinMoveDistance &&
           dy <= kJoinMoveDistance && dx * dx + dy * dy <= kJoinMoveDistance * kJoinMoveDistance;
}

// x plus the page shift; plots far out saturate instead of overflowing.
int ShiftX(int x, int nShift)
{
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(x) + nShift, INT_MIN, INT_MAX));
}

// The converter's working state: the points of the curve being drawn, the pen and the page
// shift. The points gather in one reused array and each finished curve takes an exact copy,
// so a plot of many short strokes costs one allocation per curve for its points.
class CHpglCurveBuilder
{
public:
    explicit CHpglCurveBuilder(CCurveList& curves) : m_curves(curves)
    {
        for (const auto& pCurve : m_curves)
            AddToMaxX(pCurve->Pts());
    }

    void Points(std::span<const int> p)
    {
        if (p.size() < 2)
            return;
        const CPoint first(ShiftX(p[0], m_nShift), p[1]);
        if (m_aPts.empty() || m_aPts.back() != first)
            m_aPts.push_back(first);
        for (std::size_t i = 2; i + 1 < p.size(); i += 2)
            m_aPts.push_back(CPoint(ShiftX(p[i], m_nShift), p[i + 1]));
    }

    void Move(std::span<const int> p)
    {
        if (p.size() < 2)
            return;
        const CPoint pt(ShiftX(p[0], m_nShift), p[1]);
        if (m_aPts.empty())
        {
            m_aPts.push_back(pt);
        }
        else if (IsJoinMove(m_aPts.back(), pt))
        {
            m_aPts.back() = pt;
        }
        else
        {
            FinishCurve();
            m_aPts.push_back(pt);
        }
    }

    void Page()
    {
        FinishCurve();
        // The largest x of the page's curves so far, kept as they are added: working it
        // out again at every page advance would make many-page plots quadratic.
        if (!m_curves.empty())
            m_nShift = m_nMaxX;
        m_nPen = 1;
    }

    void Pen(std::span<const int> p)
    {
        int nPen = 1;
        if (!p.empty())
            nPen = p[0] < 1 ? 1 : (p[0] > 7 ? 2 : p[0]);
        if (nPen != m_nPen)
            FinishCurve();
        m_nPen = nPen;
    }

    void Finish() { FinishCurve(); }

    // The first nCount records of the list, in order.
    void Records(const CHpglInstructionList& records, std::size_t nCount)
    {
        auto it = records.begin();
        for (std::size_t i = 0; i < nCount; ++i, ++it)
        {
            const HpglInstruction rec = *it;
            switch (rec.nType)
            {
            case HI_POINTS:
                Points(rec.arrParams);
                break;
            case HI_MOVE:
                Move(rec.arrParams);
                break;
            case HI_PAGE:
                Page();
                break;
            case HI_PEN:
                Pen(rec.arrParams);
                break;
            default:
                break;
            }
        }
    }

private:
    // A curve with points goes to the page with the pen in effect; the pen of the curve
    // being drawn always follows the current pen.
    void FinishCurve()
    {
        if (m_aPts.empty())
            return;
        auto pCurve = std::make_unique<CCurve>();
        pCurve->m_nPen = m_nPen;
        pCurve->Pts().assign(m_aPts.begin(), m_aPts.end());
        AddToMaxX(m_aPts);
        m_curves.push_back(std::move(pCurve));
        m_aPts.clear();
    }

    // As the page box counts it: a curve without points has the box of the origin.
    void AddToMaxX(const CPointArray& pts)
    {
        if (pts.empty())
            AddX(0);
        for (const CPoint& pt : pts)
            AddX(pt.x);
    }

    void AddX(int x)
    {
        if (!m_bHasMaxX || x > m_nMaxX)
            m_nMaxX = x;
        m_bHasMaxX = true;
    }

    CCurveList& m_curves;
    CPointArray m_aPts;
    int m_nPen = 1;
    int m_nShift = 0;
    int m_nMaxX = 0;
    bool m_bHasMaxX = false;
};

bool IsFileOpenFailure(int nResult)
{
    if (nResult == 0)
        return false;
    AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "文件打开失败!", "File open failed!"), MB_OK);
    return true;
}

// The common end of every import: boxes, the optional move to zero, one undo step, redraw.
void FinishImport(CTAVIDoc& doc)
{
    doc.CalcPageBBox();
    if (g_Settings.m_bImportMoveToXZero)
        doc.MoveToXZero();
    if (g_Settings.m_bImportMoveToYZero)
        doc.MoveToYZero();
    doc.SaveUndoSnapshot();
    doc.GetNotify().UpdateAllViews();
}
} // namespace

BOOL IsDxfPath(const std::string& strPath)
{
    if (strPath.size() < 4)
        return FALSE;
    std::string strEnd = strPath.substr(strPath.size() - 4);
    for (char& ch : strEnd)
    {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return strEnd == ".DXF" ? TRUE : FALSE;
}

void CTAVIDoc::AddHpglCurves(const CHpglFile* pFile)
{
    CHpglCurveBuilder builder(PageCurves());
    builder.Records(pFile->m_arrInstructions, pFile->m_arrInstructions.size());
    builder.Finish();
}

BOOL CTAVIDoc::AddDxfCurves(const CDxfStore& store, int* pnSkipped)
{
    // All curves are made before the page takes any.
    DxfConversion conv = DxfDrawingToCurves(store, g_Settings.m_nDxfFileUnit);
    if (pnSkipped)
        *pnSkipped = conv.nSkipped;
    if (conv.bTooLarge)
        return FALSE;
    CCurveList added;
    added.reserve(conv.aCurves.size());
    for (DxfCurve& dxfCurve : conv.aCurves)
    {
        auto pCurve = std::make_unique<CCurve>();
        pCurve->m_nTool = dxfCurve.nTool;
        pCurve->Pts() = std::move(dxfCurve.aPoints);
        added.push_back(std::move(pCurve));
    }
    // Room first: once it is there, moving the curves in cannot fail half-way.
    CCurveList& curves = PageCurves();
    curves.reserve(curves.size() + added.size());
    for (auto& pCurve : added)
        curves.push_back(std::move(pCurve));
    return TRUE;
}

namespace
{
// One walk: each curve is cleaned, and kept when something is left of it, then handed to
// keep. A dot of pen 2 or higher stays: it becomes a drill point.
template <typename Keep> void CompactDegenerate(CCurveList& curves, Keep keep)
{
    std::size_t nKept = 0;
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        PrefetchCurveAhead(curves, i);
        CCurve& curve = *curves[i];
        curve.RemoveCollinear();
        const std::size_t n = curve.Pts().size();
        if (n == 0 || (n == 1 && curve.m_nPen < 2))
            continue;
        keep(curve, n);
        if (nKept != i)
            curves[nKept] = std::move(curves[i]);
        ++nKept;
    }
    curves.resize(nKept);
}
} // namespace

void CTAVIDoc::RemoveDegenerateCurves()
{
    CompactDegenerate(PageCurves(), [](CCurve&, std::size_t) {});
}

void CTAVIDoc::TidyImportedCurves()
{
    // RemoveDegenerateCurves and ToolFromPen in one walk: a plot of tens of thousands of
    // curves waits on every curve's memory in each walk.
    CompactDegenerate(PageCurves(),
                      [](CCurve& curve, std::size_t n) {
                          curve.m_nTool = n >= 2 ? (curve.m_nPen < 7 ? int{curve.m_nPen} : TOOL_PEN)
                                                 : TOOL_DRILL;
                      });
}

void CTAVIDoc::ToolFromPen()
{
    for (auto& pCurve : PageCurves())
    {
        if (pCurve->Pts().size() >= 2)
            pCurve->m_nTool = pCurve->m_nPen < 7 ? int{pCurve->m_nPen} : TOOL_PEN;
        else
            pCurve->m_nTool = TOOL_DRILL;
    }
}

void CTAVIDoc::PointsToDrills()
{
    for (auto& pCurve : PageCurves())
    {
        if (pCurve->Pts().size() < 2)
            pCurve->m_nTool = TOOL_DRILL;
    }
}

void CTAVIDoc::PaperCutPostProcess()
{
    m_nMode = MODE_SEL_CURVE;
    Notify().RefreshMode();
    ClearPieceSelection();
    DissolvePieces();
    for (int k = TOOL_MILL3; k <= TOOL_MILL6; ++k)
        ReplaceTool(k, TOOL_KNIFE);
}

void CTAVIDoc::RemoveShortCurves()
{
    std::erase_if(PageCurves(), [](const auto& pCurve) { return pCurve->Pts().size() < 2; });
}

BOOL CTAVIDoc::ImportPlt(const std::string& strPath)
{
    return ImportPlotFile(strPath, FALSE);
}

BOOL CTAVIDoc::ImportPltPaperCut(const std::string& strPath)
{
    return ImportPlotFile(strPath, TRUE);
}

BOOL CTAVIDoc::ImportPlotFile(const std::string& strPath, BOOL bPaperCut)
{
    {
        // The records become curves as they are read, into a list of their own: the reader
        // never holds the whole plot's records, and the page is only touched once the file
        // has read. The page is cleared before the curves come in, so the plot's curves
        // start from nothing, as AddHpglCurves on an empty page.
        CCurveList read;
        CHpglCurveBuilder builder(read);
        CHpglFile file;
        file.m_strPathName = strPath;
        file.m_recordSink = [&builder](const CHpglInstructionList& records, std::size_t nCount)
        { builder.Records(records, nCount); };
        // A file that does not read leaves the page, the mode and the undo list alone.
        if (IsFileOpenFailure(file.LoadFile()))
            return FALSE;
        builder.Finish();

        m_nMode = MODE_NONE;
        // The curves waiting in curve-order mode belong to the page again before it is
        // cleared; the main window's mode refresh would do the same.
        ReturnSeqCurves();
        Notify().RefreshMode();
        ClearPageCurves();
        PageCurves() = std::move(read);
    }
    if (g_Settings.m_nPltUnit == PLT_UNIT_0254)
        ScalePage(1.016, 1.016);
    // Every curve left with fewer than two points is a drill point from here on, which is
    // all PointsToDrills would do after it.
    TidyImportedCurves();
    if (bPaperCut)
    {
        PaperCutPostProcess();
        RemoveShortCurves();
    }
    FinishImport(*this);
    // A file that cannot be deleted is left without a word.
    if (g_Settings.m_bDeletePltAfterImport)
        std::remove(strPath.c_str());
    return TRUE;
}

BOOL CTAVIDoc::LoadDxf(CDrawing& drawing, const std::string& strPath)
{
    if (drawing.HasStore())
        drawing.DestroyStore();
    if (!drawing.CreateStore())
    {
        AfxMessageBox("Fatal error on creating CDrawing!", MB_OK | MB_ICONERROR, "Error");
        return FALSE;
    }
    const int nLanguage = g_Settings.m_nLanguage;
    const std::string strTooLarge =
        ChooseText(nLanguage, "Error while loading dxf file!\n图形太大，无法导入。",
                   "Error while loading dxf file!\nThe drawing is too large to import.");
    int nSkipped = 0;
    BOOL bAdded = FALSE;
    try
    {
        if (!drawing.LoadDxfFile(strPath))
        {
            const bool bTooLarge = drawing.LoadError() == DXF_LOAD_TOO_LARGE;
            drawing.DestroyStore();
            AfxMessageBox(bTooLarge ? strTooLarge : "Error while loading dxf file!",
                          MB_OK | MB_ICONERROR, "Error");
            return FALSE;
        }
        bAdded = AddDxfCurves(drawing.Store(), &nSkipped);
    }
    catch (const std::bad_alloc&)
    {
        bAdded = FALSE;
    }
    drawing.DestroyStore();
    if (!bAdded)
    {
        AfxMessageBox(strTooLarge, MB_OK | MB_ICONERROR, "Error");
        return FALSE;
    }

    FinishImport(*this);
    // Told once for the whole import, not once per entity.
    if (nSkipped > 0)
    {
        const std::string strCount = std::to_string(nSkipped);
        AfxMessageBox(ChooseText(nLanguage,
                                 "有 " + strCount + " 个图元过大、超出坐标范围或数值无效，已跳过。",
                                 strCount + " entities were skipped: too large, outside the "
                                            "coordinate range or with invalid numbers."),
                      MB_OK | MB_ICONWARNING);
    }
    return TRUE;
}

BOOL CTAVIDoc::ImportFile(CDrawing& drawing, const std::string& strPath)
{
    return IsDxfPath(strPath) ? LoadDxf(drawing, strPath) : ImportPlt(strPath);
}
