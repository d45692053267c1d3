/*
 * Keeps an INI profile as its raw lines, so a load, edit and save keeps comments, blank lines and
 * layout. Every lookup rescans the lines. FindSection finds a section's line range by
 * case-insensitive name, FindKey finds a key within that range, and the getters and writers build
 * on both. Saving writes CRLF endings through an atomic file replacement.
 */
#include "platform/ProfileIni.h"

#include <climits>
#include <cstdint>

#include "platform/FileUtil.h"

namespace
{
// A profile larger than 4 MiB fails to load instead of being read into memory.
constexpr std::size_t kMaxIniBytes = 4 * 1024 * 1024;

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Folds only ASCII A to Z, so other letters and UTF-8 bytes must match exactly.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

// "[name]" → name; false for other lines.
bool SectionName(const std::string& strLine, std::string& strName)
{
    std::string t = Trim(strLine);
    if (t.size() < 2 || t.front() != '[')
        return false;
    // Text after the first ']' is ignored: "[Main] ; note" names Main.
    std::size_t nClose = t.find(']');
    if (nClose == std::string::npos)
        return false;
    strName = Trim(t.substr(1, nClose - 1));
    return true;
}

bool KeyValue(const std::string& strLine, std::string& strKey, std::string& strValue)
{
    std::string t = Trim(strLine);
    // Lines starting with ';' or '#' are never keys, but a ';' later in a line stays part of the
    // value.
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return false;
    std::size_t nEq = t.find('=');
    if (nEq == std::string::npos)
        return false;
    strKey = Trim(t.substr(0, nEq));
    strValue = Trim(t.substr(nEq + 1));
    // One pair of matching outer quotes is stripped, so "a b" reads as a b, while a value opening
    // with " and closing with ' is kept whole.
    if (strValue.size() >= 2 && (strValue.front() == '"' || strValue.front() == '\'') &&
        strValue.back() == strValue.front())
        strValue = strValue.substr(1, strValue.size() - 2);
    return true;
}
} // namespace

