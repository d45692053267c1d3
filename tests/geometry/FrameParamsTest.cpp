/*
 * Checks the frame parameter blocks in their three layouts. It covers the fixed little-endian byte
 * image that ToBytes writes and FromBytes and LoadFile read. It also checks what LoadFile returns
 * for short, long, non-finite, missing and pipe inputs, and how the third layout's slot table is
 * edited. Files go through a temporary directory, and ReadLE and PutDouble inspect or patch the
 * image directly, apart from the block's own code. A load fills the block's leading bytes in
 * place, refuses NaN and infinities without changing anything, and compacts the slot table so used
 * entries come first. The editing helpers keep used slots at the front in descending distance.
 */
#include "geometry/FrameParams.h"

#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
// Builds the value least significant byte first. Each char goes through unsigned char so a byte
// such as 0xFF adds 255, not a sign-extended value, and at() throws rather than reading past the
// string.
std::uint64_t ReadLE(const std::string& s, std::size_t nOffset, int nBytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < nBytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s.at(nOffset + i))) << (8 * i);
    return v;
}

// Overwrites eight bytes at nOffset with the bit pattern of d, least significant first, as ReadLE
// reads them.
void PutDouble(std::string& s, std::size_t nOffset, double d)
{
    const std::uint64_t v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        s.at(nOffset + i) = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Marks the first slots used, one per given distance and in that order; later slots keep their
// defaults.
FrameParamsV3 V3WithDists(std::initializer_list<double> aDists)
{
    FrameParamsV3 b;
    int i = 0;
    for (double d : aDists)
    {
        b.aSlots[i].bUsed = 1;
        b.aSlots[i].dDist = d;
        b.aSlots[i].dWidth = i; // tells entries of equal distance apart
        ++i;
    }
    return b;
}

// Reads the distances of the first UsedSlotCount entries, which covers the used slots only while
// they are packed at the front.
std::vector<double> UsedDists(const FrameParamsV3& b)
{
    std::vector<double> a;
    for (int i = 0; i < b.UsedSlotCount(); ++i)
        a.push_back(b.aSlots[i].dDist);
    return a;
}

// Default blocks written to a file read back identical, byte for byte, into a block that
// held other values.
template <class B> void ExpectDefaultRoundTrip(const char* pszName)
{
    // The block is read into an instance with a changed dMarginTop, so a load that skipped a field
    // would show up both as inequality and as differing bytes.
    SCOPED_TRACE(pszName);
    CTempDir dir;
    const std::string strPath = dir.File(pszName);
    const B defaults;
    ASSERT_TRUE(defaults.SaveFile(strPath));
    const std::string strBytes = ReadTestFile(strPath);
    EXPECT_EQ(strBytes.size(), B::kFileSize);
    EXPECT_EQ(strBytes, defaults.ToBytes());

    B read;
    read.dMarginTop = 99.0;
    ASSERT_EQ(read.LoadFile(strPath), FrameFileResult::Loaded);
    EXPECT_EQ(read, defaults);
    EXPECT_EQ(read.ToBytes(), strBytes);
}

TEST(FrameParamsTest, DefaultFilesRoundTrip)
{
    ExpectDefaultRoundTrip<FrameParamsV1>("temp.olpv1");
    ExpectDefaultRoundTrip<FrameParamsV2>("temp.olpv2");
    ExpectDefaultRoundTrip<FrameParamsV3>("temp.olpv3");
}

// Each field is set, written through ToBytes and read back at a fixed offset, so any change of
// order, size or padding shows here. Side values are stored as plain integers (FRAME_SIDE_TOP as
// 4, FRAME_SIDE_RIGHT as 3) and doubles as their bit patterns. Fields left alone show their
// defaults, such as a notch width of 4.8.
TEST(FrameParamsTest, FieldOffsets)
{
    FrameParamsV1 v1;
    v1.bRoundRT = 7;
    v1.nNotchSide = FRAME_SIDE_TOP;
    v1.nBoxSide = FRAME_SIDE_RIGHT;
    v1.dBoxFromCentre = -1.5;
    const std::string s1 = v1.ToBytes();

    FrameParamsV2 v2;
    v2.dSlotT3 = 33.0;
    v2.dSlotB3 = 44.0;
    v2.bSlotArcBottom = 0;
    const std::string s2 = v2.ToBytes();

    FrameParamsV3 v3;
    v3.nReserved = 5;
    v3.aSlots[0].bUsed = 1;
    v3.aSlots[0].dDist = 12.5;
    v3.aSlots[19].dRadius = 2.25;
    const std::string s3 = v3.ToBytes();

    const struct
    {
        const char* pszField;
        const std::string& strBytes;
        std::size_t nOffset;
        int nBytes;
        std::uint64_t nExpected;
    } aCases[] = {
        {"V1 bRoundLB", s1, 4, 4, 0},
        {"V1 bRoundRT", s1, 8, 4, 7},
        {"V1 dNotchWidth", s1, 24, 8, std::bit_cast<std::uint64_t>(4.8)},
        {"V1 nNotchSide", s1, 52, 4, 4},
        {"V1 dBoxFromCentre", s1, 88, 8, std::bit_cast<std::uint64_t>(-1.5)},
        {"V1 nBoxSide", s1, 96, 4, 3},
        {"V1 bBoxArcEnds", s1, 100, 4, 1},
        {"V1 dMarginRight", s1, 136, 8, std::bit_cast<std::uint64_t>(30.0)},
        {"V2 dMarginLeft", s2, 0, 8, std::bit_cast<std::uint64_t>(60.0)},
        {"V2 dSlotT3", s2, 104, 8, std::bit_cast<std::uint64_t>(33.0)},
        {"V2 dSlotB3", s2, 144, 8, std::bit_cast<std::uint64_t>(44.0)},
        {"V2 bBoxArcEnds", s2, 152, 4, 1},
        {"V2 bSlotArcBottom", s2, 156, 4, 0},
        {"V3 dCornerRadius", s3, 8, 8, std::bit_cast<std::uint64_t>(20.0)},
        {"V3 nReserved", s3, 48, 4, 5},
        {"V3 dNewRadius", s3, 80, 8, std::bit_cast<std::uint64_t>(10.0)},
        {"V3 slot 0 bUsed", s3, 88, 4, 1},
        {"V3 slot 0 dDist", s3, 96, 8, std::bit_cast<std::uint64_t>(12.5)},
        {"V3 slot 19 dRadius", s3, 880, 8, std::bit_cast<std::uint64_t>(2.25)},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszField);
        EXPECT_EQ(ReadLE(c.strBytes, c.nOffset, c.nBytes), c.nExpected);
    }
}

