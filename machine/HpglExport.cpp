/*
 * Turns the page's curves into HPGL text and writes it to a .plt file in one atomic step,
 * reporting a failure in a message box. ExportCurrentPage fixes the extension, takes the document
 * out of its current mode and its pieces apart, then calls ExportPlt, which formats through
 * FormatCurves. The curve loop tracks the current pen so a pen command is written only when the
 * tool changes.
 */
#include "machine/HpglExport.h"

#include <charconv>

#include "geometry/Settings.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace
{
void AppendInt(std::string& s, int v)
{
    // Sixteen bytes hold any 32-bit int, whose longest form is 11 characters.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
}

void AppendPoint(std::string& s, const CPoint& pt)
{
    AppendInt(s, pt.x);
    s += ',';
    AppendInt(s, pt.y);
}
} // namespace

// A pen curve (0,0),(10,5) of the starting tool gives "IN;SP1;PU0,0;PD0,0,10,5;SP0;PU;PG;\r\n";
// the first point is written again after PD. A non-drill curve with fewer than two points is
// skipped.
std::string CHpglExport::FormatCurves(const CCurveList& curves)
{
    std::string s = "IN;SP1;";
    int nPen = TOOL_PEN;
    for (const auto& pCurve : curves)
    {
        // The pen changes before the point test, so a skipped curve can still switch it.
        if (pCurve->m_nTool != nPen)
        {
            nPen = pCurve->m_nTool;
            s += "SP";
            AppendInt(s, nPen);
            s += ';';
        }
        const CPointArray& pts = pCurve->Pts();
        // A drill hole is a pen lift to its first point and a pen down at that same point.
        if (pCurve->m_nTool == TOOL_DRILL)
        {
            // A drill hole without a point has nothing to write.
            if (pts.empty())
                continue;
            s += "PU";
            AppendPoint(s, pts[0]);
            s += ";PD";
            AppendPoint(s, pts[0]);
            s += ';';
        }
        else if (pts.size() >= 2)
        {
            s += "PU";
            AppendPoint(s, pts[0]);
            s += ";PD";
            for (std::size_t i = 0; i < pts.size(); ++i)
            {
                if (i > 0)
                    s += ',';
                AppendPoint(s, pts[i]);
            }
            s += ';';
        }
    }
    s += "SP0;PU;PG;\r\n";
    return s;
}

std::string CHpglExport::ExportPath(const std::string& strChosen)
{
    // Only names of at least five characters are tested, so ".plt" alone becomes ".plt.plt"; the
    // test ignores ASCII case, so "a.PLT" stays while "a.txt" becomes "a.txt.plt".
    if (strChosen.size() >= 5)
    {
        std::string strEnd = strChosen.substr(strChosen.size() - 4);
        for (char& ch : strEnd)
        {
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        }
        if (strEnd == ".plt")
            return strChosen;
    }
    return strChosen + ".plt";
}

BOOL CHpglExport::ExportPlt(const CTAVIDoc& doc, const std::string& strPath)
{
    std::string strError;
    if (!WriteFileAtomic(strPath, FormatCurves(doc.PageCurves()), &strError))
    {
        // The message language follows the language setting, and the path is shown on a second
        // line.
        AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "输出PLT文件失败。",
                                 "Failed to export the PLT file.") +
                          "\n" + strPath,
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CHpglExport::ExportCurrentPage(CTAVIDoc& doc, const std::string& strChosen)
{
    const std::string strPath = ExportPath(strChosen);
    // Mode, order curves, selection and pieces are all reset before the export reads the page's
    // curves.
    doc.m_nMode = MODE_NONE;
    // Leaving curve-order mode returns the curves still waiting for their order.
    doc.ReturnSeqCurves();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    return ExportPlt(doc, strPath);
}
