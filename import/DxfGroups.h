// The text layer under the DXF reading kit: splits ASCII DXF text into group code / value
// pairs, decides whether the text is a complete DXF file at all, and tells which values of
// a group code's number type do not read as a number.
#pragma once

#include <cstddef>
#include <string_view>

struct DxfGroup
{
    int nCode = 0;
    std::string_view value; // without leading blanks and trailing blanks or line ends
};

// Splits text into groups of two lines each.
class CDxfGroupReader
{
public:
    explicit CDxfGroupReader(std::string_view text) : m_text(text) {}

    // The next group; false at the end of the text or at a group that is not one (a code
    // line that is not a group code, or a code without its value line): Failed() tells.
    bool Next(DxfGroup& group);
    bool Failed() const { return m_bFailed; }
    // The text ended between a group code and its value.
    bool EndedInsideGroup() const { return m_bEndedInsideGroup; }
    // How far into the text the groups read so far reach.
    std::size_t Offset() const { return m_nPos; }

private:
    bool NextLine(std::string_view& line);

    std::string_view m_text;
    std::size_t m_nPos = 0;
    bool m_bFailed = false;
    bool m_bEndedInsideGroup = false;
};

enum DxfTextCheck
{
    DXF_TEXT_OK,
    DXF_TEXT_BINARY,    // the binary form, which the reading kit cannot read
    DXF_TEXT_NOT_DXF,   // not group code / value lines (empty, random bytes, another format)
    DXF_TEXT_TRUNCATED, // no EOF group, or a section left open before it
};

// Checks the whole text before any of it is read into a drawing.
DxfTextCheck CheckDxfText(std::string_view text);

// True when a group code carries a floating-point number or an integer.
bool IsDxfRealCode(int nCode);
bool IsDxfIntegerCode(int nCode);
// False for a value of such a code that is not a finite number written out whole: "nan",
// "inf", "1e999", "", "1.5x". Values of other codes are always true.
bool IsDxfNumberValid(int nCode, std::string_view value);