// A file shorter than the block used to reset every field to its default. It fills only the
// block's leading bytes, as a raw read does; the rest keeps its values, also the rest of a
// field the file cuts through.
TEST(FrameParamsTest, AShortFileFillsOnlyTheLeadingBytes)
{
    // The file blocks differ from the held blocks in the fields checked, so every byte taken from
    // the file is visible in the result.
    FrameParamsV1 v1File;
    v1File.dMarginTop = 77.0;
    v1File.bRoundLT = 5;
    FrameParamsV1 v1Held;
    v1Held.dMarginBottom = 11.0;
    v1Held.dMarginTop = 12.0;
    v1Held.nBoxSide = FRAME_SIDE_TOP;

    FrameParamsV2 v2File;
    v2File.dMarginLeft = 44.0;
    v2File.dSlotT1 = 33.0;
    FrameParamsV2 v2Held;
    v2Held.dMarginRight = 22.0;
    v2Held.bSlotArcBottom = 0x12345678;

    FrameParamsV3 v3File;
    v3File.aSlots[0] = {1, 1, 50.0, 4.0, 16.0, 2.0};
    v3File.aSlots[1] = {1, 0, 40.0, 5.0, 17.0, 3.0};
    FrameParamsV3 v3Held;
    v3Held.aSlots[0].dWidth = 9.0;
    v3Held.aSlots[1] = {1, 0, 20.0, 6.0, 18.0, 4.0};

    // The bytes of the block that was held with the file's first bytes over them.
    auto merged = [](std::string strHeld, const std::string& strFile, std::size_t nLen)
    { return strHeld.replace(0, nLen, strFile.substr(0, nLen)); };

    // Each case loads an nLen-byte prefix into a copy of the held block, checks a few fields, and
    // hands back the bytes it read for comparison with the merged image.
    const struct
    {
        const char* pszCase;
        std::function<FrameFileResult(const std::string&, std::string&)> read; // the block
                                                                               // read, as bytes
        std::string strFile; // the whole block the file is cut from
        std::string strHeld; // the block held before
        std::size_t nLen;
    } aCases[] = {
        {"V1 120 bytes: the top margin read, the others kept",
         [&](const std::string& strPath, std::string& strRead)
         {
             FrameParamsV1 b = v1Held;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b.dMarginTop, 77.0);
             EXPECT_EQ(b.dMarginBottom, 11.0);
             EXPECT_EQ(b.bRoundLT, 5);
             strRead = b.ToBytes();
             return r;
         },
         v1File.ToBytes(), v1Held.ToBytes(), 120},
        {"V1 cut inside the top margin",
         [&](const std::string& strPath, std::string& strRead)
         {
             FrameParamsV1 b = v1Held;
             const FrameFileResult r = b.LoadFile(strPath);
             // 116 bytes end inside the top margin but reach past nBoxSide at offset 96, so the
             // file's FRAME_SIDE_NONE replaces the held FRAME_SIDE_TOP.
             EXPECT_EQ(b.nBoxSide, FRAME_SIDE_NONE);
             strRead = b.ToBytes();
             return r;
         },
         v1File.ToBytes(), v1Held.ToBytes(), 116},
        {"V1 empty: nothing changes",
         [&](const std::string& strPath, std::string& strRead)
         {
             FrameParamsV1 b = v1Held;
             const FrameFileResult r = b.LoadFile(strPath);
             // An empty file still counts as Loaded and changes nothing.
             EXPECT_EQ(b, v1Held);
             strRead = b.ToBytes();
             return r;
         },
         v1File.ToBytes(), v1Held.ToBytes(), 0},
        {"V2 cut inside the last flag",
         [&](const std::string& strPath, std::string& strRead)
         {
             FrameParamsV2 b = v2Held;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b.dMarginLeft, 44.0);
             EXPECT_EQ(b.dSlotT1, 33.0);
             // bSlotArcBottom starts at 156, so 157 bytes bring only its lowest byte from the
             // file. The default 1 replaces 0x78, giving 0x12345601.
             EXPECT_EQ(b.bSlotArcBottom, 0x12345601);
             strRead = b.ToBytes();
             return r;
         },
         v2File.ToBytes(), v2Held.ToBytes(), 157},
        {"V2 the first margin only",
         [&](const std::string& strPath, std::string& strRead)
         {
             FrameParamsV2 b = v2Held;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b.dMarginLeft, 44.0);
             EXPECT_EQ(b.dMarginRight, 22.0);
             strRead = b.ToBytes();
             return r;
         },
         v2File.ToBytes(), v2Held.ToBytes(), 8},
        {"V3 the head and the first slot",
         [&](const std::string& strPath, std::string& strRead)
         {
             // The prefix ends right after slot 0, so slot 0 comes from the file and slot 1 keeps
             // the held values.
             FrameParamsV3 b = v3Held;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b.aSlots[0], v3File.aSlots[0]);
             EXPECT_EQ(b.aSlots[1], v3Held.aSlots[1]);
             strRead = b.ToBytes();
             return r;
         },
         v3File.ToBytes(), v3Held.ToBytes(), FrameParamsV3::kHeadSize + SlotEntry::kSize},
    };
    CTempDir dir;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        // The written file and the expected merged bytes are cut at the same nLen.
        WriteTestFile(dir.File("short"), c.strFile.substr(0, c.nLen));
        std::string strRead;
        EXPECT_EQ(c.read(dir.File("short"), strRead), FrameFileResult::Loaded);
        EXPECT_EQ(strRead, merged(c.strHeld, c.strFile, c.nLen));
    }
}

