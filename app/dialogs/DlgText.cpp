/*
 * Parses typed numbers in three ways and formats numbers and messages for the dialogs. The two
 * parse functions are strict: they trim white space, accept one leading plus sign, and refuse
 * anything that is not entirely a finite number. AtofText behaves like atof instead: it ignores
 * trailing text and turns a text with no number into 0. The Msg functions choose Chinese or
 * English by the language setting and put the range limits into the message.
 */
#include "app/dialogs/DlgText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// These are the same six characters that isspace accepts in the C locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Cuts white space from both ends and gives back a view into the same characters.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes a minus sign but not a plus sign.
std::string_view DropPlus(std::string_view text, bool& bHadPlus)
{
    bHadPlus = !text.empty() && text.front() == '+';
    if (bHadPlus)
        text.remove_prefix(1);
    return text;
}

std::string Replace(std::string strText, std::string_view strWhat, const std::string& strWith)
{
    // Only the first occurrence is replaced.
    const std::size_t n = strText.find(strWhat);
    if (n != std::string::npos)
        strText.replace(n, strWhat.size(), strWith);
    return strText;
}

std::string Between(const std::string& strPattern, const std::string& strMin,
                    const std::string& strMax)
{
    // %1 is replaced before %2.
    return Replace(Replace(strPattern, "%1", strMin), "%2", strMax);
}

std::string Pick(const std::string& strChinese, const std::string& strEnglish)
{
    return ChooseText(g_Settings.m_nLanguage, strChinese, strEnglish);
}
} // namespace

// " +12 " gives 12. "1.5", "", "+-3", trailing text, or a value outside long long all return false
// and leave n unchanged.
bool ParseIntText(std::string_view text, long long& n)
{
    bool bPlus = false;
    text = DropPlus(Trim(text), bPlus);
    // After a plus sign is dropped, a following minus sign would make from_chars read "+-3" as -3,
    // so that text is refused here.
    if (text.empty() || (bPlus && text.front() == '-'))
        return false;
    long long v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole trimmed text must be used up, so "12ab" fails.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    n = v;
    return true;
}

// The same rules as ParseIntText apply, with one more: from_chars reads "inf" and "nan", and
// isfinite refuses them along with anything too large.
bool ParseRealText(std::string_view text, double& d)
{
    bool bPlus = false;
    text = DropPlus(Trim(text), bPlus);
    if (text.empty() || (bPlus && text.front() == '-'))
        return false;
    double v = 0.0;
    const auto res =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    d = v;
    return true;
}

// Only leading white space is skipped, and the end of the number is not checked, so "12abc" gives
// 12, "abc" gives 0 and "inf" gives infinity.
double AtofText(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    bool bPlus = false;
    text = DropPlus(text, bPlus);
    // "+-5" has no valid number, so it counts as 0.
    if (bPlus && !text.empty() && text.front() == '-')
        return 0.0;
    double v = 0.0;
    const auto res =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: atof gives an infinity or zero.
        const bool bNegative = text.front() == '-';
        const std::size_t nExp = text.find_first_of("eE");
        // A minus sign right after the exponent marks a value too small to hold: "1e-400" gives 0
        // and "-1e-400" gives -0.0, while "1e400" gives infinity.
        const bool bTiny =
            nExp != std::string_view::npos && nExp + 1 < text.size() && text[nExp + 1] == '-';
        if (bTiny)
            return bNegative ? -0.0 : 0.0;
        return bNegative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    }
    if (res.ec != std::errc())
        return 0.0;
    return v;
}

// The number is written with up to 15 significant digits, switching between fixed and exponent
// form, so 0.1 shows as "0.1".
std::string FormatReal(double d)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

// The 512-byte buffer holds any finite double with a few decimals, since the largest has 309
// digits before the point; if a text still does not fit, the general form is used instead.
std::string FormatFixed(double d, int nDecimals)
{
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, nDecimals);
    if (res.ec != std::errc())
        return FormatReal(d);
    return std::string(buf, res.ptr);
}

std::string FormatInt(long long n)
{
    // A long long with its sign needs at most 20 characters.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

std::string MsgNotInteger()
{
    return Pick("请输入一个整数。", "Please enter an integer.");
}

std::string MsgNotPositiveInteger()
{
    return Pick("请输入一个正整数。", "Please enter a positive integer.");
}

std::string MsgNotNumber()
{
    return Pick("请输入一个数字。", "Please enter a number.");
}

std::string MsgIntegerRange(long long nMin, long long nMax)
{
    return Between(
        Pick("请输入一个介于 %1 和 %2 之间的整数。", "Please enter an integer between %1 and %2."),
        FormatInt(nMin), FormatInt(nMax));
}

std::string MsgNumberRange(double dMin, double dMax)
{
    return Between(
        Pick("请输入一个介于 %1 和 %2 之间的数字。", "Please enter a number between %1 and %2."),
        FormatReal(dMin), FormatReal(dMax));
}

// The message is followed by a line break and then the path.
std::string MsgSaveFailed(const std::string& strPath)
{
    return Pick("保存文件失败。\n", "Failed to save the file.\n") + strPath;
}
