/*
 * Pins CCurve's archive bytes by assembling expected records from little-endian 16- and 32-bit
 * helpers, comparing them with what CArchive writes and reading them back. A record holds 32-bit
 * fields around a length-prefixed tag string, then a 16-bit point count and the x, y pairs; a
 * count too big for 16 bits is written as 0xFFFF followed by a 32-bit count. Loading replaces the
 * program-wide g_strTag and resets the compensation mode. The fixture therefore sets the tag to
 * "TKSN" before each test and restores the old value afterwards.
 */
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "platform/Archive.h"

using ::testing::ElementsAre;

namespace
{
// Restores the program-wide tag that loading replaces.
class CurveSerializeTest : public CurveTest
{
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        // The old tag is saved before the override so that TearDown can put it back even when a
        // test changes it.
        m_strTag = g_strTag;
        g_strTag = "TKSN";
    }
    void TearDown() override
    {
        g_strTag = m_strTag;
        CurveTest::TearDown();
    }

private:
    std::string m_strTag;
};

std::string Le16(unsigned v)
{
    // Writes the low 16 bits, low byte first: Le16(0x8001) gives 0x01 then 0x80.
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Writes the low 32 bits, low byte first, in two's complement: Le32(-500) gives 0x0C, 0xFE, 0xFF,
// 0xFF.
std::string Le32(long long v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::unique_ptr<CCurve> SampleCurve()
{
    auto pCurve = MakeCurve({{0, 0}, {1000, 0}, {1000, -500}, {0, 0}}, TOOL_MILL5);
    pCurve->m_bOutline = TRUE;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

// The record of SampleCurve: a 32-bit field, the tag with its length byte, the mode and five more
// 32-bit fields, then a count of 4 and the closed triangle's four points.
std::string CurveRecordBytes(int nComp)
{
    return Le32(1) + std::string("\x04TKSN", 5) + Le32(nComp) + Le32(1) + Le32(5) + Le32(1000) +
           Le32(0) + Le32(0) + Le32(-500) + Le16(4) + Le32(0) + Le32(0) + Le32(1000) + Le32(0) +
           Le32(1000) + Le32(-500) + Le32(0) + Le32(0);
}

TEST_F(CurveSerializeTest, OneCurveListBytes)
{
    auto pCurve = SampleCurve();
    pCurve->m_nComp = COMP_OUTSIDE;
    auto pSecond = MakeCurve({{7, 8}});

    CArchive ar;
    std::vector<CCurve*> list = {pCurve.get(), pSecond.get()};
    ar.WriteObjectArray(list);

    // The list starts with a count of 2, then the 0xFFFF new-class marker, a word of 1, the name
    // length and "CCurve", then the first record. The second object refers back with 0x8001
    // instead of repeating the name, and its record ends with one point, (7, 8).
    const std::string expected =
        Le16(2) + Le16(0xFFFF) + Le16(1) + Le16(6) + "CCurve" + CurveRecordBytes(COMP_OUTSIDE) +
        Le16(0x8001) + Le32(0) + std::string("\x04TKSN", 5) + Le32(0) + Le32(0) + Le32(1) +
        Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le16(1) + Le32(7) + Le32(8);
    EXPECT_EQ(ar.GetBuffer(), expected);
}

TEST_F(CurveSerializeTest, RoundTripKeepsStoredFieldsAndDropsCompensation)
{
    auto pCurve = SampleCurve();
    pCurve->m_nComp = COMP_INSIDE;
    pCurve->m_bSelected = TRUE;
    CArchive out;
    out.WriteObject(pCurve.get());
    const std::string bytes = out.TakeBuffer();

    // Overwriting the tag first proves that the "TKSN" checked below came from the bytes.
    g_strTag = "XXXX";
    CArchive in(bytes);
    std::unique_ptr<CCurve> pLoaded = in.ReadObjectAs<CCurve>();
    ASSERT_TRUE(pLoaded);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(pLoaded->Pts(), pCurve->Pts());
    EXPECT_TRUE(pLoaded->m_bOutline);
    EXPECT_TRUE(pLoaded->m_bClosed);
    EXPECT_EQ(pLoaded->m_nTool, TOOL_MILL5);
    EXPECT_EQ(pLoaded->m_nMaxX, 1000);
    EXPECT_EQ(pLoaded->m_nMinY, -500);
    EXPECT_EQ(pLoaded->m_nComp, COMP_NONE);
    EXPECT_FALSE(pLoaded->m_bSelected);
    EXPECT_EQ(g_strTag, "TKSN");

    // Saving again gives the same bytes, except that the mode is written as 0 now.
    CArchive again;
    again.WriteObject(pLoaded.get());
    std::string expected = bytes;
    const std::string inside = Le32(COMP_INSIDE);
    // The class header takes 2 + 2 + 2 + 6 bytes, the first field 4 and the tag 5, so the mode
    // begins at offset 21.
    const size_t nCompAt = 2 + 2 + 2 + 6 + 4 + 5;
    ASSERT_EQ(expected.compare(nCompAt, 4, inside), 0);
    expected.replace(nCompAt, 4, Le32(0));
    EXPECT_EQ(again.GetBuffer(), expected);
}

TEST_F(CurveSerializeTest, LoadedTagReplacesTheProgramTag)
{
    // A class header, then a record whose tag is three bytes long, "ABC", with mode 2 and one
    // point (9, 9).
    std::string bytes = Le16(0xFFFF) + Le16(1) + Le16(6) + "CCurve" + Le32(0) +
                        std::string("\x03"
                                    "ABC",
                                    4) +
                        Le32(2) + Le32(0) + Le32(3) + Le32(9) + Le32(9) + Le32(9) + Le32(9) +
                        Le16(1) + Le32(9) + Le32(9);
    CArchive in(bytes);
    std::unique_ptr<CCurve> pLoaded = in.ReadObjectAs<CCurve>();
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(g_strTag, "ABC");
    EXPECT_EQ(pLoaded->m_nComp, COMP_NONE);
    EXPECT_THAT(pLoaded->Pts(), ElementsAre(CPoint(9, 9)));

    CArchive out;
    out.WriteObject(pLoaded.get());
    // Offset 16 is the 12-byte class header plus the first 4-byte field, which is where the tag
    // begins.
    EXPECT_EQ(out.GetBuffer().substr(16, 4), std::string("\x03"
                                                         "ABC",
                                                         4));
}

TEST_F(CurveSerializeTest, LargeCurveWritesTheLongCount)
{
    CCurve curve;
    curve.Pts().assign(70000, CPoint(1, -1));
    CArchive out;
    curve.Serialize(out);
    const std::string& bytes = out.GetBuffer();
    // Serialize alone writes no class header: 4 bytes for the first field, 5 for the tag and 28
    // for seven fields put the count at offset 37.
    const size_t nCountAt = 4 + 5 + 7 * 4;
    EXPECT_EQ(bytes.substr(nCountAt, 6), Le16(0xFFFF) + Le32(70000));
    EXPECT_EQ(bytes.size(), nCountAt + 6 + 70000u * 8);

    CArchive in(bytes);
    CCurve loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.Pts(), curve.Pts());
}

TEST_F(CurveSerializeTest, TruncatedRecordChangesNothing)
{
    auto pCurve = SampleCurve();
    CArchive out;
    pCurve->Serialize(out);
    std::string bytes = out.TakeBuffer();
    // Cutting 3 bytes ends the data inside the last point's y.
    bytes.resize(bytes.size() - 3);

    CCurve target;
    target.Pts() = {{5, 5}};
    target.m_nTool = TOOL_DRILL;
    g_strTag = "KEEP";
    CArchive in(bytes);
    // After the throw, the target's points, its tool and the program tag must all be as they were
    // before the load.
    EXPECT_THROW(target.Serialize(in), CArchiveException);
    EXPECT_THAT(target.Pts(), ElementsAre(CPoint(5, 5)));
    EXPECT_EQ(target.m_nTool, TOOL_DRILL);
    EXPECT_EQ(g_strTag, "KEEP");
}
} // namespace
