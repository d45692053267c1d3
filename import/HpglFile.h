// Reads HP-GL plot text (a .plt file or bytes in memory) into instruction records, and
// strokes label text with the two stroke fonts into the same kind of records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/Charactor.h"
#include "import/HpglInstructionList.h"
#include "platform/File.h"
#include "platform/Types.h"

enum HpglCmdClass : int
{
    HC_DEFAULTS = 10,
    HC_PARAMS = 11,
    HC_LABEL = 12,
    HC_ESCAPE = 13,
    HC_TERMINATOR = 14,
};

// The command being read.
struct HpglCommand
{
    char szMnemonic[3] = {0, 0, 0}; // two upper-case letters
    std::vector<double> arrParams;
};

class CHpglFile
{
public:
    // Plot files outside these sizes are refused unread.
    static constexpr std::uint64_t kMinFileBytes = 6;
    static constexpr std::uint64_t kMaxFileBytes = 8000000;
    // A longer run of number characters is refused (-3): no plotter writes one.
    static constexpr std::size_t kMaxNumberChars = 1000;
    // The input is read in chunks of this size.
    static constexpr std::size_t kReadChunkBytes = 65536;
    // Only this much of a label is laid out; it bounds the strokes one label makes.
    static constexpr std::size_t kMaxLabelBytes = 512;
    // Font files above this size are refused (the shipped ones are below 1 MB).
    static constexpr std::size_t kMaxFontFileBytes = 16u << 20;
    // Label strokes may not take the list beyond these sizes (-3): short labels of dense
    // glyphs would otherwise turn 8 MB of input into gigabytes. Plain plotting cannot
    // reach them within the file size limit.
    static constexpr std::size_t kMaxRecords = 4000000;
    static constexpr std::size_t kMaxPointValues = 16000000;

    CHpglFile();
    virtual ~CHpglFile();
    CHpglFile(const CHpglFile&) = delete;
    CHpglFile& operator=(const CHpglFile&) = delete;

    // 0 done, 1 cannot be opened or read, -2 size outside the limits, -3 input rejected.
    int LoadFile();
    // The same on a file the caller owns; it is read from its start and left open.
    int LoadFromStream(CFile* pFile);

    HpglCmdClass ClassifyCommand(const char* szMnemonic);
    void ExecuteCommand(HpglCommand& cmd);
    void SetDefaults();
    void ClearInstructions();

    // Stroke fonts and label text.
    void LoadFonts();
    void DrawLabelText(int x, int y, const char* pText, int nCount);
    void ApplyLabelOrigin(double pt[2], int nChars) const;
    // Glyph coordinates are 64-bit: advances and displacements from a font file may
    // leave the 32-bit range.
    void DrawGlyph(int x, int y, const BYTE* pShape, WORD nLen, long long gx, long long gy, int k,
                   double dAngleDeg);
    static CPoint TransformGlyphPoint(long long gx, long long gy, long long em, int x, int y,
                                      double sinA, double cosA, double d);
    // Moves (x, y) by the vector of direction nDir (0 to 15) and length nLen.
    static void ShapeVector(int nDir, int nLen, long long& x, long long& y);
    void StrokeMoveTo(int x, int y);
    void StrokeLineTo(int x, int y);
    void AddStrokePoint(BOOL bNew, int x, int y);

    std::string m_strPathName;
    CHpglInstructionList m_arrInstructions;
    int m_nPenX = 0;
    int m_nPenY = 0;
    BYTE m_cTerminator = 3;
    BYTE m_cTermMode = 1;   // 0: the terminator is printed as the label's last character
    std::string m_strLabel; // raw bytes (GB2312 for double-byte characters)
    double m_dDirection = 0.0;
    double m_dCharHeight = 0.375;
    double m_dCharWidth = 0.285;
    int m_nLabelOrigin = 1;
    BOOL m_bPenDown = FALSE;
    std::vector<CCharactor> m_arrHzFont;
    std::vector<CCharactor> m_arrEnFont;
    int m_nEnBelow = 0;
    int m_nEnAbove = 0;
    int m_nHzCellHeight = 0;
    int m_nHzCellWidth = 0;
    CPoint m_ptStroke;
    CPoint m_ptStrokeEnd;
    // Output limits for label strokes (tests lower them).
    std::size_t m_nMaxRecords = kMaxRecords;
    std::size_t m_nMaxPointValues = kMaxPointValues;
    // The read chunk size (tests lower it to cut the input everywhere).
    std::size_t m_nReadChunk = kReadChunkBytes;
    // With a sink, a read hands the records over as it goes instead of piling them all up:
    // after each input chunk the sink takes the list's first nCount records (all but the
    // last, which a label stroke may still extend) and the list drops them; at the end of a
    // read that succeeds it takes the rest. It sees every record once, in order and as the
    // whole list would hold it. A failed read leaves what was not handed over in the list.
    using RecordSink = std::function<void(const CHpglInstructionList& records, std::size_t nCount)>;
    RecordSink m_recordSink;

private:
    int Load(CFile& file);
    // Reads nLength bytes of the file from its current position and interprets them.
    int Tokenize(CFile& file, std::uint64_t nLength);
    void AppendPenDownRun(const std::vector<double>& arrParams);
    // Gives the first nCount records of the list to the sink and drops them.
    void HandOverRecords(std::size_t nCount);
    void ResetLabelSettings();
    void DrawLabel();
    static const CCharactor* FindGlyph(const std::vector<CCharactor>& arrFont, unsigned nCode);
    static const BYTE* GlyphBytes(const std::string& strFont, const CCharactor& glyph);

    // Point values and records read so far (handed over or in the list), and whether label
    // strokes hit the output limits.
    std::size_t m_nPointValues = 0;
    std::size_t m_nRecordsHandedOver = 0;
    bool m_bOutputFull = false;
    // Whole font files, kept for the glyph reads of this load.
    std::string m_strEnFontBytes;
    std::string m_strHzFontBytes;
};