// A NaN or an infinity anywhere in what a file gives is refused, and the block stays as it
// was: the caller says so and does not fall back to the defaults.
TEST(FrameParamsTest, NonFiniteValuesAreRefusedAndChangeNothing)
{
    const double dNan = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    // Each case patches one double in otherwise default bytes. Offset 136 is V1's right margin and
    // 0 is V2's left margin. Offset 880 is the radius of V3 slot 19, a free slot, so unused slots
    // are checked too.
    const struct
    {
        const char* pszName;
        std::function<FrameFileResult(const std::string&)> load; // into a changed block,
                                                                 // checking it stayed the same
        std::string strGood;
        std::size_t nDoubleOffset;
    } aCases[] = {
        {"V1",
         [](const std::string& strPath)
         {
             FrameParamsV1 b;
             b.dMarginTop = 1.0;
             const FrameParamsV1 before = b;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b, before);
             return r;
         },
         FrameParamsV1().ToBytes(), 136},
        {"V2",
         [](const std::string& strPath)
         {
             FrameParamsV2 b;
             b.dMarginTop = 1.0;
             const FrameParamsV2 before = b;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b, before);
             return r;
         },
         FrameParamsV2().ToBytes(), 0},
        {"V3 free slot",
         [](const std::string& strPath)
         {
             FrameParamsV3 b;
             b.dMarginTop = 1.0;
             const FrameParamsV3 before = b;
             const FrameFileResult r = b.LoadFile(strPath);
             EXPECT_EQ(b, before);
             return r;
         },
         FrameParamsV3().ToBytes(), 880},
    };
    CTempDir dir;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        for (double d : {dNan, dInf, -dInf})
        {
            SCOPED_TRACE(d);
            std::string s = c.strGood;
            PutDouble(s, c.nDoubleOffset, d);
            // The whole block, and a short file that still holds the value.
            for (const std::size_t nLen : {s.size(), c.nDoubleOffset + 8})
            {
                // The second length ends right after the patched double, so short files that still
                // hold it are refused as well.
                WriteTestFile(dir.File("bad"), s.substr(0, nLen));
                EXPECT_EQ(c.load(dir.File("bad")), FrameFileResult::NotFinite);
            }
        }
    }
}

