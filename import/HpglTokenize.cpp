// The tokenizer of CHpglFile: one pass over the input, read in chunks, handing each complete
// command to ExecuteCommand.
#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

#include "geometry/GeomUtil.h"
#include "import/HpglFile.h"

namespace
{
constexpr BYTE kEsc = 27;
constexpr int kEscapeSkip = 4;

enum : BYTE
{
    kLetter = 1,
    kNumber = 2,
    kEndsParams = 4, // ';', ESC and letters end a command's parameters
};

// Byte classes taken from the shared helpers once, so the hot loop needs no calls.
const std::array<BYTE, 256> g_aClass = []
{
    std::array<BYTE, 256> a{};
    for (int c = 0; c < 256; ++c)
    {
        const char ch = static_cast<char>(c);
        const bool bLetter = IsAsciiLetter(ch);
        a[c] = static_cast<BYTE>((bLetter ? kLetter : 0) | (IsNumberChar(ch) ? kNumber : 0) |
                                 (bLetter || c == ';' || c == kEsc ? kEndsParams : 0));
    }
    return a;
}();

inline bool IsLetter(BYTE c)
{
    return g_aClass[c] & kLetter;
}
inline bool IsNumber(BYTE c)
{
    return g_aClass[c] & kNumber;
}
inline char Upper(BYTE c)
{
    return static_cast<char>(c >= 'a' ? c - ('a' - 'A') : c);
}

double StrtodC(const char* pFirst, std::size_t nLen)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (cLocale == locale_t{})
        return 0.0;
    const std::string str(pFirst, nLen);
    return ::strtod_l(str.c_str(), nullptr, cLocale);
}

// The value of the longest numeric prefix, as strtod reads it in the C locale. The token
// holds only digits, '.', '-' and '+'.
double ParseNumber(const BYTE* p, std::size_t nLen)
{
    const char* s = reinterpret_cast<const char*>(p);
    const char* pEnd = s + nLen;
    if (s < pEnd && *s == '+')
    {
        ++s;
        if (s < pEnd && (*s == '+' || *s == '-'))
            return 0.0;
    }
    // Whole numbers of up to 15 digits are exact in a double: the common case.
    {
        const char* q = s;
        const bool bNeg = q < pEnd && *q == '-';
        if (bNeg)
            ++q;
        const char* pDigits = q;
        std::uint64_t n = 0;
        while (q < pEnd && q - pDigits < 16 && *q >= '0' && *q <= '9')
            n = n * 10 + static_cast<std::uint64_t>(*q++ - '0');
        const std::ptrdiff_t nDigits = q - pDigits;
        if (nDigits > 0 && nDigits <= 15 && (q == pEnd || *q != '.'))
        {
            const double d = static_cast<double>(n);
            return bNeg ? -d : d;
        }
    }
    double d = 0.0;
    const auto res = std::from_chars(s, pEnd, d);
    if (res.ec == std::errc::result_out_of_range)
        return StrtodC(s, static_cast<std::size_t>(pEnd - s));
    if (res.ec != std::errc())
        return 0.0;
    return d;
}

enum class TokState
{
    Between,   // no letter collected
    Letter,    // one letter of a mnemonic collected
    Params,    // HC_PARAMS
    Defaults,  // HC_DEFAULTS
    Label,     // HC_LABEL
    Escape,    // HC_ESCAPE
    TermFirst, // HC_TERMINATOR, its first byte
    TermAfter, // after a new terminator: a comma may announce the mode
    TermMode,  // after that comma
};
} // namespace

