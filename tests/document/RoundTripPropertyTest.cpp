/*
 * Property test: 300 seeded random documents are saved, loaded through Serialize and saved again,
 * and both byte strings must match. CRandomDoc draws stored fields over wide ranges, but only
 * where loading accepts them: each curve has at least one point, each piece has at least one
 * curve, tools lie between TOOL_PEN and TOOL_DRILL, and tags are at most 254 bytes. The mode,
 * piece state and piece order are also random, though the file does not keep them.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "platform/Archive.h"

namespace
{
using RoundTripPropertyTest = DocTest;

// Builds one document per seed, so a failing seed in SCOPED_TRACE can be rerun.
class CRandomDoc
{
public:
    explicit CRandomDoc(unsigned nSeed) : m_rng(nSeed) {}

    void Fill(CTAVIDoc& doc)
    {
        doc.m_nCurPage = Int(0, PAGE_COUNT - 1);
        doc.m_nMode = Int(0, 12);
        g_strTag = Tag();
        FillPieces(doc.m_arrListPieces);
        for (int p = 0; p < PAGE_COUNT; ++p)
        {
            FillCurves(doc.m_arrCurves[static_cast<std::size_t>(p)], Int(0, 6));
            FillPieces(doc.m_arrPieces[static_cast<std::size_t>(p)]);
        }
        // In a quarter of documents, some curves wait for their order on a random page.
        if (Int(0, 3) == 0)
        {
            doc.m_nSeqPage = Int(0, PAGE_COUNT - 1);
            FillCurves(doc.m_arrSeqCurves, Int(1, 3));
        }
    }

private:
    // Both ends are inclusive.
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }

    int Coord()
    {
        // Half of the coordinates come from the mid range, a quarter from near zero and a quarter
        // from the full int range, INT_MIN included.
        switch (Int(0, 3))
        {
        case 0:
            return Int(-100, 100);
        case 1:
            return Int(-2147483647 - 1, 2147483647);
        default:
            return Int(-400000, 400000);
        }
    }

    // Tags of every length the file keeps, bytes of any value.
    std::string Tag()
    {
        std::string s(static_cast<std::size_t>(Int(0, 3) == 0 ? Int(0, 254) : Int(0, 8)), '\0');
        for (char& c : s)
            c = static_cast<char>(Int(0, 255));
        return s;
    }

    void FillCurves(CCurveList& curves, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            auto pCurve = std::make_unique<CCurve>();
            // One curve in ten has 300 to 1400 points, the rest 1 to 12; a curve never has zero
            // points, which loading refuses.
            const int nPts = Int(0, 9) == 0 ? Int(300, 70000 / 50) : Int(1, 12);
            for (int k = 0; k < nPts; ++k)
                pCurve->Pts().push_back(CPoint(Coord(), Coord()));
            pCurve->m_nTool = Int(TOOL_PEN, TOOL_DRILL);
            pCurve->m_bOutline = Int(0, 1);
            pCurve->m_bClosed = Int(0, 1);
            pCurve->m_bSelected = Int(0, 1);
            pCurve->m_nMinX = Coord();
            pCurve->m_nMaxX = Coord();
            pCurve->m_nMinY = Coord();
            pCurve->m_nMaxY = Coord();
            curves.push_back(std::move(pCurve));
        }
    }

    void FillPieces(CPieceList& pieces)
    {
        const int n = Int(0, 3);
        for (int i = 0; i < n; ++i)
        {
            auto pPiece = std::make_unique<CPiece>();
            FillCurves(pPiece->m_arrCurves, Int(1, 4));
            pPiece->m_nMinX = Coord();
            pPiece->m_nMaxX = Coord();
            pPiece->m_nMinY = Coord();
            pPiece->m_nMaxY = Coord();
            pPiece->m_nState = Int(0, 2);
            pPiece->m_nOrder = Int(0, 9);
            pieces.push_back(std::move(pPiece));
        }
    }

    std::mt19937 m_rng;
};

TEST_F(RoundTripPropertyTest, SaveLoadSaveGivesTheSameBytes)
{
    for (unsigned nSeed = 1; nSeed <= 300; ++nSeed)
    {
        SCOPED_TRACE(nSeed);
        CTAVIDoc doc;
        CRandomDoc(nSeed).Fill(doc);
        const std::string first = doc.SaveToBytes();
        const std::string strTag = g_strTag;

        g_strTag = "TKSN";
        CTAVIDoc loaded;
        CArchive ar(first);
        ASSERT_NO_THROW(loaded.Serialize(ar));
        // The load must consume every byte.
        EXPECT_TRUE(ar.IsAtEnd());
        // Curves waiting for their order come back as loose curves of their page.
        EXPECT_EQ(CountObjects(loaded), CountObjects(doc));
        EXPECT_TRUE(loaded.m_arrSeqCurves.empty());
        // Without curves in the file the tag is not read at all.
        if (CountObjects(doc) != 0)
            EXPECT_EQ(g_strTag, strTag);
        else
            g_strTag = strTag;
        ASSERT_EQ(loaded.SaveToBytes(), first);
    }
}
} // namespace
