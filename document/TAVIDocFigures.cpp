// Curves the document generates itself: drill holes and drill arrays, the two alignment
// test figures, serpentine milling lines and stroked text.
#include <charconv>
#include <climits>
#include <cmath>

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "geometry/TextProp.h"
#include "import/HpglFile.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"

namespace
{
// A click this close to a vertex (pixels, exclusive) drills on the vertex.
constexpr double kDrillSnapPixels = 20.0;
// Pen-up moves up to this long inside text continue the stroke.
constexpr double kTextJoinDistance = 4.0;
// The 200 mm square of the test figures, in units.
constexpr int kTestSquare = 8000;

bool FitsInt(long long v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

// False for NaN as well.
bool FitsInt(double v)
{
    return v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX);
}

// Where column c and its hole k of a drill array lie, in units. The counts are at most
// kMaxFigurePoints, so the products stay well inside 64 bits.
long long DrillColumnX(int nStartX, int nColPitch, long long c)
{
    return (nStartX + c * nColPitch) * 40;
}

long long DrillHoleY(int nArrangement, int nStartY, int nRowPitch, long long c, long long k)
{
    // Staggered arrays lift their odd columns by half a row pitch.
    if (nArrangement == 0 && c % 2 == 1)
        return nStartY * 40LL + nRowPitch * 20LL + k * nRowPitch * 40;
    return (nStartY + k * nRowPitch) * 40;
}

std::unique_ptr<CCurve> NewDrill(int x, int y)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = TOOL_DRILL;
    pCurve->Pts().push_back(CPoint(x, y));
    return pCurve;
}

// A drill hole with its box, as the drill tool places it.
void AppendDrillHole(CCurveList& curves, CPoint pt)
{
    auto pCurve = NewDrill(pt.x, pt.y);
    pCurve->m_nMinX = pCurve->m_nMaxX = pt.x;
    pCurve->m_nMinY = pCurve->m_nMaxY = pt.y;
    pCurve->m_bOutline = FALSE;
    pCurve->m_bClosed = FALSE;
    curves.push_back(std::move(pCurve));
}

std::unique_ptr<CCurve> NewTestSquare(int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = nTool;
    pCurve->Pts() = {CPoint(0, 0), CPoint(kTestSquare, 0), CPoint(kTestSquare, kTestSquare),
                     CPoint(0, kTestSquare), CPoint(0, 0)};
    pCurve->CalcBoundingBox();
    return pCurve;
}

// printf's "%f" / "%.3f", independent of the locale the program runs in.
void AppendFixed(std::string& s, double v, int nPrecision)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, nPrecision);
    s.append(buf, res.ec == std::errc() ? res.ptr : buf);
}
} // namespace

void CTAVIDoc::ReportFigureOutOfRange()
{
    AfxMessageBox(
        ChooseText(g_Settings.m_nLanguage, "图形尺寸超出范围!", "The figure size is out of range!"),
        MB_OK | MB_ICONWARNING);
}

void CTAVIDoc::AddDrillAt(int x, int y)
{
    CCurveList& curves = PageCurves();
    // The first vertex within reach in list order, not the nearest one.
    for (const auto& pCurve : curves)
    {
        for (const CPoint& pt : pCurve->Pts())
        {
            const CPoint scr = WorldToScreen(pt.x, pt.y);
            if (DistanceInt(scr.x, scr.y, x, y) < kDrillSnapPixels)
            {
                AppendDrillHole(curves, pt);
                return;
            }
        }
    }
    AppendDrillHole(curves, ScreenToWorld(x, y));
}

bool CTAVIDoc::DrillArrayFits(int nArrangement, int nStartX, int nStartY, int nColumns, int nHoles,
                              int nColPitch, int nRowPitch)
{
    if (nColumns < 1 || nHoles < 1)
        return true;
    if (static_cast<long long>(nColumns) * nHoles > kMaxFigurePoints)
        return false;
    // Every coordinate is linear in the column and the hole, so the ends bound them all.
    const long long nLastCol = nColumns - 1;
    const long long nLastOdd = nLastCol % 2 == 1 ? nLastCol : nLastCol - 1;
    const long long nLastHole = nHoles - 1;
    bool bFits = FitsInt(DrillColumnX(nStartX, nColPitch, 0)) &&
                 FitsInt(DrillColumnX(nStartX, nColPitch, nLastCol)) &&
                 FitsInt(DrillHoleY(nArrangement, nStartY, nRowPitch, 0, 0)) &&
                 FitsInt(DrillHoleY(nArrangement, nStartY, nRowPitch, 0, nLastHole));
    if (nLastOdd >= 1)
        bFits = bFits && FitsInt(DrillHoleY(nArrangement, nStartY, nRowPitch, nLastOdd, 0)) &&
                FitsInt(DrillHoleY(nArrangement, nStartY, nRowPitch, nLastOdd, nLastHole));
    return bFits;
}