// A file that cannot be opened is told apart from one that was refused: the caller applies
// its fallback to the first only.
TEST(FrameParamsTest, AFileThatCannotBeOpenedChangesNothing)
{
    CTempDir dir;
    FrameParamsV2 b;
    b.dSlotT1 = 5.0;
    const FrameParamsV2 before = b;
    // A missing name and the directory itself both give CannotOpen, and neither touches the block.
    EXPECT_EQ(b.LoadFile(dir.File("missing.opv2")), FrameFileResult::CannotOpen);
    EXPECT_EQ(b.LoadFile(dir.Path()), FrameFileResult::CannotOpen);
    EXPECT_EQ(b, before);
}

TEST(FrameParamsTest, BytesBeyondTheBlockAreIgnored)
{
    CTempDir dir;
    FrameParamsV1 v1;
    v1.dNotchSpacing = 123.0;
    // The block is followed by 100 bytes of 0xFF, which as doubles would be NaN; the load reads
    // only kFileSize bytes and ignores them.
    WriteTestFile(dir.File("long.opv1"), v1.ToBytes() + std::string(100, '\xFF'));
    FrameParamsV1 read;
    ASSERT_EQ(read.LoadFile(dir.File("long.opv1")), FrameFileResult::Loaded);
    EXPECT_EQ(read, v1);
}

