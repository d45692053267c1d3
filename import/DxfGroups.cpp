/*
 * Checks ASCII DXF text one group at a time, where a group is a code line followed by a value
 * line. CDxfGroupReader walks the text line by line and records whether it stopped on a bad code
 * line or on text that ended after a code. CheckDxfText runs one reader over the whole text and
 * uses those flags to tell a complete file from a truncated or foreign one. IsDxfNumberValid works
 * on its own: for real and integer codes, the value must parse whole as a finite number.
 */
#include "import/DxfGroups.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
// Highest code ParseCode accepts; the last integer range in IsDxfIntegerCode ends here too.
constexpr int kMaxGroupCode = 1071;
// Longer numbers are refused without being read.
constexpr std::size_t kMaxNumberChars = 64;

std::string_view Strip(std::string_view s)
{
    // Trailing CR goes too, so CRLF text reads like LF text; leading blanks go so a padded code
    // line such as "  0" still parses.
    while (!s.empty() &&
           (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool ParseCode(std::string_view s, int& nCode)
{
    // Lines longer than six characters are refused before parsing.
    if (s.empty() || s.size() > 6)
        return false;
    const char* pEnd = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), pEnd, nCode);
    // from_chars must consume the whole line, so "10x" fails; a negative code fails the range
    // test.
    return ec == std::errc() && p == pEnd && nCode >= 0 && nCode <= kMaxGroupCode;
}

// A decimal without exponent, "-12.5", "3.", ".5": finite whatever its digits, since the
// value is at most 64 characters long. Drawings write almost every number this way.
bool IsPlainDecimal(const char* p, const char* pEnd)
{
    // One leading minus, at most one point and at least one digit: "-" and "." return false, which
    // only sends them on to from_chars in the caller.
    if (p != pEnd && *p == '-')
        ++p;
    bool bDigit = false;
    bool bPoint = false;
    for (; p != pEnd; ++p)
    {
        if (*p >= '0' && *p <= '9')
            bDigit = true;
        else if (*p == '.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    return bDigit;
}

bool IsBinaryDxf(std::string_view text)
{
    return text.starts_with("AutoCAD Binary DXF");
}
} // namespace

bool CDxfGroupReader::NextLine(std::string_view& line)
{
    if (m_nPos >= m_text.size())
        return false;
    // A last line without a newline runs to the end of the text, and m_nPos jumps to the size, so
    // the next call returns false.
    const std::size_t nEnd = m_text.find('\n', m_nPos);
    const std::size_t nStop = nEnd == std::string_view::npos ? m_text.size() : nEnd;
    line = Strip(m_text.substr(m_nPos, nStop - m_nPos));
    m_nPos = nEnd == std::string_view::npos ? m_text.size() : nEnd + 1;
    return true;
}

bool CDxfGroupReader::Next(DxfGroup& group)
{
    std::string_view code;
    if (!NextLine(code))
        return false;
    if (!ParseCode(code, group.nCode))
    {
        m_bFailed = true;
        return false;
    }
    // A code with no value line after it is flagged as ending inside a group, which CheckDxfText
    // reports as truncated rather than not DXF.
    if (!NextLine(group.value))
    {
        m_bFailed = true;
        m_bEndedInsideGroup = true;
        return false;
    }
    return true;
}

DxfTextCheck CheckDxfText(std::string_view text)
{
    if (IsBinaryDxf(text))
        return DXF_TEXT_BINARY;
    CDxfGroupReader reader(text);
    DxfGroup group;
    bool bInSection = false;
    std::size_t nGroups = 0;
    while (reader.Next(group))
    {
        ++nGroups;
        if (group.nCode != 0)
            continue;
        // Text after EOF is never read.
        if (group.value == "EOF")
            return bInSection ? DXF_TEXT_TRUNCATED : DXF_TEXT_OK;
        if (group.value == "SECTION")
        {
            // A new section while one is open: the end of the last one is missing.
            if (bInSection)
                return DXF_TEXT_TRUNCATED;
            bInSection = true;
        }
        else if (group.value == "ENDSEC")
            bInSection = false;
    }
    // A bad code line anywhere, or no group at all (empty text), means not DXF. Otherwise the text
    // ran out before EOF: "0\nSECTION\n0\n" reads one group, then ends inside the next, giving
    // TRUNCATED.
    if ((reader.Failed() && !reader.EndedInsideGroup()) || nGroups == 0)
        return DXF_TEXT_NOT_DXF;
    return DXF_TEXT_TRUNCATED;
}

bool IsDxfRealCode(int nCode)
{
    return (nCode >= 10 && nCode <= 59) || (nCode >= 110 && nCode <= 149) ||
           (nCode >= 210 && nCode <= 239) || (nCode >= 460 && nCode <= 469) ||
           (nCode >= 1010 && nCode <= 1059);
}

bool IsDxfIntegerCode(int nCode)
{
    return (nCode >= 60 && nCode <= 99) || (nCode >= 170 && nCode <= 179) ||
           (nCode >= 270 && nCode <= 289) || (nCode >= 370 && nCode <= 389) ||
           (nCode >= 400 && nCode <= 409) || (nCode >= 420 && nCode <= 429) ||
           (nCode >= 1060 && nCode <= 1071);
}

bool IsDxfNumberValid(int nCode, std::string_view value)
{
    const bool bReal = IsDxfRealCode(nCode);
    // Codes of neither kind are not checked.
    if (!bReal && !IsDxfIntegerCode(nCode))
        return true;
    value = Strip(value);
    // Checked before the copy, so the 64-byte buffer holds the whole value.
    if (value.size() > kMaxNumberChars)
        return false;
    // The reading kit takes a decimal comma and a leading plus; so do we. The value is
    // worked on in a copy on the stack: every coordinate of a drawing comes through here.
    char buf[kMaxNumberChars];
    const std::size_t nLen = value.copy(buf, sizeof buf);
    const char* pBegin = buf;
    const char* pEnd = buf + nLen;
    if (pBegin != pEnd && *pBegin == '+')
        ++pBegin;
    if (pBegin == pEnd)
        return false;
    if (bReal)
    {
        // Commas are replaced across the buffer: "+1,5" is read from pBegin as "1.5".
        std::replace(buf, buf + nLen, ',', '.');
        // Anything else, e.g. "1e5", goes to from_chars. A range error rejects "1e999", and
        // isfinite rejects the "inf" and "nan" that it parses.
        if (IsPlainDecimal(pBegin, pEnd))
            return true;
        double d = 0.0;
        const auto [p, ec] = std::from_chars(pBegin, pEnd, d);
        return ec == std::errc() && p == pEnd && std::isfinite(d);
    }
    // Integers get no comma handling; from_chars stops at a point, so "5.0" fails for an integer
    // code.
    long long n = 0;
    const auto [p, ec] = std::from_chars(pBegin, pEnd, n);
    return ec == std::errc() && p == pEnd;
}
