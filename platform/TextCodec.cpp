#include "platform/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace
{
// One iconv pass that replaces an undecodable sequence by '?' and goes on.
std::string Convert(const char* pszTo, const char* pszFrom, std::string_view in, bool* pbExact)
{
    if (pbExact)
        *pbExact = true;
    std::string out;
    if (in.empty())
        return out;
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
        // EILSEQ or EINVAL (truncated sequence at the end): skip one byte.
        if (pbExact)
            *pbExact = false;
        out.push_back('?');
        ++pIn;
        --nInLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* pOut = buf;
    size_t nOutLeft = sizeof(buf);
    iconv(cd, nullptr, nullptr, &pOut, &nOutLeft);
    out.append(buf, pOut - buf);
    iconv_close(cd);
    return out;
}

// UTF-8 input that iconv rejects must lose a whole character, not one byte of it.
std::string ToGbk(std::string_view in, bool* pbExact)
{
    if (pbExact)
        *pbExact = true;
    std::string out;
    size_t i = 0;
    while (i < in.size())
    {
        // Convert the longest run of plain ASCII directly.
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80)
        {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        size_t nLen = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        if (i + nLen > in.size())
            nLen = in.size() - i;
        bool bOne = true;
        std::string piece = Convert("GBK", "UTF-8", in.substr(i, nLen), &bOne);
        if (!bOne || piece.empty())
        {
            if (pbExact)
                *pbExact = false;
            out.push_back('?');
        }
        else
        {
            out += piece;
        }
        i += nLen;
    }
    return out;
}
} // namespace

std::string GbkToUtf8(std::string_view gbk, bool* pbExact)
{
    return Convert("UTF-8", "GBK", gbk, pbExact);
}

std::string Utf8ToGbk(std::string_view utf8, bool* pbExact)
{
    return ToGbk(utf8, pbExact);
}