// A named pipe chosen as a frame file used to hang the dialog's thread in the open; it
// reads as an unreadable file, so the block keeps its values.
TEST(FrameParamsTest, NamedPipeIsRefusedAtOnce)
{
    CTempDir dir;
    CFifo fifo(dir.File("pipe.opv2"));
    FrameParamsV2 v2;
    v2.dSlotDepth = 33.0;
    const FrameParamsV2 before = v2;
    // LoadFile must return CannotOpen without waiting for a writer, and the block keeps dSlotDepth
    // at 33.
    EXPECT_EQ(v2.LoadFile(fifo.Path()), FrameFileResult::CannotOpen);
    EXPECT_FALSE(fifo.ReaderBlocked());
    EXPECT_EQ(v2, before);
}

// Regression: a slot behind a free entry was never cut because the builder stops at the
// first free entry.
TEST(FrameParamsTest, V3SlotTableWithGapsIsCompactedOnLoad)
{
    // Used entries at 0, 2, 5 and 19 move to the front in their order, and the free ones follow in
    // their own order. So the free entry from index 1, with dWidth 7, lands at index 4 after the
    // four used ones.
    FrameParamsV3 stored;
    for (int i : {0, 2, 5, 19})
    {
        stored.aSlots[i].bUsed = 1;
        stored.aSlots[i].dDist = 100.0 - i;
    }
    stored.aSlots[1].dWidth = 7.0; // a free entry's stale values travel with it
    FrameParamsV3 read;
    // FromBytes itself compacts the table, so it applies to byte images as well as files.
    ASSERT_TRUE(read.FromBytes(stored.ToBytes()));
    EXPECT_EQ(UsedDists(read), (std::vector<double>{100.0, 98.0, 95.0, 81.0}));
    for (int i = 4; i < FrameParamsV3::kMaxSlots; ++i)
        EXPECT_FALSE(read.aSlots[i].bUsed) << i;
    EXPECT_EQ(read.aSlots[4].dWidth, 7.0);
}

TEST(FrameParamsTest, V2Normalization)
{
    struct Case
    {
        const char* pszName;
        std::function<void(FrameParamsV2&)> set;
        std::function<void(const FrameParamsV2&)> check;
    };
    // T and B are each a chain of three spacings in which a zero spacing clears all later ones. A
    // spacing below a lower limit that depends on the radius is cleared. At the default radius 10,
    // 30 stays and 29.9 goes; with a radius of 20 clamped to 19, 48 stays and 47.9 goes. Negative
    // spacings go too. The limit is checked after the chain, so clearing T1 = 10 leaves T2 = 40 in
    // place.
    const Case aCases[] = {
        {"missing first spacing drops the later ones",
         [](FrameParamsV2& b)
         {
             b.dSlotT2 = 50;
             b.dSlotT3 = 50;
             b.dSlotB1 = 40;
             b.dSlotB3 = 40;
         },
         [](const FrameParamsV2& b)
         {
             EXPECT_EQ(b.dSlotT2, 0);
             EXPECT_EQ(b.dSlotT3, 0);
             EXPECT_EQ(b.dSlotB1, 40);
             EXPECT_EQ(b.dSlotB3, 0);
         }},
        {"spacing equal to m stays, below goes",
         [](FrameParamsV2& b)
         {
             b.dSlotT1 = 30;
             b.dSlotT2 = 29.9;
             b.dSlotB1 = -40;
         },
         [](const FrameParamsV2& b)
         {
             EXPECT_EQ(b.dSlotRadius, 10);
             EXPECT_EQ(b.dSlotT1, 30);
             EXPECT_EQ(b.dSlotT2, 0);
             EXPECT_EQ(b.dSlotB1, 0);
         }},
        {"radius clamped to the slot before m",
         [](FrameParamsV2& b)
         {
             b.dSlotRadius = 20;
             b.dSlotT1 = 48;
             b.dSlotT2 = 47.9;
         },
         [](const FrameParamsV2& b)
         {
             EXPECT_EQ(b.dSlotRadius, 19);
             EXPECT_EQ(b.dSlotT1, 48);
             EXPECT_EQ(b.dSlotT2, 0);
         }},
        {"first spacing cleared late leaves the second",
         [](FrameParamsV2& b)
         {
             b.dSlotT1 = 10;
             b.dSlotT2 = 40;
         },
         [](const FrameParamsV2& b)
         {
             EXPECT_EQ(b.dSlotT1, 0);
             EXPECT_EQ(b.dSlotT2, 40);
         }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        FrameParamsV2 b;
        c.set(b);
        // Each case runs NormalizeParams once on a default block carrying that case's changes.
        b.NormalizeParams();
        c.check(b);
    }
}

TEST(FrameParamsTest, V3NormalizeRemovesEqualNeighbours)
{
    // Equal neighbours collapse into one, -20 moves up to index 2, and the rest of the table is
    // marked free.
    FrameParamsV3 b = V3WithDists({100, 50, 50, 50, -20});
    b.NormalizeSlots();
    EXPECT_EQ(UsedDists(b), (std::vector<double>{100, 50, -20}));
    EXPECT_EQ(b.aSlots[1].dWidth, 3); // the last of the equal entries is the one kept
    for (int i = 3; i < FrameParamsV3::kMaxSlots; ++i)
        EXPECT_FALSE(b.aSlots[i].bUsed) << i;
}

// NormalizeSlots also fixes the head. A corner radius below 10, negatives included, becomes 10,
// while 10 or more stays. A nonzero round flag such as 5 becomes 1, while 0 stays.
TEST(FrameParamsTest, V3NormalizeHead)
{
    const struct
    {
        double dRadius;
        double dExpected;
    } aCases[] = {{5, 10}, {10, 10}, {12.5, 12.5}, {-3, 10}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.dRadius);
        FrameParamsV3 b;
        b.dCornerRadius = c.dRadius;
        b.bRoundRT = 5;
        b.bRoundRB = 0;
        b.NormalizeSlots();
        EXPECT_EQ(b.dCornerRadius, c.dExpected);
        EXPECT_EQ(b.bRoundRT, 1);
        EXPECT_EQ(b.bRoundRB, 0);
    }
}

