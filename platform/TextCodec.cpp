#include "platform/TextCodec.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace
{
std::atomic<std::size_t> g_nConversions{0};

// How many bytes to drop at an undecodable position: one byte of GBK input; a whole
// character of UTF-8 input (its lead byte and the continuation bytes that follow), so a
// character GBK cannot hold becomes one '?'.
std::size_t SkipLength(bool bUtf8In, const char* p, std::size_t nLeft)
{
    if (!bUtf8In)
        return 1;
    const unsigned char c = static_cast<unsigned char>(p[0]);
    const std::size_t nLen = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
    std::size_t n = 1;
    while (n < nLen && n < nLeft && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// One iconv pass over the whole string, with one conversion handle; an undecodable
// sequence becomes '?' and the pass goes on.
std::string Convert(const char* pszTo, const char* pszFrom, std::string_view in, bool* pbExact)
{
    if (pbExact)
        *pbExact = true;
    std::string out;
    if (in.empty())
        return out;
    const bool bUtf8In = std::string_view(pszFrom) == "UTF-8";
    ++g_nConversions;
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        if (pbExact)
            *pbExact = false;
        return std::string(in);
    }
    out.reserve(in.size() * 3 / 2 + 4);
    char* pIn = const_cast<char*>(in.data());
    size_t nInLeft = in.size();
    char buf[1024];
    while (nInLeft > 0)
    {
        char* pOut = buf;
        size_t nOutLeft = sizeof(buf);
        size_t rc = iconv(cd, &pIn, &nInLeft, &pOut, &nOutLeft);
        out.append(buf, pOut - buf);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a truncated sequence at the end).
        if (pbExact)
            *pbExact = false;
        out.push_back('?');
        const std::size_t nSkip = SkipLength(bUtf8In, pIn, nInLeft);
        pIn += nSkip;
        nInLeft -= nSkip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* pOut = buf;
    size_t nOutLeft = sizeof(buf);
    iconv(cd, nullptr, nullptr, &pOut, &nOutLeft);
    out.append(buf, pOut - buf);
    iconv_close(cd);
    return out;
}
} // namespace

std::string GbkToUtf8(std::string_view gbk, bool* pbExact)
{
    return Convert("UTF-8", "GBK", gbk, pbExact);
}

std::string Utf8ToGbk(std::string_view utf8, bool* pbExact)
{
    // Plain ASCII is the same in both: no conversion at all.
    bool bAscii = true;
    for (char c : utf8)
        bAscii = bAscii && static_cast<unsigned char>(c) < 0x80;
    if (bAscii)
    {
        if (pbExact)
            *pbExact = true;
        return std::string(utf8);
    }
    return Convert("GBK", "UTF-8", utf8, pbExact);
}

std::size_t TextConversionCount()
{
    return g_nConversions;
}