bool ParseProfileInt(const std::string& strValue, int& nValue)
{
    std::size_t i = 0;
    while (i < strValue.size() && (strValue[i] == ' ' || strValue[i] == '\t'))
        ++i;
    bool bNeg = false;
    // The sign comes before an optional 0x prefix, so -0x10 gives -16.
    if (i < strValue.size() && (strValue[i] == '-' || strValue[i] == '+'))
        bNeg = strValue[i++] == '-';
    int nBase = 10;
    if (i + 1 < strValue.size() && strValue[i] == '0' &&
        (strValue[i + 1] == 'x' || strValue[i + 1] == 'X'))
    {
        nBase = 16;
        i += 2;
    }
    std::int64_t v = 0;
    bool bDigits = false;
    // Parsing stops at the first non-digit, so 12abc gives 12.
    for (; i < strValue.size(); ++i)
    {
        char c = strValue[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (nBase == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (nBase == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        bDigits = true;
        // Wrap like a 32-bit accumulator, but never overflow the wide one.
        v = (v * nBase + d) & 0xFFFFFFFFLL;
    }
    // Negating the unsigned value lets -2147483648 come out without signed overflow; 0xFFFFFFFF
    // reads as -1, and 4294967296 wraps to 0.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (bNeg)
        u = 0u - u;
    nValue = static_cast<int>(static_cast<std::int32_t>(u));
    // With no digits, as in "abc" or a lone "0x", the value is 0 and false is returned.
    if (!bDigits)
        nValue = 0;
    return bDigits;
}

bool CProfileIni::Load(const std::string& strPath, std::string* pstrError)
{
    m_aLines.clear();
    // A missing file is not an error: the profile starts empty and a later Save creates the file.
    if (!FileExists(strPath))
        return true;
    std::string strText;
    if (!ReadWholeFile(strPath, strText, kMaxIniBytes, pstrError))
        return false;
    LoadFromText(strText);
    return true;
}

bool CProfileIni::Save(const std::string& strPath, std::string* pstrError) const
{
    return WriteFileAtomic(strPath, ToText(), pstrError);
}

void CProfileIni::LoadFromText(const std::string& strText)
{
    m_aLines.clear();
    std::size_t nStart = 0;
    // Splits on '\n' and drops one trailing '\r' per line, so LF and CRLF files load alike; a
    // final newline adds no empty line.
    while (nStart < strText.size())
    {
        std::size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nStart, nEnd - nStart);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        m_aLines.push_back(std::move(strLine));
        nStart = nEnd + 1;
    }
}

std::string CProfileIni::ToText() const
{
    std::string strText;
    // Every line, the last included, ends with CRLF, whatever endings the file had when loaded.
    for (const std::string& strLine : m_aLines)
    {
        strText += strLine;
        strText += "\r\n";
    }
    return strText;
}

bool CProfileIni::FindSection(const std::string& strSection, std::size_t& nFirst,
                              std::size_t& nLast) const
{
    // The first section with a matching name wins; a later duplicate is never searched.
    for (std::size_t i = 0; i < m_aLines.size(); ++i)
    {
        std::string strName;
        if (!SectionName(m_aLines[i], strName) || !EqualsNoCase(strName, strSection))
            continue;
        // The range is half-open: from the line after the header up to the next header or the end.
        nFirst = i + 1;
        nLast = nFirst;
        while (nLast < m_aLines.size() && !SectionName(m_aLines[nLast], strName))
            ++nLast;
        return true;
    }
    return false;
}

std::size_t CProfileIni::FindKey(std::size_t nFirst, std::size_t nLast,
                                 const std::string& strKey) const
{
    for (std::size_t i = nFirst; i < nLast; ++i)
    {
        std::string strK, strV;
        if (KeyValue(m_aLines[i], strK, strV) && EqualsNoCase(strK, strKey))
            return i;
    }
    return std::string::npos;
}

bool CProfileIni::HasKey(const std::string& strSection, const std::string& strKey) const
{
    std::size_t nFirst, nLast;
    return FindSection(strSection, nFirst, nLast) &&
           FindKey(nFirst, nLast, strKey) != std::string::npos;
}

std::string CProfileIni::GetString(const std::string& strSection, const std::string& strKey,
                                   const std::string& strDefault) const
{
    std::size_t nFirst, nLast;
    if (!FindSection(strSection, nFirst, nLast))
        return strDefault;
    std::size_t nLine = FindKey(nFirst, nLast, strKey);
    if (nLine == std::string::npos)
        return strDefault;
    std::string strK, strV;
    KeyValue(m_aLines[nLine], strK, strV);
    return strV;
}

int CProfileIni::GetInt(const std::string& strSection, const std::string& strKey,
                        int nDefault) const
{
    // An empty value reads like a missing one: the profile read of it yields no characters.
    const std::string strValue = GetString(strSection, strKey, std::string());
    if (strValue.empty())
        return nDefault;
    int nValue = 0;
    // Text that is not a number gives 0, not nDefault, since the parse result is ignored.
    ParseProfileInt(strValue, nValue);
    return nValue;
}

void CProfileIni::WriteString(const std::string& strSection, const std::string& strKey,
                              const std::string& strValue)
{
    std::size_t nFirst, nLast;
    if (!FindSection(strSection, nFirst, nLast))
    {
        // A missing section is appended at the end of the file with this key as its only line.
        m_aLines.push_back("[" + strSection + "]");
        m_aLines.push_back(strKey + "=" + strValue);
        return;
    }
    std::size_t nLine = FindKey(nFirst, nLast, strKey);
    if (nLine != std::string::npos)
    {
        // Keep the key's spelling as the file has it.
        std::string strK, strV;
        KeyValue(m_aLines[nLine], strK, strV);
        // The rewrite drops any spaces around '=' and any quotes around the old value.
        m_aLines[nLine] = strK + "=" + strValue;
        return;
    }
    // After the section's last non-blank line.
    std::size_t nInsert = nLast;
    // A section holding a=1 and two blank lines before the next header gets the new key right
    // after a=1, keeping the blanks as separation.
    while (nInsert > nFirst && Trim(m_aLines[nInsert - 1]).empty())
        --nInsert;
    m_aLines.insert(m_aLines.begin() + static_cast<std::ptrdiff_t>(nInsert),
                    strKey + "=" + strValue);
}

void CProfileIni::WriteInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    WriteString(strSection, strKey, std::to_string(nValue));
}

void CProfileIni::DeleteKey(const std::string& strSection, const std::string& strKey)
{
    std::size_t nFirst, nLast;
    if (!FindSection(strSection, nFirst, nLast))
        return;
    std::size_t nLine = FindKey(nFirst, nLast, strKey);
    // Only the first matching line is removed, and the section header stays even when the section
    // is left empty.
    if (nLine != std::string::npos)
        m_aLines.erase(m_aLines.begin() + static_cast<std::ptrdiff_t>(nLine));
}