// SortSlots orders by descending distance and keeps the input order of equal distances: widths 1
// and 3 carry the two 30s, and 0 and 2 the two 10s.
TEST(FrameParamsTest, V3SortIsDescendingAndStable)
{
    FrameParamsV3 b = V3WithDists({-20, 100, 50});
    b.SortSlots();
    EXPECT_EQ(UsedDists(b), (std::vector<double>{100, 50, -20}));

    FrameParamsV3 eq = V3WithDists({10, 30, 10, 30});
    eq.SortSlots();
    EXPECT_EQ(UsedDists(eq), (std::vector<double>{30, 30, 10, 10}));
    EXPECT_EQ(eq.aSlots[0].dWidth, 1);
    EXPECT_EQ(eq.aSlots[1].dWidth, 3);
    EXPECT_EQ(eq.aSlots[2].dWidth, 0);
    EXPECT_EQ(eq.aSlots[3].dWidth, 2);
}

// SetDefaults resets each layout differently. V1 keeps its notch and box sides. V3 keeps the slot
// table and bNewArcBottom but restores dNewWidth to 4.8 and nReserved to 1. V2 returns to exactly
// a default block.
TEST(FrameParamsTest, DefaultsKeepWhatTheDialogsKeep)
{
    FrameParamsV1 v1;
    v1.nNotchSide = FRAME_SIDE_LEFT;
    v1.nBoxSide = FRAME_SIDE_BOTTOM;
    v1.dNotchWidth = 1.0;
    v1.SetDefaults();
    FrameParamsV1 expected1;
    expected1.nNotchSide = FRAME_SIDE_LEFT;
    expected1.nBoxSide = FRAME_SIDE_BOTTOM;
    EXPECT_EQ(v1, expected1);

    FrameParamsV3 v3 = V3WithDists({5, 4});
    v3.bNewArcBottom = 1;
    v3.dNewWidth = 9.0;
    v3.nReserved = 0;
    const auto aSlots = v3.aSlots;
    v3.SetDefaults();
    EXPECT_EQ(v3.bNewArcBottom, 1);
    EXPECT_EQ(v3.dNewWidth, 4.8);
    EXPECT_EQ(v3.nReserved, 1);
    EXPECT_EQ(v3.aSlots, aSlots);

    FrameParamsV2 v2;
    v2.dBoxW = 1.0;
    v2.SetDefaults();
    EXPECT_EQ(v2, FrameParamsV2());
}
} // namespace