void CTAVIDoc::AddDrillArray(int nArrangement, int nStartX, int nStartY, int nColumns, int nHoles,
                             int nColPitch, int nRowPitch)
{
    if (nColumns < 1 || nHoles < 1)
        return;
    if (!DrillArrayFits(nArrangement, nStartX, nStartY, nColumns, nHoles, nColPitch, nRowPitch))
    {
        ReportFigureOutOfRange();
        return;
    }

    CCurveList& curves = PageCurves();
    curves.reserve(curves.size() + static_cast<std::size_t>(nColumns) * nHoles);
    for (long long c = 0; c < nColumns; ++c)
    {
        const int x = static_cast<int>(DrillColumnX(nStartX, nColPitch, c));
        for (long long k = 0; k < nHoles; ++k)
            curves.push_back(
                NewDrill(x, static_cast<int>(DrillHoleY(nArrangement, nStartY, nRowPitch, c, k))));
    }
}

void CTAVIDoc::AddKnifePenTest()
{
    CCurveList& curves = PageCurves();
    curves.push_back(NewTestSquare(TOOL_PEN));
    curves.push_back(NewTestSquare(TOOL_KNIFE));
}

void CTAVIDoc::AddMillPenTest()
{
    CCurveList& curves = PageCurves();
    const CPoint corners[] = {CPoint(0, 0), CPoint(kTestSquare, 0),
                              CPoint(kTestSquare, kTestSquare), CPoint(0, kTestSquare)};
    for (const CPoint& pt : corners)
    {
        auto pCurve = NewDrill(pt.x, pt.y);
        pCurve->CalcBoundingBox();
        curves.push_back(std::move(pCurve));
    }
    curves.push_back(NewTestSquare(TOOL_PEN));
}

bool CTAVIDoc::SerpentineFits(int nLengthX, int nLengthY, int nPitch, bool bAlongY)
{
    if (nPitch <= 0)
        return true;
    // The line runs along one length and steps across the other.
    const long long nRun = bAlongY ? nLengthY : nLengthX;
    const long long n = (bAlongY ? nLengthX : nLengthY) / (2LL * nPitch);
    // A line along Y with no length adds nothing; along X the length is not looked at.
    if (n <= 0 || (bAlongY && nRun <= 0))
        return true;
    return 4 * n <= kMaxFigurePoints && FitsInt((2 * n - 1) * nPitch * 40LL) && FitsInt(nRun * 40);
}

void CTAVIDoc::AddSerpentineV(int nLengthX, int nLengthY, int nPitch)
{
    if (nPitch <= 0)
        return;
    const long long n = nLengthX / (2LL * nPitch);
    if (n <= 0 || nLengthY <= 0)
        return;
    if (!SerpentineFits(nLengthX, nLengthY, nPitch, true))
    {
        ReportFigureOutOfRange();
        return;
    }
    const long long p = nPitch * 40LL;
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = TOOL_MILL3;
    CPointArray& pts = pCurve->Pts();
    pts.reserve(static_cast<std::size_t>(4 * n));
    const int y = static_cast<int>(nLengthY * 40LL);
    for (long long k = 0; k < n; ++k)
    {
        const int x0 = static_cast<int>(2 * k * p);
        const int x1 = static_cast<int>((2 * k + 1) * p);
        pts.push_back(CPoint(x0, 0));
        pts.push_back(CPoint(x0, y));
        pts.push_back(CPoint(x1, y));
        pts.push_back(CPoint(x1, 0));
    }
    PageCurves().push_back(std::move(pCurve));
}

