// Label text of CHpglFile: the stroke-font indexes, the layout of a label and the glyph
// stroker that turns shape bytes into move and point records.
#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "import/HpglFile.h"
#include "platform/DiskFile.h"

namespace
{
// Command bytes of a glyph's shape as DrawGlyph reads them; any byte from SHP_FIRST_VECTOR up is a
// vector whose high nibble is a length and whose low nibble is a direction for ShapeVector.
enum ShapeCode : BYTE
{
    SHP_NOP = 0,
    SHP_PEN_DOWN = 1,
    SHP_PEN_UP = 2,
    SHP_DIV = 3,
    SHP_MUL = 4,
    SHP_XY = 8,
    SHP_XY_LIST = 9,
    SHP_VERTICAL = 14,
    SHP_FIRST_VECTOR = 15,
};

// The English header holds the below and above heights at bytes 0 and 2 and the row count at 6,
// and each English row is code, length, width and a 32-bit offset; the Hz header holds cell width
// and height and the count at 4, and Hz rows carry no width.
constexpr std::size_t kEnHeaderBytes = 10;
constexpr std::size_t kEnRowBytes = 10;
constexpr std::size_t kHzHeaderBytes = 8;
constexpr std::size_t kHzRowBytes = 8;

// Little-endian; the caller keeps nAt + 1 inside the string.
WORD GetU16(const std::string& s, std::size_t nAt)
{
    return static_cast<WORD>(static_cast<BYTE>(s[nAt]) | (static_cast<BYTE>(s[nAt + 1]) << 8));
}

// Low half first, so the bytes 01 00 02 00 give 0x00020001.
DWORD GetU32(const std::string& s, std::size_t nAt)
{
    return static_cast<DWORD>(GetU16(s, nAt)) | (static_cast<DWORD>(GetU16(s, nAt + 2)) << 16);
}

// Saturates instead of wrapping, so glyph points far off the page end at the int limits.
int ClampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

double ToRadians(double dDegrees)
{
    return dDegrees / 180.0 * 3.1415926535;
}

// The whole font file, or false when it cannot be read or is above the size limit.
bool ReadFontFile(const std::string& strPath, std::string& strBytes)
{
    strBytes.clear();
    CDiskFile file;
    if (!file.OpenRead(strPath))
        return false;
    const std::uint64_t nLength = file.GetLength();
    // The size is checked before the buffer is sized, so an oversized file costs no allocation.
    if (nLength > CHpglFile::kMaxFontFileBytes)
        return false;
    strBytes.resize(static_cast<std::size_t>(nLength));
    std::size_t nRead = 0;
    // Read may return fewer bytes than asked, so it loops; a zero or negative result stops early.
    while (nRead < strBytes.size())
    {
        const std::int64_t n = file.Read(strBytes.data() + nRead, strBytes.size() - nRead);
        if (n <= 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    // A short read keeps only the bytes received and still succeeds, so LoadFonts checks the real
    // length.
    strBytes.resize(nRead);
    return true;
}
} // namespace

// FindGlyph's binary search needs each file's rows in ascending code order, and nothing here sorts
// them. The bytes stay in members because GlyphBytes later points into them.
void CHpglFile::LoadFonts()
{
    m_ptStroke = CPoint(0, 0);

    // A font file that is missing, too large or whose row count does not fit its size
    // gives an empty index: labels then draw nothing.
    m_arrEnFont.clear();
    m_nEnBelow = m_nEnAbove = 0;
    // The count is compared with the bytes after the header divided by the row size, so count
    // times row size cannot overflow; for example, 1010 bytes allow at most 100 rows.
    if (ReadFontFile(g_Settings.m_strFontEnPath, m_strEnFontBytes) &&
        m_strEnFontBytes.size() >= kEnHeaderBytes &&
        GetU32(m_strEnFontBytes, 6) <= (m_strEnFontBytes.size() - kEnHeaderBytes) / kEnRowBytes)
    {
        const std::string& s = m_strEnFontBytes;
        m_nEnBelow = GetU16(s, 0);
        m_nEnAbove = GetU16(s, 2);
        m_arrEnFont.resize(GetU32(s, 6));
        std::size_t nAt = kEnHeaderBytes;
        for (CCharactor& row : m_arrEnFont)
        {
            row.m_wCode = GetU16(s, nAt);
            row.m_wLen = GetU16(s, nAt + 2);
            row.m_wWidth = GetU16(s, nAt + 4);
            row.m_dwOffset = GetU32(s, nAt + 6);
            nAt += kEnRowBytes;
        }
    }
    else
    {
        // Clearing the bytes keeps GlyphBytes from reaching into a file whose index was rejected.
        m_strEnFontBytes.clear();
    }

    m_arrHzFont.clear();
    m_nHzCellWidth = m_nHzCellHeight = 0;
    if (ReadFontFile(g_Settings.m_strFontHzPath, m_strHzFontBytes) &&
        m_strHzFontBytes.size() >= kHzHeaderBytes &&
        GetU32(m_strHzFontBytes, 4) <= (m_strHzFontBytes.size() - kHzHeaderBytes) / kHzRowBytes)
    {
        const std::string& s = m_strHzFontBytes;
        m_nHzCellWidth = GetU16(s, 0);
        m_nHzCellHeight = GetU16(s, 2);
        m_arrHzFont.resize(GetU32(s, 4));
        std::size_t nAt = kHzHeaderBytes;
        for (CCharactor& row : m_arrHzFont)
        {
            row.m_wCode = GetU16(s, nAt);
            row.m_wLen = GetU16(s, nAt + 2);
            row.m_dwOffset = GetU32(s, nAt + 4);
            nAt += kHzRowBytes;
        }
    }
    else
    {
        m_strHzFontBytes.clear();
    }
}

// Returns nullptr for an empty index or a missing code; when codes repeat it returns whichever
// match the halving lands on first. Computing nMid from the gap avoids overflow of nLo + nHi.
const CCharactor* CHpglFile::FindGlyph(const std::vector<CCharactor>& arrFont, unsigned nCode)
{
    std::size_t nLo = 0;
    std::size_t nHi = arrFont.size();
    while (nLo < nHi)
    {
        const std::size_t nMid = nLo + (nHi - nLo) / 2;
        const unsigned nMidCode = arrFont[nMid].m_wCode;
        if (nMidCode == nCode)
            return &arrFont[nMid];
        if (nMidCode < nCode)
            nLo = nMid + 1;
        else
            nHi = nMid;
    }
    return nullptr;
}

// The offset and length are summed in 64 bits so an offset near the 32-bit limit cannot wrap past
// the check; an offset of 990 and a length of 20 in a 1000-byte file give nullptr.
const BYTE* CHpglFile::GlyphBytes(const std::string& strFont, const CCharactor& glyph)
{
    // A row whose bytes lie outside its file draws nothing.
    if (glyph.m_wLen == 0 ||
        static_cast<std::uint64_t>(glyph.m_dwOffset) + glyph.m_wLen > strFont.size())
        return nullptr;
    return reinterpret_cast<const BYTE*>(strFont.data()) + glyph.m_dwOffset;
}

// Each non-empty line is placed from the pen position by ApplyLabelOrigin, rounded and drawn. The
// loop runs to i == nLen so a last line with no CR or LF is still drawn; c is 0 there.
void CHpglFile::DrawLabel()
{
    // Lines are cut at CR (same place) and LF (one character height higher, whatever the
    // direction).
    const std::size_t nLen = std::min(m_strLabel.size(), kMaxLabelBytes);
    // A character height of 0.25 gives a step of 100.
    const long long nLineStep = RoundHalfUp(m_dCharHeight * 400.0);
    long long nY = m_nPenY;
    std::size_t nStart = 0;
    for (std::size_t i = 0; i <= nLen && !m_bOutputFull; ++i)
    {
        const bool bEnd = i == nLen;
        const char c = bEnd ? 0 : m_strLabel[i];
        if (!bEnd && c != '\r' && c != '\n')
            continue;
        // A CR LF pair leaves an empty line between them, which draws nothing while the LF still
        // steps.
        const int nCount = static_cast<int>(i - nStart);
        if (nCount > 0)
        {
            double pt[2] = {static_cast<double>(m_nPenX), static_cast<double>(nY)};
            ApplyLabelOrigin(pt, nCount);
            DrawLabelText(RoundHalfUp(pt[0]), RoundHalfUp(pt[1]), m_strLabel.data() + nStart,
                          nCount);
        }
        if (c == '\n')
            nY += nLineStep;
        nStart = i + 1;
    }
}

// Label origins 1 to 9 pick a column and a row, 11 to 19 pick the same with a quarter-character
// inward offset, and any other value acts as 1. The shift is built unrotated, then turned by
// m_dDirection.
void CHpglFile::ApplyLabelOrigin(double pt[2], int nChars) const
{
    const double H = m_dCharHeight * 400.0;
    const double W = m_dCharWidth * 400.0;
    const bool bOffset = m_nLabelOrigin > 10;
    int nBase = bOffset ? m_nLabelOrigin - 10 : m_nLabelOrigin;
    if (nBase < 1 || nBase > 9)
        nBase = 1;
    const int nColumn = (nBase - 1) / 3; // left, centre, right
    const int nRow = (nBase - 1) % 3;    // bottom, centre, top

    double dx = nColumn == 0 ? 0.0 : (nColumn == 1 ? -nChars * W / 2 : -nChars * W);
    // A glyph's drawing sits one character height below its point (see TransformGlyphPoint), so a
    // bottom origin lifts it by a full H and a top origin adds nothing. With origin 5, 4
    // characters, W 100 and H 200: dx is -200 and dy is 100.
    double dy = nRow == 0 ? H : (nRow == 1 ? H / 2 : 0.0);
    if (bOffset)
    {
        if (nColumn == 0)
            dx += W / 4;
        else if (nColumn == 2)
            dx -= W / 4;
        if (nRow == 0)
            dy += H / 4;
        else if (nRow == 2)
            dy -= H / 4;
    }

    const double dAngle = ToRadians(m_dDirection);
    const double sinA = std::sin(dAngle);
    const double cosA = std::cos(dAngle);
    pt[0] += dx * cosA - dy * sinA;
    pt[1] += dx * sinA + dy * cosA;
}

// A byte of 0x80 or more with a byte after it forms a two-byte code for the Hz font; for example,
// B0 A1 gives 0xB0A1. Any other byte, including a lone trailing high byte, is looked up in the
// English font. The advance is kept in glyph units and scaled once per point by DrawGlyph.
void CHpglFile::DrawLabelText(int x, int y, const char* pText, int nCount)
{
    const auto* pBytes = reinterpret_cast<const BYTE*>(pText);
    const int nChineseK = m_nEnBelow + m_nEnAbove;
    // An English code without a usable glyph advances by the width of row 0.
    const long long nBlank = m_arrEnFont.empty() ? 0 : m_arrEnFont[0].m_wWidth;
    long long nAdvance = 0;
    for (int i = 0; i < nCount && !m_bOutputFull;)
    {
        if (pBytes[i] >= 0x80 && i + 1 < nCount)
        {
            const unsigned nCode = pBytes[i] * 256u + pBytes[i + 1];
            i += 2;
            const CCharactor* pGlyph = FindGlyph(m_arrHzFont, nCode);
            const BYTE* pShape = pGlyph ? GlyphBytes(m_strHzFontBytes, *pGlyph) : nullptr;
            if (pShape)
                DrawGlyph(x, y, pShape, pGlyph->m_wLen, nAdvance, 0, nChineseK, m_dDirection);
            // A Hz code advances even when its glyph is missing.
            nAdvance += static_cast<long long>(nChineseK) * m_nHzCellWidth;
            continue;
        }
        const unsigned nCode = pBytes[i];
        ++i;
        const CCharactor* pGlyph = FindGlyph(m_arrEnFont, nCode);
        const BYTE* pShape = pGlyph ? GlyphBytes(m_strEnFontBytes, *pGlyph) : nullptr;
        if (pShape)
        {
            DrawGlyph(x, y, pShape, pGlyph->m_wLen, nAdvance, 0, m_nHzCellHeight, m_dDirection);
            nAdvance += static_cast<long long>(pGlyph->m_wWidth) * m_nHzCellHeight;
        }
        else
        {
            nAdvance += nBlank * m_nHzCellHeight;
        }
    }
}

// Shape steps are multiplied by k and accumulated in gx and gy; each point goes through
// TransformGlyphPoint. d maps one em to the character height: below 6, above 18 and cell 16 give
// an em of 384, and with H 200 d is 1.92.
void CHpglFile::DrawGlyph(int x, int y, const BYTE* pShape, WORD nLen, long long gx, long long gy,
                          int k, double dAngleDeg)
{
    const double H = m_dCharHeight * 400.0;
    const long long em = static_cast<long long>(m_nEnBelow + m_nEnAbove) * m_nHzCellHeight;
    const double dAngle = ToRadians(dAngleDeg);
    const double sinA = std::sin(dAngle);
    const double cosA = std::cos(dAngle);
    const double d = static_cast<double>(em) / H;

    bool bPenDown = true;
    bool bSkipNext = false; // after SHP_VERTICAL
    auto stroke = [&]
    {
        const CPoint pt = TransformGlyphPoint(gx, gy, em, x, y, sinA, cosA, d);
        if (bPenDown)
            StrokeLineTo(pt.x, pt.y);
        else
            StrokeMoveTo(pt.x, pt.y);
    };

    // Each glyph opens with a move, so its first stroke never joins the previous glyph.
    const CPoint ptStart = TransformGlyphPoint(gx, gy, em, x, y, sinA, cosA, d);
    StrokeMoveTo(ptStart.x, ptStart.y);

    // A command whose operands run past the glyph's bytes ends the glyph.
    std::size_t i = 0;
    while (i < nLen && !m_bOutputFull)
    {
        const BYTE c = pShape[i++];
        if (c == SHP_PEN_DOWN)
        {
            bPenDown = true;
        }
        else if (c == SHP_PEN_UP)
        {
            bPenDown = false;
        }
        else if (c == SHP_DIV || c == SHP_MUL)
        {
            ++i; // no scaling: the operand is skipped
        }
        else if (c == SHP_XY)
        {
            if (nLen - i < 2)
                return;
            // Operands are signed bytes from -128 to 127; 0xFE is -2.
            const int dx = static_cast<signed char>(pShape[i]);
            const int dy = static_cast<signed char>(pShape[i + 1]);
            i += 2;
            // A step after SHP_VERTICAL is read but neither moves nor draws.
            if (bSkipNext)
            {
                bSkipNext = false;
                continue;
            }
            gx += static_cast<long long>(dx) * k;
            gy += static_cast<long long>(dy) * k;
            stroke();
        }
        else if (c == SHP_XY_LIST)
        {
            // A pending skip covers the whole list, up to its (0,0) end.
            const bool bSkip = bSkipNext;
            bSkipNext = false;
            for (;;)
            {
                // A list without its (0,0) end ends the glyph.
                if (nLen - i < 2)
                    return;
                const int dx = static_cast<signed char>(pShape[i]);
                const int dy = static_cast<signed char>(pShape[i + 1]);
                i += 2;
                if (dx == 0 && dy == 0)
                    break;
                if (bSkip)
                    continue;
                gx += static_cast<long long>(dx) * k;
                gy += static_cast<long long>(dy) * k;
                stroke();
            }
        }
        else if (c == SHP_VERTICAL)
        {
            bSkipNext = true;
        }
        else if (c >= SHP_FIRST_VECTOR)
        {
            if (bSkipNext)
            {
                bSkipNext = false;
                continue;
            }
            // The byte 0x34 with k 16 gives a length of 48 in direction 4, so gy grows by 48.
            const WORD nLength = static_cast<WORD>((c >> 4) * k);
            ShapeVector(c & 15, nLength, gx, gy);
            stroke();
        }
        // SHP_NOP and the unused codes 5, 6, 7, 10 to 13 do nothing and leave a pending
        // vertical-only skip in place.
    }
}

CPoint CHpglFile::TransformGlyphPoint(long long gx, long long gy, long long em, int x, int y,
                                      double sinA, double cosA, double d)
{
    const double fx = static_cast<double>(gx);
    const double fy = static_cast<double>(gy - em);
    const long long px = x + static_cast<long long>(RoundHalfAway((fx * cosA - fy * sinA) / d));
    const long long py = y + static_cast<long long>(RoundHalfAway((fx * sinA + fy * cosA) / d));
    return CPoint(ClampToInt(px), ClampToInt(py));
}

// Sixteen directions go anticlockwise from 0 (+x), through 4 (+y), 8 (-x) and 12 (-y); the odd
// ones use half the length on the minor axis, cut by integer division, so a length of 5 gives 2.
// Only 15 reaches the default.
void CHpglFile::ShapeVector(int nDir, int nLen, long long& x, long long& y)
{
    const long long L = nLen;
    const long long h = nLen / 2;
    switch (nDir & 15)
    {
    case 0:
        x += L;
        break;
    case 1:
        x += L;
        y += h;
        break;
    case 2:
        x += L;
        y += L;
        break;
    case 3:
        x += h;
        y += L;
        break;
    case 4:
        y += L;
        break;
    case 5:
        x -= h;
        y += L;
        break;
    case 6:
        x -= L;
        y += L;
        break;
    case 7:
        x -= L;
        y += h;
        break;
    case 8:
        x -= L;
        break;
    case 9:
        x -= L;
        y -= h;
        break;
    case 10:
        x -= L;
        y -= L;
        break;
    case 11:
        x -= h;
        y -= L;
        break;
    case 12:
        y -= L;
        break;
    case 13:
        x += h;
        y -= L;
        break;
    case 14:
        x += L;
        y -= L;
        break;
    default:
        x += L;
        y -= h;
        break;
    }
}

void CHpglFile::StrokeMoveTo(int x, int y)
{
    // At INT_MAX the end steps left instead, so x + 1 cannot overflow.
    m_ptStroke = CPoint(x, y);
    // One unit aside, so that no open polyline continues from here.
    m_ptStrokeEnd = CPoint(x == INT_MAX ? x - 1 : x + 1, y);
}

void CHpglFile::StrokeLineTo(int x, int y)
{
    // After MoveTo(10,10), the end is (11,10), so LineTo(20,10) writes a move to (10,10) and the
    // point (20,10); a further LineTo(20,30) only appends. A pen on zero or below always opens a
    // new polyline.
    if (m_ptStroke == m_ptStrokeEnd && m_ptStroke.x > 0 && m_ptStroke.y > 0)
    {
        AddStrokePoint(FALSE, x, y);
    }
    else
    {
        AddStrokePoint(TRUE, m_ptStroke.x, m_ptStroke.y);
        AddStrokePoint(FALSE, x, y);
    }
    m_ptStroke = CPoint(x, y);
    m_ptStrokeEnd = CPoint(x, y);
}

void CHpglFile::AddStrokePoint(BOOL bNew, int x, int y)
{
    // A new polyline costs two records, HI_MOVE and HI_POINTS, counted with the records already
    // handed over; each point costs two values. Past either limit m_bOutputFull is set, which also
    // stops the drawing loops above.
    const bool bStart = bNew || m_arrInstructions.empty();
    if (m_nRecordsHandedOver + m_arrInstructions.size() + (bStart ? 2 : 0) > m_nMaxRecords ||
        m_nPointValues + 2 > m_nMaxPointValues)
    {
        m_bOutputFull = true;
        return;
    }
    // Without an open polyline the point starts one.
    if (bStart)
    {
        // The first point rides on HI_MOVE and the following points go into the empty HI_POINTS
        // opened after it.
        m_arrInstructions.Append(HI_MOVE, {x, y});
        m_nPointValues += 2;
        m_arrInstructions.Append(HI_POINTS);
        return;
    }
    // Adds the pair to the record at the back.
    m_arrInstructions.AppendPairToBack(x, y);
    m_nPointValues += 2;
}