int CHpglFile::Tokenize(CFile& file, std::uint64_t nLength)
{
    // The input is read in chunks into one small buffer, so a plot file of megabytes is
    // never held whole. Bytes that cannot be judged before the next chunk (a number that
    // may go on, a label terminator that may be followed by "LB") move to the front of
    // the buffer and the next chunk is read behind them; every other state carries over.
    const std::size_t nChunk = std::max<std::size_t>(m_nReadChunk, 1);
    std::vector<BYTE> aBuf(kMaxNumberChars + 3 + nChunk);
    BYTE* const p = aBuf.data();
    std::uint64_t nLeft = nLength;
    std::size_t nCarried = 0;

    HpglCommand cmd;
    TokState st = TokState::Between;
    char cFirst = 0;
    int nSkip = 0;

    auto execute = [&]
    {
        ExecuteCommand(cmd);
        cmd.arrParams.clear();
        return !m_bOutputFull;
    };

    for (;;)
    {
        // A file that ends early (it shrank after its size was taken) ends the input there.
        std::size_t n = nCarried;
        const std::size_t nWant = static_cast<std::size_t>(std::min<std::uint64_t>(nChunk, nLeft));
        while (n < nCarried + nWant)
        {
            const std::int64_t nRead = file.Read(p + n, nCarried + nWant - n);
            if (nRead < 0)
                return 1;
            if (nRead == 0)
            {
                nLeft = 0;
                break;
            }
            n += static_cast<std::size_t>(nRead);
        }
        if (nLeft > 0)
            nLeft -= n - nCarried;
        const bool bLast = nLeft == 0;

        std::size_t i = 0;
        bool bNeedMore = false; // the bytes from i on wait for the next chunk
        while (i < n && !bNeedMore)
        {
            BYTE c = p[i];
            switch (st)
            {
            case TokState::Between:
                ++i;
                if (IsLetter(c))
                {
                    cFirst = Upper(c);
                    st = TokState::Letter;
                }
                else if (c == kEsc)
                {
                    nSkip = kEscapeSkip;
                    st = TokState::Escape;
                }
                break;

            case TokState::Letter:
                ++i;
                if (!IsLetter(c))
                {
                    st = TokState::Between;
                    break;
                }
                cmd.szMnemonic[0] = cFirst;
                cmd.szMnemonic[1] = Upper(c);
                cmd.szMnemonic[2] = 0;
                cmd.arrParams.clear();
                // Only DF, DT and LB are read differently: the plotting commands, nearly
                // all of a plot, go straight to their parameters.
                if (cFirst != 'D' && cFirst != 'L')
                {
                    st = TokState::Params;
                    break;
                }
                switch (ClassifyCommand(cmd.szMnemonic))
                {
                case HC_DEFAULTS:
                    st = TokState::Defaults;
                    break;
                case HC_LABEL:
                    st = TokState::Label;
                    break;
                case HC_TERMINATOR:
                    st = TokState::TermFirst;
                    break;
                default:
                    st = TokState::Params;
                    break;
                }
                break;

            case TokState::Params:
                // Numbers and the separators between them, up to the byte that ends the
                // command.
                while (i < n && !(g_aClass[p[i]] & kEndsParams))
                {
                    if (!(g_aClass[p[i]] & kNumber))
                    {
                        ++i; // any other byte only separates numbers
                        continue;
                    }
                    // Most plot numbers are whole, with up to 15 digits after an optional
                    // minus: exact in a double, read as the digits are found.
                    std::size_t j = i + (p[i] == '-' ? 1 : 0);
                    const std::size_t nDigits = j;
                    std::uint64_t nValue = 0;
                    while (j < n && j - nDigits < 16 && p[j] >= '0' && p[j] <= '9')
                        nValue = nValue * 10 + static_cast<std::uint64_t>(p[j++] - '0');
                    if (j - nDigits == 0 || j - nDigits > 15 || (j < n && IsNumber(p[j])) ||
                        (j == n && !bLast))
                    {
                        // Anything else is read as its whole run by the general rule.
                        while (j < n && IsNumber(p[j]))
                            ++j;
                        if (j - i > kMaxNumberChars)
                            return -3;
                        if (j == n && !bLast)
                        {
                            bNeedMore = true; // the number may go on in the next chunk
                            break;
                        }
                        cmd.arrParams.push_back(ParseNumber(p + i, j - i));
                    }
                    else
                    {
                        const double d = static_cast<double>(nValue);
                        cmd.arrParams.push_back(p[i] == '-' ? -d : d);
                    }
                    i = j;
                }
                if (i == n || bNeedMore)
                    break;
                c = p[i++];
                if (c == ';')
                {
                    if (!execute())
                        return -3;
                    st = TokState::Between;
                }
                else if (c == kEsc)
                {
                    if (!execute())
                        return -3;
                    nSkip = kEscapeSkip;
                    st = TokState::Escape;
                }
                else
                {
                    if (!execute())
                        return -3;
                    cFirst = Upper(c);
                    st = TokState::Letter;
                }
                break;

            case TokState::Defaults:
                ++i;
                if (c == ';')
                {
                    if (!execute())
                        return -3;
                    st = TokState::Between;
                }
                else if (IsLetter(c))
                {
                    if (!execute())
                        return -3;
                    cFirst = Upper(c);
                    st = TokState::Letter;
                }
                else if (IsNumber(c))
                {
                    return -3;
                }
                break;

            case TokState::Label:
            {
                const void* pTerm = std::memchr(p + i, m_cTerminator, n - i);
                const std::size_t nEnd =
                    pTerm ? static_cast<std::size_t>(static_cast<const BYTE*>(pTerm) - p) : n;
                m_strLabel.append(reinterpret_cast<const char*>(p + i), nEnd - i);
                i = nEnd;
                if (i == n)
                    break;
                if (n - i < 3 && !bLast)
                {
                    bNeedMore = true; // the two bytes after the terminator are still to come
                    break;
                }
                ++i; // the terminator
                if (n - i >= 2 && p[i] == 'L' && p[i + 1] == 'B')
                {
                    i += 2; // "LB" right after the terminator continues the same label
                    break;
                }
                if (m_cTermMode == 0)
                    m_strLabel.push_back(static_cast<char>(m_cTerminator));
                if (!execute())
                    return -3;
                st = TokState::Between;
                break;
            }

            case TokState::Escape:
            {
                const std::size_t nStep =
                    std::min<std::size_t>(static_cast<std::size_t>(nSkip), n - i);
                i += nStep;
                nSkip -= static_cast<int>(nStep);
                if (nSkip == 0)
                    st = TokState::Between;
                break;
            }

            case TokState::TermFirst:
                ++i;
                if (c == ';')
                {
                    m_cTerminator = 3;
                    m_cTermMode = 1;
                    st = TokState::Between;
                }
                else if (c == 0 || c == 5 || c == kEsc)
                {
                    st = TokState::Between;
                }
                else
                {
                    m_cTerminator = c;
                    st = TokState::TermAfter;
                }
                break;

            case TokState::TermAfter:
                if (c == ',')
                {
                    ++i;
                    st = TokState::TermMode;
                }
                else
                {
                    m_cTermMode = 1;
                    st = TokState::Between; // the byte is read again
                }
                break;

            case TokState::TermMode:
                if (c == '0' || c == '1')
                {
                    ++i;
                    m_cTermMode = static_cast<BYTE>(c - '0');
                }
                else
                {
                    m_cTermMode = 1; // the byte is read again
                }
                st = TokState::Between;
                break;
            }
        }

        if (m_recordSink && m_arrInstructions.size() > 1)
            HandOverRecords(m_arrInstructions.size() - 1);
        if (bLast)
            break;
        nCarried = n - i;
        std::memmove(p, p + i, nCarried);
    }

    // A command still open at the end runs once, with its last number.
    if (st == TokState::Params || st == TokState::Defaults || st == TokState::Label)
    {
        if (!execute())
            return -3;
    }
    return 0;
}
