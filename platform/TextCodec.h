// Conversion between the UTF-8 text held in memory and the GB2312/GBK bytes that
// files and the stroke-font index use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes that GBK cannot decode become '?', so a bad file never stops a conversion;
// *pbExact (when given) tells whether every byte converted.
std::string GbkToUtf8(std::string_view gbk, bool* pbExact = nullptr);

// Characters that GBK cannot hold become '?'.
std::string Utf8ToGbk(std::string_view utf8, bool* pbExact = nullptr);

// How many conversions have opened a converter so far (for tests that count them).
std::size_t TextConversionCount();