// AddSlot inserts a new distance at its place in descending order and marks it used. A distance
// already present overwrites that row's width, depth and bottom instead of adding a row. When
// every slot is used it returns false and changes nothing.
TEST(FrameParamsTest, V3AddSlotKeepsTheTableSortedAndReplacesAnEqualDistance)
{
    FrameParamsV3 b = V3WithDists({100, 50, -20});
    SlotEntry slot;
    slot.dDist = 70;
    slot.dWidth = 8;
    slot.bArcBottom = 1;
    ASSERT_TRUE(b.AddSlot(slot));
    EXPECT_EQ(UsedDists(b), (std::vector<double>{100, 70, 50, -20}));
    EXPECT_EQ(b.aSlots[1].bUsed, 1);
    EXPECT_EQ(b.aSlots[1].dWidth, 8);

    // The distance of the row that holds 50: the row takes the new size and bottom.
    slot.dDist = 50;
    slot.dWidth = 12;
    slot.dDepth = 30;
    slot.bArcBottom = 0;
    ASSERT_TRUE(b.AddSlot(slot));
    EXPECT_EQ(UsedDists(b), (std::vector<double>{100, 70, 50, -20}));
    EXPECT_EQ(b.aSlots[2].dWidth, 12);
    EXPECT_EQ(b.aSlots[2].dDepth, 30);
    EXPECT_EQ(b.aSlots[2].bArcBottom, 0);
    EXPECT_FALSE(b.aSlots[4].bUsed);

    // A full table adds nothing.
    FrameParamsV3 full;
    // Fills every slot with distances 200, 190 and so on, each smaller than the last, so each is
    // added at the end.
    for (int i = 0; i < FrameParamsV3::kMaxSlots; ++i)
    {
        slot.dDist = 200 - 10 * i;
        ASSERT_TRUE(full.AddSlot(slot)) << i;
    }
    const FrameParamsV3 before = full;
    slot.dDist = -500;
    EXPECT_FALSE(full.AddSlot(slot));
    EXPECT_EQ(full, before);
}

// DeleteSlot moves each later entry up by one and frees the last slot. A negative row, or one
// without a used slot, returns false and leaves the block unchanged.
TEST(FrameParamsTest, V3DeleteSlotMovesTheLaterRowsUp)
{
    FrameParamsV3 b = V3WithDists({100, 50, 20, -20});
    ASSERT_TRUE(b.DeleteSlot(1));
    EXPECT_EQ(UsedDists(b), (std::vector<double>{100, 20, -20}));
    EXPECT_EQ(b.aSlots[1].dWidth, 2); // the entry itself moved, not just its distance
    EXPECT_FALSE(b.aSlots[FrameParamsV3::kMaxSlots - 1].bUsed);

    const FrameParamsV3 before = b;
    EXPECT_FALSE(b.DeleteSlot(3)); // a row without a slot
    EXPECT_FALSE(b.DeleteSlot(-1));
    EXPECT_EQ(b, before);

    FrameParamsV3 full;
    SlotEntry slot;
    for (int i = 0; i < FrameParamsV3::kMaxSlots; ++i)
    {
        slot.dDist = 200 - 10 * i;
        full.AddSlot(slot);
    }
    // Deleting the final row of a full table leaves the others in place: index 18 still holds 200
    // - 10 × 18 = 20.
    ASSERT_TRUE(full.DeleteSlot(FrameParamsV3::kMaxSlots - 1));
    EXPECT_EQ(full.UsedSlotCount(), FrameParamsV3::kMaxSlots - 1);
    EXPECT_EQ(full.aSlots[18].dDist, 20);
}