void CTAVIDoc::AddSerpentineH(int nLengthX, int nLengthY, int nPitch)
{
    if (nPitch <= 0)
        return;
    const long long n = nLengthY / (2LL * nPitch);
    if (n <= 0)
        return;
    if (!SerpentineFits(nLengthX, nLengthY, nPitch, false))
    {
        ReportFigureOutOfRange();
        return;
    }
    const long long p = nPitch * 40LL;
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = TOOL_MILL3;
    CPointArray& pts = pCurve->Pts();
    pts.reserve(static_cast<std::size_t>(4 * n));
    const int x = static_cast<int>(nLengthX * 40LL);
    for (long long k = 0; k < n; ++k)
    {
        const int y0 = static_cast<int>(2 * k * p);
        const int y1 = static_cast<int>((2 * k + 1) * p);
        pts.push_back(CPoint(0, y0));
        pts.push_back(CPoint(x, y0));
        pts.push_back(CPoint(x, y1));
        pts.push_back(CPoint(0, y1));
    }
    PageCurves().push_back(std::move(pCurve));
}

std::string CTAVIDoc::MakeTextHpgl(double dX, double dY, double dAngle, const std::string& strText)
{
    const double a = dAngle * 3.1415926535 / 180;
    std::string s = "IN;PU";
    AppendFixed(s, dX * 40, 6);
    s += ',';
    AppendFixed(s, dY * 40, 6);
    s += ";DI";
    AppendFixed(s, std::cos(a) * 10, 3);
    s += ',';
    AppendFixed(s, std::sin(a) * 10, 3);
    s += ";LB";
    // The label runs to the end of the input: a terminator or another control byte in the
    // user's text would end it early and let the rest be read as plotter commands.
    for (const char ch : strText)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F)
            s += ch;
    }
    return s;
}

void CTAVIDoc::AddText()
{
    const CTextProp& prop = g_TextProp;
    if (!FitsInt(prop.m_dX * 40) || !FitsInt(prop.m_dY * 40) || !std::isfinite(prop.m_dAngle))
    {
        ReportFigureOutOfRange();
        return;
    }
    CMemFile memFile(MakeTextHpgl(prop.m_dX, prop.m_dY, prop.m_dAngle, prop.m_strText));
    CHpglFile file;
    if (file.LoadFromStream(&memFile) == 0)
        AddHpglText(&file, prop.m_dX * 40, prop.m_dY * 40, prop.m_nSize);
}

void CTAVIDoc::AddHpglText(const CHpglFile* pFile, double cx, double cy, int nSize)
{
    const double k = nSize + 1.0;
    bool bFits = true;
    auto scale = [&](int x, int y)
    {
        const double sx = (x - cx) * k + cx;
        const double sy = (y - cy) * k + cy;
        bFits = bFits && FitsInt(sx) && FitsInt(sy);
        return CPoint(TruncToInt(sx), TruncToInt(sy));
    };

    // The strokes are collected first so that a refused text adds nothing.
    CCurveList added;
    auto pCurve = std::make_unique<CCurve>();
    for (const HpglInstruction rec : pFile->m_arrInstructions)
    {
        const std::span<const int> p = rec.arrParams;
        if (p.size() < 2)
            continue;
        if (rec.nType == HI_POINTS)
        {
            for (std::size_t i = 0; i + 1 < p.size(); i += 2)
                pCurve->Pts().push_back(scale(p[i], p[i + 1]));
        }
        else if (rec.nType == HI_MOVE)
        {
            const CPoint pt = scale(p[0], p[1]);
            CPointArray& pts = pCurve->Pts();
            if (!pts.empty())
            {
                if (DistanceInt(pts.back().x, pts.back().y, pt.x, pt.y) > kTextJoinDistance)
                {
                    added.push_back(std::move(pCurve));
                    pCurve = std::make_unique<CCurve>();
                }
                else
                {
                    pts.pop_back();
                }
            }
            pCurve->Pts().push_back(pt);
        }
    }
    if (!pCurve->Pts().empty())
        added.push_back(std::move(pCurve));
    if (!bFits)
    {
        ReportFigureOutOfRange();
        return;
    }

    CCurveList& curves = PageCurves();
    curves.reserve(curves.size() + added.size());
    for (auto& pAdded : added)
        curves.push_back(std::move(pAdded));
}
