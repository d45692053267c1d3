/*
 * Tests the project file format of CTAVIDoc: the exact bytes SaveToBytes writes, loading through
 * OpenDocumentFile or Serialize on a CArchive, and the Save and Save As commands. Expected bytes
 * are built from the little-endian and record helpers of DocTestUtil.h, so each test spells out
 * the layout: a page, a mode field written as zero, the unplaced piece list, then a curve list and
 * a piece list for every page. Classes and objects draw indices from one counter, and later
 * records refer back to them by tag. The global g_strTag is set before loads, because a load may
 * adopt a tag from the file.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "platform/Archive.h"
#include "platform/FileUtil.h"
#include "platform/TextCodec.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

#include <sys/stat.h>

using ::testing::ElementsAre;

namespace
{
using ProjectFileTest = DocTest;

// Each empty page is a 16-bit curve count and a 16-bit piece count, both zero, so each page adds 4
// bytes.
std::string EmptyPages(int nPages)
{
    std::string s;
    for (int i = 0; i < nPages; ++i)
        s += Le16(0) + Le16(0);
    return s;
}

// Page nPage, a zero mode field, an empty unplaced list, then every page empty; the next test
// checks that this comes to 4 + 4 + 2 + 4 × PAGE_COUNT = 30 bytes.
std::string EmptyProject(int nPage)
{
    return Le32(nPage) + Le32(0) + Le16(0) + EmptyPages(PAGE_COUNT);
}

// Loads bytes as the Open command does: TRUE when they were accepted.
BOOL OpenBytes(CTAVIDoc& doc, const CTempDir& dir, const std::string& strBytes)
{
    // The fixed name means repeated calls in one directory overwrite the same file.
    const std::string strPath = dir.File("in.mprj3");
    WriteTestFile(strPath, strBytes);
    return doc.OpenDocumentFile(strPath);
}

TEST_F(ProjectFileTest, EmptyProjectIsThirtyBytesWithTheModeWrittenAsZero)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 2;
    // A nonzero mode shows that the mode is not stored: the second 32-bit field still comes out as
    // zero.
    doc.m_nMode = MODE_SEL_PIECE;
    const std::string bytes = doc.SaveToBytes();
    EXPECT_EQ(bytes.size(), 30u);
    EXPECT_EQ(bytes, EmptyProject(2));
}

TEST_F(ProjectFileTest, OneLineProjectBytes)
{
    CTAVIDoc doc;
    doc.m_arrCurves[0].push_back(NewCurve({{0, 0}, {400, -40}}, TOOL_KNIFE));
    // Page 0 holds one curve introduced by its 12-byte class description; the knife is written as
    // tool 2, and the bounds are passed as largest x and y, then smallest: 400, 0, 0, -40.
    const std::string expected = Le32(0) + Le32(0) + Le16(0) + Le16(1) + NewClass("CCurve") +
                                 CurveRecord(0, 0, 0, 2, {{0, 0}, {400, -40}}, 400, 0, 0, -40) +
                                 Le16(0) + EmptyPages(4);
    EXPECT_EQ(doc.SaveToBytes(), expected);
}

TEST_F(ProjectFileTest, PieceTagsShareTheCounterWithCurves)
{
    // Indices: class CCurve 1, loose curve 2, class CPiece 3, piece 4, its curves 5 and 6,
    // second piece 7 (class tag 0x8003), its curve 8.
    CTAVIDoc doc;
    const std::vector<CPoint> outer = {{0, 0}, {100, 0}, {100, 50}, {0, 0}};
    const std::vector<CPoint> hole = {{60, 10}};
    doc.m_arrCurves[0].push_back(NewCurve({{500, 500}, {600, 500}}, TOOL_PEN));
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve(outer));
    curves.push_back(NewCurve(hole, TOOL_DRILL));
    curves[0]->m_bOutline = TRUE;
    doc.m_arrPieces[0].push_back(NewPiece(std::move(curves)));
    std::vector<std::unique_ptr<CCurve>> single;
    single.push_back(NewCurve(hole, TOOL_DRILL));
    doc.m_arrPieces[0].push_back(NewPiece(std::move(single)));
    // PIECE_SELECTED and the order 9 are set to show that neither is written; the loaded piece
    // comes back with the defaults.
    doc.m_arrPieces[0][0]->m_nState = PIECE_SELECTED; // not stored
    doc.m_arrPieces[0][0]->m_nOrder = 9;

    // The outline curve has its first field set; the hole is a single-point drill, tool 7, whose
    // bounds collapse onto its point.
    const std::string outerRec = CurveRecord(1, 0, 1, 3, outer, 100, 50, 0, 0);
    const std::string holeRec = CurveRecord(0, 0, 0, 7, hole, 60, 10, 60, 10);
    // Both curve class references are 0x8001, for CCurve at index 1; the second piece uses 0x8003,
    // for CPiece at index 3. Each piece carries its four bounds and a 16-bit curve count before
    // its curves.
    const std::string expected =
        Le32(0) + Le32(0) + Le16(0) + Le16(1) + NewClass("CCurve") +
        CurveRecord(0, 0, 0, 1, {{500, 500}, {600, 500}}, 600, 500, 500, 500) + Le16(2) +
        NewClass("CPiece") + Le32(100) + Le32(50) + Le32(0) + Le32(0) + Le16(2) + Le16(0x8001) +
        outerRec + Le16(0x8001) + holeRec + Le16(0x8003) + Le32(60) + Le32(10) + Le32(60) +
        Le32(10) + Le16(1) + Le16(0x8001) + holeRec + EmptyPages(4);
    const std::string bytes = doc.SaveToBytes();
    EXPECT_EQ(bytes, expected);

    CTempDir dir;
    CTAVIDoc loaded;
    ASSERT_TRUE(OpenBytes(loaded, dir, bytes));
    ASSERT_EQ(loaded.m_arrPieces[0].size(), 2u);
    const CPiece& piece = *loaded.m_arrPieces[0][0];
    EXPECT_EQ(piece.m_nState, PIECE_NORMAL);
    EXPECT_EQ(piece.m_nOrder, 0);
    EXPECT_EQ(piece.m_nMaxX, 100);
    ASSERT_EQ(piece.m_arrCurves.size(), 2u);
    EXPECT_EQ(piece.m_arrCurves[0]->Pts(), outer);
    EXPECT_TRUE(piece.m_arrCurves[0]->m_bOutline);
    EXPECT_EQ(piece.m_arrCurves[1]->m_nTool, TOOL_DRILL);
    // Saving the reloaded document gives the same bytes, so nothing that was read is lost or
    // reordered.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

TEST_F(ProjectFileTest, ClassIndexFromTheEscapeRangeOnUsesTheBigTag)
{
    // 32 765 drill points take indices 1 to 32 766, so CPiece becomes class 0x7FFF.
    CTAVIDoc doc;
    const int nDrills = 32765;
    for (int i = 0; i < nDrills; ++i)
        doc.m_arrCurves[0].push_back(NewCurve({{i, 0}}, TOOL_DRILL));
    for (int i = 0; i < 2; ++i)
    {
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
        doc.m_arrPieces[0].push_back(NewPiece(std::move(curves)));
    }
    const std::string bytes = doc.SaveToBytes();

    // Each drill after the first costs its 2-byte class reference plus its record.
    const std::size_t nDrillRec = 2 + CurveRecord(0, 0, 0, 7, {{0, 0}}, 0, 0, 0, 0).size();
    // Page, mode, unplaced count, curve count; the first curve also carries the class.
    const std::size_t nPiecesAt =
        4 + 4 + 2 + 2 + (NewClass("CCurve").size() - 2) + nDrillRec * nDrills;
    // Piece list count, then the first piece with its class description.
    ASSERT_EQ(bytes.substr(nPiecesAt, 2), Le16(2));
    EXPECT_EQ(bytes.substr(nPiecesAt + 2, 12), NewClass("CPiece"));
    // After the piece count come the 12-byte CPiece description, the piece's 16 bytes of bounds
    // and its 2-byte curve count; then the first curve, which refers to CCurve as 0x8001.
    const std::size_t nFirstCurveAt = nPiecesAt + 2 + 12 + 16 + 2;
    EXPECT_EQ(bytes.substr(nFirstCurveAt, 2), Le16(0x8001));
    // A piece that refers to its class in 2 bytes: bounds, curve count, the curve's class
    // reference and the curve record.
    const std::size_t nPieceRec =
        16 + 2 + 2 +
        CurveRecord(0, 0, 1, 3, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 0, 0, 0, 0).size();
    // The first piece used the 12-byte description in place of a 2-byte reference, so the second
    // piece starts at count + description + nPieceRec.
    const std::size_t nSecondAt = nPiecesAt + 2 + 12 + nPieceRec;
    // The reference 0x8000 | 0x7FFF would equal the 0xFFFF new-class marker, so it is written as
    // 0x7FFF followed by the 32-bit value 0x80000000 + 0x7FFF, which takes 6 bytes in place of 2.
    EXPECT_EQ(bytes.substr(nSecondAt, 6), Le16(0x7FFF) + Le32(0x80000000LL + 0x7FFF));
    EXPECT_EQ(bytes.substr(nSecondAt + 6 + 16 + 2, 2), Le16(0x8001));
    // The four remaining empty pages close the file, 4 bytes each.
    EXPECT_EQ(bytes.size(), nSecondAt + 6 + nPieceRec + 4 * 4);

    CTempDir dir;
    CTAVIDoc loaded;
    // Loading resolves the escaped reference too, and re-saving gives identical bytes.
    ASSERT_TRUE(OpenBytes(loaded, dir, bytes));
    EXPECT_EQ(loaded.m_arrCurves[0].size(), static_cast<std::size_t>(nDrills));
    EXPECT_EQ(loaded.m_arrPieces[0].size(), 2u);
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

// A project on page 3 in piece selection, with a compensated curve.
void FillSample(CTAVIDoc& doc, int nComp)
{
    doc.m_nCurPage = 3;
    doc.m_nMode = MODE_SEL_PIECE;
    auto pCurve = NewCurve({{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}});
    pCurve->m_nComp = nComp;
    pCurve->m_bSelected = TRUE;
    doc.m_arrCurves[3].push_back(std::move(pCurve));
    doc.m_arrCurves[1].push_back(NewCurve({{5, 5}}, TOOL_DRILL));
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve({{0, 0}, {50, 0}, {50, 50}, {0, 0}}));
    doc.m_arrListPieces.push_back(NewPiece(std::move(curves)));
}

TEST_F(ProjectFileTest, ReopenedProjectSavesTheSameBytesButWithoutCompensation)
{
    CTempDir dir;
    CTAVIDoc doc;
    FillSample(doc, COMP_OUTSIDE);
    const std::string strPath = dir.File("a.mprj3");
    ASSERT_TRUE(doc.DoSave(strPath));
    CTAVIDoc plain;
    FillSample(plain, COMP_NONE);
    const std::string expected = plain.SaveToBytes();
    // A file saved with COMP_OUTSIDE differs from the uncompensated one, yet the loaded curve
    // reports COMP_NONE and saves exactly the plain sample's bytes.
    ASSERT_NE(ReadTestFile(strPath), expected);

    CTAVIDoc loaded;
    ASSERT_TRUE(loaded.OpenDocumentFile(strPath));
    EXPECT_EQ(loaded.m_nCurPage, 3);
    // The sample was saved in piece selection, but loading leaves the mode at MODE_NONE; the page
    // is restored.
    EXPECT_EQ(loaded.m_nMode, MODE_NONE);
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(loaded.GetPathName(), strPath);
    EXPECT_EQ(loaded.GetTitle(), "a.mprj3");
    ASSERT_EQ(loaded.m_arrCurves[3].size(), 1u);
    EXPECT_EQ(loaded.m_arrCurves[3][0]->m_nComp, COMP_NONE);
    // Selection is not restored either.
    EXPECT_FALSE(loaded.m_arrCurves[3][0]->m_bSelected);
    EXPECT_EQ(loaded.m_arrListPieces.size(), 1u);
    EXPECT_EQ(loaded.SaveToBytes(), expected);
}

TEST_F(ProjectFileTest, CurvesWaitingForTheirOrderAreSavedWithTheirPage)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 1;
    for (int i = 0; i < 4; ++i)
    {
        doc.m_arrCurves[1].push_back(NewCurve({{i, 0}}, TOOL_DRILL));
        // Curves with odd x (1 and 3) are selected; StartCurveOrder moves them into
        // m_arrSeqCurves, as the size check confirms.
        doc.m_arrCurves[1].back()->m_bSelected = i % 2;
    }
    ASSERT_TRUE(doc.StartCurveOrder());
    doc.m_nMode = MODE_CURVE_ORDER;
    doc.m_nCurPage = 2; // the waiting curves still belong to page 1
    ASSERT_EQ(doc.m_arrSeqCurves.size(), 2u);

    CTempDir dir;
    CTAVIDoc loaded;
    // The saved bytes are opened through the open command, not written out with DoSave.
    ASSERT_TRUE(OpenBytes(loaded, dir, doc.SaveToBytes()));
    std::vector<int> xs;
    for (const auto& pCurve : loaded.m_arrCurves[1])
        xs.push_back(pCurve->Pts().front().x);
    // The waiting curves are written after page 1's remaining curves, so the x values come back as
    // 0, 2, then 1, 3.
    EXPECT_THAT(xs, ElementsAre(0, 2, 1, 3));
    // Once loaded, they are ordinary curves of page 1, and no order is in progress.
    EXPECT_TRUE(loaded.m_arrSeqCurves.empty());
    EXPECT_TRUE(loaded.m_arrCurves[2].empty());
}

// Snapshots are written into a buffer of the estimated size and kept as they are: an estimate
// below the record would copy it while writing, one above would hold memory in every snapshot.
TEST_F(ProjectFileTest, RecordSizeEstimateMatchesTheBytes)
{
    // The estimate counts both class descriptions, whether they occur or not.
    constexpr std::size_t kClassDescriptions = 2 * 12;
    // The long-tag case replaces the global tag, so it is restored after every case.
    const std::string strOldTag = g_strTag;
    struct Case
    {
        const char* name;
        void (*fill)(CTAVIDoc&);
    };
    const Case cases[] = {
        {"empty", [](CTAVIDoc&) {}},
        {"sample", [](CTAVIDoc& doc) { FillSample(doc, COMP_OUTSIDE); }},
        {"long curve and tag",
         [](CTAVIDoc& doc)
         {
             std::vector<CPoint> pts;
             // 70 000 points are more than a 16-bit count can hold, and the 300-byte tag is longer
             // than 254 bytes.
             for (int i = 0; i < 70000; ++i)
                 pts.push_back({i, -i});
             doc.m_arrCurves[2].push_back(NewCurve(pts));
             g_strTag = std::string(300, 'T');
         }},
        {"waiting curves",
         [](CTAVIDoc& doc)
         {
             FillSample(doc, COMP_NONE);
             for (int i = 0; i < 3; ++i)
             {
                 doc.m_arrCurves[1].push_back(NewCurve({{i, 0}}, TOOL_DRILL));
                 doc.m_arrCurves[1].back()->m_bSelected = TRUE;
             }
             doc.m_nCurPage = 1;
             // The return value is not checked here; this case only needs curves waiting on page
             // 1.
             doc.StartCurveOrder();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTAVIDoc doc;
        c.fill(doc);
        const std::size_t nBytes = doc.SaveToBytes().size();
        // The estimate is never below the bytes written, and it is above them by at most the two
        // class descriptions.
        EXPECT_GE(doc.EstimateRecordBytes(), nBytes);
        EXPECT_LE(doc.EstimateRecordBytes(), nBytes + kClassDescriptions);
        g_strTag = strOldTag;
    }
}

TEST_F(ProjectFileTest, EmptyFileGivesAnEmptyProjectKeepingPageAndMode)
{
    CTempDir dir;
    CTAVIDoc doc;
    doc.m_nCurPage = 4;
    doc.m_arrCurves[4].push_back(NewCurve({{1, 1}}, TOOL_DRILL));
    // An empty file is accepted: the earlier drill is gone, page 4 is kept, the mode becomes
    // MODE_SEL_CURVE, the path is adopted, and no message is shown.
    ASSERT_TRUE(OpenBytes(doc, dir, ""));
    EXPECT_EQ(CountObjects(doc), 0u);
    EXPECT_EQ(doc.m_nCurPage, 4);
    EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
    EXPECT_EQ(doc.GetPathName(), dir.File("in.mprj3"));
    EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ProjectFileTest, TagStringsFromTheFile)
{
    auto project = [](const std::string& strTagField)
    {
        // One curve on page 0 with the tag field spliced in after its first 32-bit field, followed
        // by two zero fields, tool 7, four zero bounds, a point count of 1 and the point (0, 0).
        return Le32(0) + Le32(0) + Le16(0) + Le16(1) + NewClass("CCurve") + Le32(0) + strTagField +
               Le32(0) + Le32(0) + Le32(7) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le16(1) +
               Le32(0) + Le32(0) + Le16(0) + EmptyPages(4);
    };
    struct Case
    {
        const char* name;
        std::string field;
        std::string tag;
    };
    const std::string s254(254, 'a');
    const std::string s255(255, 'b');
    // A length below 255 takes one byte. 0xFF introduces a 16-bit length, and 0xFF followed by
    // 0xFFFE introduces the wide form with its own length byte and UTF-16 units. A 254-byte tag is
    // adopted; a 255-byte tag leaves the previous value.
    const Case cases[] = {
        {"short", "\x03XYZ", "XYZ"},
        {"254 bytes", std::string(1, '\xFE') + s254, s254},
        {"255 bytes is ignored", "\xFF" + Le16(255) + s255, "TKSN"},
        // U+4E2D as UTF-16 in the wide form, converted to the code page.
        {"wide form", "\xFF" + Le16(0xFFFE) + "\x01" + Le16(0x4E2D), "\xD6\xD0"},
    };
    CTempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset before each case makes an ignored tag show up as TKSN.
        g_strTag = "TKSN";
        CTAVIDoc doc;
        ASSERT_TRUE(OpenBytes(doc, dir, project(c.field)));
        EXPECT_EQ(g_strTag, c.tag);
    }
}

TEST_F(ProjectFileTest, HostileFilesAreRefusedWithANewEmptyProject)
{
    // curve is a two-point, tool-3 record used as filler; drill is a valid one-point record of
    // tool 7.
    const std::string curve = CurveRecord(0, 0, 0, 3, {{1, 2}, {3, 4}}, 3, 4, 1, 2);
    const std::string head = Le32(0) + Le32(0) + Le16(0); // page 0, no unplaced pieces
    const std::string drill = CurveRecord(0, 0, 0, 7, {{1, 2}}, 1, 2, 1, 2);
    // Builds an otherwise valid single-point curve with the given tool; 0 and 8 lie just outside
    // TOOL_PEN to TOOL_DRILL, the range the round-trip test loads.
    auto withTool = [&](int nTool)
    {
        return head + Le16(1) + NewClass("CCurve") +
               CurveRecord(0, 0, 0, nTool, {{1, 2}}, 1, 2, 1, 2) + Le16(0) + EmptyPages(4);
    };
    using E = CArchiveException;
    struct Case
    {
        const char* name;
        std::string bytes;
        E::Cause cause;
    };
    // A count of 0xFFFF escapes to a 32-bit count, far more than the bytes that follow. Cutting 18
    // bytes removes the curve's point count and its two points, and an escaped count of 0x7FFFFFFF
    // takes their place. Tag 0x8005 names an undefined class, 0x0009 an object not yet read,
    // 0x0002 the drill read just before, and 0 a null object. The schema case describes CCurve
    // with schema 2.
    const Case cases[] = {
        {"page 5", EmptyProject(5), E::badValue},
        {"page -1", EmptyProject(-1), E::badValue},
        {"tool 0", withTool(0), E::badValue},
        {"tool 8", withTool(8), E::badValue},
        {"curve without points",
         head + Le16(1) + NewClass("CCurve") + CurveRecord(0, 0, 0, 3, {}, 0, 0, 0, 0) + Le16(0) +
             EmptyPages(4),
         E::badValue},
        {"piece without curves",
         head + Le16(0) + Le16(1) + NewClass("CPiece") + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
             Le16(0) + EmptyPages(4),
         E::badValue},
        {"count larger than the bytes left", head + Le16(0xFFFF) + Le32(0x10000000) + curve,
         E::badCount},
        {"point count larger than the bytes left",
         head + Le16(1) + NewClass("CCurve") + curve.substr(0, curve.size() - 18) + Le16(0xFFFF) +
             Le32(0x7FFFFFFF),
         E::badCount},
        {"unknown class", head + Le16(1) + NewClass("CFoo") + curve + Le16(0) + EmptyPages(4),
         E::badClass},
        {"other schema",
         head + Le16(1) + Le16(0xFFFF) + Le16(2) + Le16(6) + "CCurve" + curve + Le16(0) +
             EmptyPages(4),
         E::badSchema},
        {"class index never defined",
         head + Le16(1) + Le16(0x8005) + curve + Le16(0) + EmptyPages(4), E::badIndex},
        {"object not read yet", head + Le16(1) + Le16(0x0009) + Le16(0) + EmptyPages(4),
         E::badIndex},
        {"object read earlier",
         head + Le16(2) + NewClass("CCurve") + drill + Le16(0x0002) + Le16(0) + EmptyPages(4),
         E::objectShared},
        {"null reference", head + Le16(1) + Le16(0) + Le16(0) + EmptyPages(4), E::badIndex},
        {"piece in a curve list",
         head + Le16(1) + NewClass("CPiece") + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le16(1) +
             NewClass("CCurve") + drill + Le16(0) + EmptyPages(4),
         E::badClass},
        {"curve in a piece list",
         head + Le16(0) + Le16(1) + NewClass("CCurve") + drill + EmptyPages(4), E::badClass},
        {"curve in a piece's curve list is a piece",
         head + Le16(0) + Le16(1) + NewClass("CPiece") + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
             Le16(1) + Le16(0x8001) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le16(0) +
             EmptyPages(4),
         E::badClass},
        {"truncated", EmptyProject(0).substr(0, 29), E::endOfFile},
        {"one byte after the last page", EmptyProject(0) + std::string(1, '\0'), E::badValue},
    };
    CTempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            CTAVIDoc probe;
            // Serialize on a raw archive exposes the exception cause; the open command below only
            // reports success or failure.
            CArchive ar(c.bytes);
            probe.Serialize(ar);
            ADD_FAILURE() << "accepted";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
        m_messages.Clear();
        g_strTag = "KEEP";
        // A document with content, a path, page 1, piece selection and a known tag shows what a
        // refused open resets and what it keeps.
        CTAVIDoc doc;
        doc.m_nCurPage = 1;
        doc.m_nMode = MODE_SEL_PIECE;
        doc.m_arrCurves[1].push_back(NewCurve({{9, 9}}, TOOL_DRILL));
        doc.SetPathName(dir.File("old.mprj3"));
        EXPECT_FALSE(OpenBytes(doc, dir, c.bytes));
        // Exactly one message, the format message, for every kind of refusal.
        EXPECT_THAT(m_messages.Texts(), ElementsAre("意外的文件格式。"));
        EXPECT_EQ(CountObjects(doc), 0u);
        EXPECT_EQ(doc.GetPathName(), "");
        // The document gets a new default title; the page, the mode and the tag stay as they were.
        EXPECT_THAT(doc.GetTitle(), ::testing::StartsWith("模板工程"));
        EXPECT_EQ(doc.m_nCurPage, 1);
        EXPECT_EQ(doc.m_nMode, MODE_SEL_PIECE);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(g_strTag, "KEEP");
    }
}

// A count lowered by one left the records it no longer counted behind the last page; the
// file opened "successfully" without them, and the next save made the loss permanent.
TEST_F(ProjectFileTest, ALoweredCountIsRefusedNotLoadedWithRecordsMissing)
{
    const std::vector<CPoint> five = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    std::string curveWithFour = CurveRecord(0, 0, 1, 3, five, 8, 8, 0, 0);
    // The point count sits just before the five points (5 × 8 bytes).
    const std::size_t nCountAt = curveWithFour.size() - 5 * 8 - 2;
    ASSERT_EQ(curveWithFour.substr(nCountAt, 2), Le16(5));
    // Only the point count changes, so the fifth point's 8 bytes are left over.
    curveWithFour.replace(nCountAt, 2, Le16(4));

    // A valid page-4 piece: CPiece description, bounds 8, 8, 0, 0, and one five-point curve
    // introduced by the CCurve description.
    const std::string piece = NewClass("CPiece") + Le32(8) + Le32(8) + Le32(0) + Le32(0) + Le16(1) +
                              NewClass("CCurve") + CurveRecord(1, 0, 1, 3, five, 8, 8, 0, 0);
    // The project is on page 4, with no unplaced pieces.
    const std::string head = Le32(4) + Le32(0) + Le16(0);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // In the first case, page 4's lists count no curves and no pieces, so the whole piece is left
    // after the last page.
    const Case cases[] = {
        {"page 4's piece count 1 -> 0", head + EmptyPages(4) + Le16(0) + Le16(0) + piece},
        {"a curve's point count 5 -> 4",
         head + Le16(1) + NewClass("CCurve") + curveWithFour + Le16(0) + EmptyPages(4)},
    };
    CTempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        const std::string strPath = dir.File("changed.mprj3");
        WriteTestFile(strPath, c.bytes);
        CTAVIDoc doc;
        EXPECT_FALSE(doc.OpenDocumentFile(strPath));
        EXPECT_THAT(m_messages.Texts(), ElementsAre("意外的文件格式。"));
        EXPECT_EQ(CountObjects(doc), 0u);
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(ReadTestFile(strPath), c.bytes); // the file is left as it was
    }
    // The unchanged piece project still opens.
    CTAVIDoc doc;
    // The same piece, counted correctly, loads onto page 4.
    EXPECT_TRUE(OpenBytes(doc, dir, head + EmptyPages(4) + Le16(0) + Le16(1) + piece));
    EXPECT_EQ(doc.m_arrPieces[4].size(), 1u);
}

// Each wide tag used to go through a new converter per character; now one conversion per
// string, none for a tag too long to be adopted, and one for a tag every curve repeats.
TEST_F(ProjectFileTest, WideTagsAreConvertedOncePerString)
{
    // Builds a wide tag field: 0xFF and 0xFFFE, then the unit count (one byte below 255, otherwise
    // 0xFF and a 16-bit count), then the units as little-endian 16-bit values.
    auto wide = [](const std::u16string& str)
    {
        std::string s = "\xFF" + Le16(0xFFFE);
        s += str.size() < 255 ? std::string(1, static_cast<char>(str.size()))
                              : "\xFF" + Le16(static_cast<unsigned>(str.size()));
        for (char16_t c : str)
            s += Le16(c);
        return s;
    };
    // nCurves drill records on page 0, all with the same tag field; the first introduces CCurve
    // and the rest refer to it as 0x8001.
    auto project = [](const std::string& strTagField, int nCurves)
    {
        std::string s = Le32(0) + Le32(0) + Le16(0) + Le16(static_cast<unsigned>(nCurves));
        for (int i = 0; i < nCurves; ++i)
        {
            s += i == 0 ? NewClass("CCurve") : Le16(0x8001);
            s += Le32(0) + strTagField + Le32(0) + Le32(0) + Le32(7) + Le32(0) + Le32(0) + Le32(0) +
                 Le32(0) + Le16(1) + Le32(0) + Le32(0);
        }
        return s + Le16(0) + EmptyPages(4);
    };
    CTempDir dir;

    // A long Chinese tag: one conversion, not one per character.
    const std::u16string strLong(100, u'中');
    g_strTag = "TKSN";
    std::size_t nBefore = TextConversionCount();
    CTAVIDoc doc;
    ASSERT_TRUE(OpenBytes(doc, dir, project(wide(strLong), 1)));
    // TextConversionCount is compared before and after the open, so only this load's conversions
    // count.
    EXPECT_EQ(TextConversionCount() - nBefore, 1u);
    std::string strExpected;
    for (int i = 0; i < 100; ++i)
        strExpected += "\xD6\xD0";
    EXPECT_EQ(g_strTag, strExpected);

    // 600 units can never fit 254 bytes: dropped without converting.
    g_strTag = "TKSN";
    nBefore = TextConversionCount();
    // Three curves, each with a 600-unit tag; the same document and file path are reused.
    ASSERT_TRUE(OpenBytes(doc, dir, project(wide(std::u16string(600, u'中')), 3)));
    EXPECT_EQ(TextConversionCount(), nBefore);
    EXPECT_EQ(g_strTag, "TKSN");

    // The same wide tag on fifty curves: converted once and adopted.
    nBefore = TextConversionCount();
    ASSERT_TRUE(OpenBytes(doc, dir, project(wide(u"中A"), 50)));
    // Fifty identical tags cause one conversion, and the result is adopted.
    EXPECT_EQ(TextConversionCount() - nBefore, 1u);
    EXPECT_EQ(g_strTag, "\xD6\xD0"
                        "A");
}

TEST_F(ProjectFileTest, EveryTruncationOfAProjectIsRefused)
{
    CTAVIDoc doc;
    doc.m_arrCurves[0].push_back(NewCurve({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    doc.m_arrPieces[0].push_back(NewPiece(std::move(curves)));
    const std::string bytes = doc.SaveToBytes();
    // Every non-empty prefix shorter than the whole file must throw; the full length is not tried.
    for (std::size_t n = 1; n < bytes.size(); ++n)
    {
        SCOPED_TRACE(n);
        CTAVIDoc target;
        CArchive ar(std::string_view(bytes).substr(0, n));
        EXPECT_THROW(target.Serialize(ar), CArchiveException);
    }
}

TEST_F(ProjectFileTest, MissingFileIsReported)
{
    CTempDir dir;
    CTAVIDoc doc;
    // A path that does not exist gives the open-failure message, while a one-byte file gives the
    // format message.
    EXPECT_FALSE(doc.OpenDocumentFile(dir.File("none.mprj3")));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("打开文档失败。"));
    // With the language set to English, both the message and the default title prefix change.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    m_messages.Clear();
    WriteTestFile(dir.File("bad.mprj3"), "x");
    EXPECT_FALSE(doc.OpenDocumentFile(dir.File("bad.mprj3")));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Unexpected file format."));
    EXPECT_THAT(doc.GetTitle(), ::testing::StartsWith("MillPrj"));
}

// A named pipe given as a project (from the command line or the open dialog) used to hang
// the user-interface thread in the open; it is reported like a file that cannot be read.
TEST_F(ProjectFileTest, NamedPipeIsReportedAtOnce)
{
    CTempDir dir;
    CFifo fifo(dir.File("pipe.mprj3"));
    CTAVIDoc doc;
    EXPECT_FALSE(doc.OpenDocumentFile(fifo.Path()));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("打开文档失败。"));
    // The open returns without the reader side of the pipe ever blocking.
    EXPECT_FALSE(fifo.ReaderBlocked());
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(ProjectFileTest, SaveAsAsksForAPathAndAdoptsIt)
{
    CTempDir dir;
    CNotifyRecorder notify;
    CTAVIDoc doc;
    doc.SetNotify(&notify);
    doc.SetTitle("模板工程007");
    doc.SetModifiedFlag();

    // The recorder has no path queued, so the prompt counts as cancelled and the modified flag
    // stays set.
    EXPECT_FALSE(doc.DoFileSave()); // cancelled
    EXPECT_TRUE(doc.IsModified());

    notify.m_aPaths.push_back(dir.File("p.mprj3"));
    notify.m_aCalls.clear();
    EXPECT_TRUE(doc.DoFileSave());
    // The prompt suggests the title plus .mprj3; then the title changes and the file is added to
    // the recent list, in that order.
    EXPECT_THAT(notify.m_aCalls, ElementsAre("PromptSavePath 模板工程007.mprj3", "TitleChanged",
                                             "AddToRecentFileList " + dir.File("p.mprj3")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir.File("p.mprj3"));
    // The document holds nothing and is on page 0, so the file is the empty project.
    EXPECT_EQ(ReadTestFile(dir.File("p.mprj3")), EmptyProject(0));

    // Save goes to the path without asking; Save As asks again, starting from it.
    notify.m_aCalls.clear();
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_THAT(notify.m_aCalls,
                ElementsAre("TitleChanged", "AddToRecentFileList " + dir.File("p.mprj3")));
    // With an empty path, DoSave prompts, starting from the current path; no reply is queued, so
    // it fails.
    EXPECT_FALSE(doc.DoSave(""));
    EXPECT_EQ(notify.m_aCalls.back(), "PromptSavePath " + dir.File("p.mprj3"));
}

TEST_F(ProjectFileTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    CTempDir dir;
    CTAVIDoc doc;
    doc.m_arrCurves[0].push_back(NewCurve({{1, 1}}, TOOL_DRILL));
    doc.SetModifiedFlag();

    // The parent directory is missing: the message gives the path after a newline, the flag stays
    // set, and no path is adopted.
    EXPECT_FALSE(doc.DoSave(dir.File("missing/p.mprj3")));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("保存文档失败。\n" + dir.File("missing/p.mprj3")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");

    // A target that cannot be replaced stays as it was.
    const std::string strBlocked = dir.File("blocked.mprj3");
    // A directory at the target path cannot be replaced by the file; its contents must survive the
    // failed save.
    ASSERT_EQ(::mkdir(strBlocked.c_str(), 0700), 0);
    WriteTestFile(strBlocked + "/keep", "old");
    EXPECT_FALSE(doc.DoSave(strBlocked));
    EXPECT_EQ(ReadTestFile(strBlocked + "/keep"), "old");
    EXPECT_TRUE(doc.IsModified());
}
} // namespace
