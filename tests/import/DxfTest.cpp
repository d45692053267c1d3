#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <sstream>

#include "import/Drawing.h"
#include "import/DxfConvert.h"
#include "import/DxfGroups.h"
#include "support/TempDir.h"

namespace
{
// Builds DXF text from group code / value pairs.
class DxfText
{
public:
    DxfText& operator()(int nCode, const std::string& strValue)
    {
        m_ss << nCode << "\n" << strValue << "\n";
        return *this;
    }
    DxfText& Line(const std::string& layer, int color, double x1, double y1, double x2, double y2)
    {
        (*this)(0, "LINE")(8, layer);
        if (color != 256)
            (*this)(62, std::to_string(color));
        return (*this)(10, Num(x1))(20, Num(y1))(11, Num(x2))(21, Num(y2));
    }
    std::string Str() const { return m_ss.str(); }

    static std::string Num(double v)
    {
        std::ostringstream ss;
        ss << v;
        return ss.str();
    }

private:
    std::ostringstream m_ss;
};

std::string SampleDxf()
{
    DxfText t;
    t(0, "SECTION")(2, "TABLES")(0, "TABLE")(2, "LAYER")(70, "2");
    t(0, "LAYER")(2, "OFF")(70, "0")(62, "-7")(6, "CONTINUOUS");
    t(0, "LAYER")(2, "ON")(70, "0")(62, "3")(6, "CONTINUOUS");
    t(0, "ENDTAB")(0, "ENDSEC");
    // A block definition: its entities are not part of the walk.
    t(0, "SECTION")(2, "BLOCKS")(0, "BLOCK")(8, "0")(2, "B1")(70, "0")(10, "0")(20, "0");
    t.Line("0", 256, 1, 1, 2, 2);
    t(0, "ENDBLK")(0, "ENDSEC");
    t(0, "SECTION")(2, "ENTITIES");
    t.Line("ON", 256, 0, 0, 10.5, 2.25);
    t.Line("OFF", 1, 0, 0, 1, 1);   // own colour on a layer that is off: skipped
    t.Line("OFF", 256, 0, 0, 2, 2); // colour by layer: converted anyway
    t(0, "POINT")(8, "ON")(10, "-0.01")(20, "3");
    t(0, "CIRCLE")(8, "ON")(10, "0")(20, "0")(40, "1");
    t(0, "ARC")(8, "ON")(10, "0")(20, "0")(40, "1")(50, "0")(51, "90");
    t(0, "LWPOLYLINE")(8, "ON")(90, "4")(70, "1")(10, "0")(20, "0")(10, "1")(20, "0")(10, "1")(
        20, "1")(10, "0")(20, "1");
    t(0, "POLYLINE")(8, "ON")(66, "1")(70, "0")(0, "VERTEX")(8, "ON")(10, "7")(20, "8")(
        0, "VERTEX")(8, "ON")(10, "9")(20, "10")(0, "SEQEND");
    t(0, "POLYLINE")(8, "ON")(66, "1")(70, "0")(0, "SEQEND"); // no vertices
    t(0, "ENDSEC")(0, "EOF");
    return t.Str();
}
} // namespace

TEST(Drawing, StoreLifecycle)
{
    CDrawing drawing;
    EXPECT_FALSE(drawing.HasStore());
    EXPECT_FALSE(drawing.LoadDxfFile("/nonexistent.dxf")); // no store yet
    EXPECT_TRUE(drawing.CreateStore());
    EXPECT_FALSE(drawing.CreateStore());
    EXPECT_FALSE(drawing.LoadDxfFile("/nonexistent.dxf"));
    EXPECT_TRUE(drawing.DestroyStore());
    EXPECT_FALSE(drawing.DestroyStore());
}

TEST(Drawing, ReadsEntitiesInOrderWithLayersAndSkipsBlocks)
{
    CTempDir dir;
    WriteTestFile(dir.File("a.dxf"), SampleDxf());
    CDrawing drawing;
    ASSERT_TRUE(drawing.CreateStore());
    ASSERT_TRUE(drawing.LoadDxfFile(dir.File("a.dxf")));
    const CDxfStore& store = drawing.Store();
    ASSERT_NE(store.FindLayer("OFF"), nullptr);
    EXPECT_EQ(store.FindLayer("OFF")->nColor, -7);
    EXPECT_EQ(store.FindLayer("ON")->nColor, 3);

    std::vector<DxfEntityKind> kinds;
    for (const DxfEntity& e : store.m_aEntities)
        kinds.push_back(e.nKind);
    EXPECT_EQ(kinds,
              (std::vector<DxfEntityKind>{DXF_LINE, DXF_LINE, DXF_LINE, DXF_POINT, DXF_CIRCLE,
                                          DXF_OTHER, DXF_POLYLINE, DXF_POLYLINE, DXF_POLYLINE}));
    EXPECT_EQ(store.m_aEntities[1].nColor, 1);
    EXPECT_EQ(store.m_aEntities[2].nColor, DXF_COLOR_BYLAYER);
    EXPECT_EQ(store.m_aEntities[6].aPoints.size(), 4u); // LWPOLYLINE
    EXPECT_EQ(store.m_aEntities[7].aPoints.size(), 2u); // POLYLINE with VERTEX entities
    EXPECT_TRUE(store.m_aEntities[8].aPoints.empty());
}

TEST(DxfConvert, EntitiesBecomeCurves)
{
    CTempDir dir;
    WriteTestFile(dir.File("a.dxf"), SampleDxf());
    CDrawing drawing;
    ASSERT_TRUE(drawing.CreateStore());
    ASSERT_TRUE(drawing.LoadDxfFile(dir.File("a.dxf")));
    const DxfConversion conv = DxfDrawingToCurves(drawing.Store(), 40);
    EXPECT_EQ(conv.nSkipped, 0);
    const std::vector<DxfCurve>& curves = conv.aCurves;

    // LINE on, LINE by layer on an off layer, POINT, CIRCLE, LWPOLYLINE, POLYLINE; the
    // skipped LINE, the ARC and the empty POLYLINE give nothing.
    ASSERT_EQ(curves.size(), 6u);
    EXPECT_EQ(curves[0].nTool, 1);
    EXPECT_EQ(curves[0].aPoints, (std::vector<CPoint>{{0, 0}, {420, 90}}));
    EXPECT_EQ(curves[1].aPoints, (std::vector<CPoint>{{0, 0}, {80, 80}}));
    EXPECT_EQ(curves[2].nTool, 7);
    EXPECT_EQ(curves[2].aPoints, (std::vector<CPoint>{{0, 120}})); // −0.4 truncates to 0
    EXPECT_EQ(curves[3].nTool, 3);
    EXPECT_EQ(curves[4].aPoints.size(), 4u); // the closed flag adds no fifth point
    EXPECT_EQ(curves[5].aPoints, (std::vector<CPoint>{{280, 320}, {360, 400}}));
}

TEST(DxfConvert, CirclePointCounts)
{
    struct Case
    {
        double r;
        int nUnit;
        std::size_t nPoints;
    };
    // trunc(6.28) = 6 is raised to 8; radius 10 gives 62 segments.
    for (const Case c : {Case{1, 40, 9}, Case{10, 40, 63}, Case{10, 4, 9}, Case{0, 40, 9}})
    {
        SCOPED_TRACE(c.r);
        CDxfStore store;
        DxfEntity e;
        e.nKind = DXF_CIRCLE;
        e.aPoints = {{5, 5}};
        e.dRadius = c.r;
        DxfCurve curve;
        ASSERT_EQ(DxfEntityToCurve(store, e, c.nUnit, curve), DXF_CURVE);
        ASSERT_EQ(curve.aPoints.size(), c.nPoints);
        EXPECT_EQ(curve.aPoints.front(), curve.aPoints.back()); // really closed
        EXPECT_EQ(curve.aPoints.front(),
                  CPoint(static_cast<int>((5 + c.r) * c.nUnit), 5 * c.nUnit));
    }
}

TEST(DxfConvert, OutOfRangeInputIsSkipped)
{
    CDxfStore store;
    DxfEntity line;
    line.nKind = DXF_LINE;
    line.aPoints = {{0, 0}, {1e9, 0}}; // 4e10 units does not fit 32 bits
    DxfCurve curve;
    EXPECT_EQ(DxfEntityToCurve(store, line, 40, curve), DXF_SKIPPED);

    DxfEntity circle;
    circle.nKind = DXF_CIRCLE;
    circle.aPoints = {{0, 0}};
    circle.dRadius = 1e7; // would need hundreds of millions of points
    EXPECT_EQ(DxfEntityToCurve(store, circle, 40, curve), DXF_SKIPPED);

    DxfEntity nan;
    nan.nKind = DXF_POINT;
    nan.aPoints = {{std::nan(""), 0}};
    EXPECT_EQ(DxfEntityToCurve(store, nan, 40, curve), DXF_SKIPPED);

    DxfEntity deleted = line;
    deleted.aPoints = {{0, 0}, {1, 1}};
    deleted.bDeleted = TRUE;
    EXPECT_EQ(DxfEntityToCurve(store, deleted, 40, curve), DXF_IGNORED);
}

TEST(DxfConvert, LayerNamesMatchWithoutRegardToCase)
{
    // A layer that is off hides an entity whose layer name differs only in case.
    CDxfStore layered;
    layered.m_aLayers.push_back({"Hidden", -7});
    DxfEntity onHidden;
    onHidden.nKind = DXF_LINE;
    onHidden.nColor = 1;
    onHidden.strLayer = "HIDDEN";
    onHidden.aPoints = {{0, 0}, {1, 1}};
    DxfCurve curve;
    EXPECT_EQ(DxfEntityToCurve(layered, onHidden, 40, curve), DXF_IGNORED);
}

namespace
{
// The text of a complete DXF file whose ENTITIES section holds body.
std::string EntitiesFile(const std::string& strBody)
{
    return "0\nSECTION\n2\nENTITIES\n" + strBody + "0\nENDSEC\n0\nEOF\n";
}

BOOL LoadText(CDrawing& drawing, const CTempDir& dir, const std::string& strText)
{
    WriteTestFile(dir.File("t.dxf"), strText);
    if (!drawing.HasStore())
        drawing.CreateStore();
    return drawing.LoadDxfFile(dir.File("t.dxf"));
}
} // namespace

// dxflib reads whatever file it can open as success: these imported as empty drawings.
TEST(DxfText, WhatIsNotACompleteTextDxfIsRefused)
{
    std::string strRandom;
    for (int i = 0; i < 4096; ++i)
        strRandom.push_back(static_cast<char>((i * 7919 + 13) % 251));
    const std::string strLine = DxfText().Line("0", 256, 0, 0, 1, 1).Str();
    struct Case
    {
        const char* name;
        std::string text;
        DxfTextCheck check;
    };
    const Case cases[] = {
        {"empty", "", DXF_TEXT_NOT_DXF},
        {"random bytes", strRandom, DXF_TEXT_NOT_DXF},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + "\0\0SECTION",
         DXF_TEXT_BINARY},
        {"code without value", "0\nSECTION\n2", DXF_TEXT_TRUNCATED},
        {"code 1072", "1072\nx\n0\nEOF\n", DXF_TEXT_NOT_DXF},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n" + strLine + "0\nENDSEC\n", DXF_TEXT_TRUNCATED},
        {"ENTITIES not ended", "0\nSECTION\n2\nENTITIES\n" + strLine + "0\nEOF\n",
         DXF_TEXT_TRUNCATED},
        {"cut inside an entity", EntitiesFile(strLine).substr(0, 40), DXF_TEXT_TRUNCATED},
        {"complete", EntitiesFile(strLine), DXF_TEXT_OK},
        {"CRLF, blanks, no final line end",
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF", DXF_TEXT_OK},
    };
    CTempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckDxfText(c.text), c.check);
        CDrawing drawing;
        EXPECT_EQ(LoadText(drawing, dir, c.text), c.check == DXF_TEXT_OK ? TRUE : FALSE);
        if (c.check != DXF_TEXT_OK)
        {
            EXPECT_EQ(drawing.LoadError(), DXF_LOAD_UNREADABLE);
            EXPECT_TRUE(drawing.Store().m_aEntities.empty());
        }
    }
}

TEST(DxfText, NumbersThatDoNotRead)
{
    struct Case
    {
        int nCode;
        const char* value;
        bool bValid;
    };
    for (const Case c : {Case{10, "1.5", true}, Case{10, " -2e3 ", true}, Case{20, "+7", true},
                         Case{40, "2,5", true}, Case{10, "nan", false}, Case{10, "NaN", false},
                         Case{20, "inf", false}, Case{20, "-Infinity", false},
                         Case{40, "1e999", false}, Case{10, "", false}, Case{10, "1.5x", false},
                         Case{10, "abc", false}, Case{62, "256", true}, Case{62, "1.0", false},
                         Case{90, "x", false}, Case{8, "nan", true}, Case{1, "", true}})
    {
        SCOPED_TRACE(std::to_string(c.nCode) + " " + c.value);
        EXPECT_EQ(IsDxfNumberValid(c.nCode, c.value), c.bValid);
    }
}

// The check of real numbers has a short way for plain decimals; it must say what reading
// the whole value says, for any text.
TEST(DxfText, NumberCheckAgreesWithReadingTheWholeValue)
{
    const auto reference = [](std::string str)
    {
        while (!str.empty() && (str.back() == ' ' || str.back() == '\t'))
            str.pop_back();
        while (!str.empty() && (str.front() == ' ' || str.front() == '\t'))
            str.erase(0, 1);
        if (str.size() > 64)
            return false;
        if (!str.empty() && str.front() == '+')
            str.erase(0, 1);
        if (str.empty())
            return false;
        std::replace(str.begin(), str.end(), ',', '.');
        double d = 0.0;
        const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), d);
        return ec == std::errc() && p == str.data() + str.size() && std::isfinite(d);
    };
    const std::string alphabet = "0123456789012345678901234567890123456789..,,--+e E\tx";
    std::mt19937 rng(22);
    for (int i = 0; i < 200000; ++i)
    {
        std::string str(std::uniform_int_distribution<int>(0, i % 100 == 0 ? 70 : 12)(rng), ' ');
        for (char& c : str)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        ASSERT_EQ(IsDxfNumberValid(10, str), reference(str)) << '"' << str << '"';
    }
}

// dxflib turned "nan", "inf" and unreadable numbers into 0, so the entity arrived at the
// origin; the reader marks it and the conversion skips and counts it.
TEST(DxfText, EntitiesWithUnreadableNumbersAreSkippedAndCounted)
{
    DxfText t;
    t.Line("0", 256, 0, 0, 1, 1);
    t(0, "LINE")(8, "0")(10, "nan")(20, "0")(11, "1")(21, "1");
    t(0, "CIRCLE")(8, "0")(10, "0")(20, "0")(40, "inf");
    t(0, "POINT")(8, "0")(10, "1e999")(20, "3");
    t(0, "LWPOLYLINE")(8, "0")(90, "2")(10, "0")(20, "zero")(10, "1")(20, "1");
    t(0, "POLYLINE")(8, "0")(66, "1")(0, "VERTEX")(8, "0")(10, "1")(20, "1")(0, "VERTEX")(8, "0")(
        10, "2")(20, "-nan")(0, "SEQEND");
    t(0, "POLYLINE")(8, "0")(66, "1")(0, "VERTEX")(8, "0")(10, "5")(20, "6")(0, "VERTEX")(8, "0")(
        10, "7")(20, "8")(0, "SEQEND");
    t(0, "ARC")(8, "0")(10, "nan")(20, "0")(40, "1")(50, "0")(51, "90"); // ignored anyway
    t.Line("0", 256, 2, 2, 3, 3);
    CTempDir dir;
    CDrawing drawing;
    ASSERT_TRUE(LoadText(drawing, dir, EntitiesFile(t.Str())));
    std::vector<int> bad;
    for (const DxfEntity& e : drawing.Store().m_aEntities)
        bad.push_back(e.bBadNumber);
    EXPECT_EQ(bad, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0, 0}));

    const DxfConversion conv = DxfDrawingToCurves(drawing.Store(), 40);
    EXPECT_EQ(conv.nSkipped, 5);
    ASSERT_EQ(conv.aCurves.size(), 3u);
    EXPECT_EQ(conv.aCurves[0].aPoints, (std::vector<CPoint>{{0, 0}, {40, 40}}));
    EXPECT_EQ(conv.aCurves[1].aPoints, (std::vector<CPoint>{{200, 240}, {280, 320}}));
    EXPECT_EQ(conv.aCurves[2].aPoints, (std::vector<CPoint>{{80, 80}, {120, 120}}));
}

// An LWPOLYLINE claiming two billion vertices made the kit allocate for all of them.
TEST(DxfText, VertexCountsAreBoundedByTheVerticesPresent)
{
    DxfText t;
    t(0, "LWPOLYLINE")(8, "0")(90, "2000000000")(10, "0")(20, "0")(10, "1")(20, "2");
    t(0, "LWPOLYLINE")(8, "0")(90, "1")(10, "0")(20, "0")(10, "9")(20, "9"); // kit keeps 1
    CTempDir dir;
    CDrawing drawing;
    ASSERT_TRUE(LoadText(drawing, dir, EntitiesFile(t.Str())));
    ASSERT_EQ(drawing.Store().m_aEntities.size(), 2u);
    EXPECT_EQ(drawing.Store().m_aEntities[0].aPoints.size(), 2u);
    EXPECT_EQ(drawing.Store().m_aEntities[1].aPoints.size(), 1u);
}

// The kit starts an entity at a 9 group as at a 0 group: "9 SPLINE" inside another record
// followed by a knot count made it allocate 16 GB; "9 LWPOLYLINE" made a polyline of the
// section header.
TEST(DxfText, OnlyHeaderVariablesStartAnObjectAtA9Group)
{
    CTempDir dir;
    CDrawing drawing;
    const std::string strText = "0\nSECTION\n2\nENTITIES\n9\nLWPOLYLINE\n8\n0\n90\n2\n10\n0\n"
                                "20\n0\n10\n1\n20\n1\n" +
                                DxfText()(0, "POINT")(8, "0")(10, "5")(20, "6").Str() +
                                "0\nENDSEC\n0\nEOF\n";
    ASSERT_TRUE(LoadText(drawing, dir, strText));
    ASSERT_EQ(drawing.Store().m_aEntities.size(), 1u);
    EXPECT_EQ(drawing.Store().m_aEntities[0].aPoints.size(), 1u);
    // A header variable still reads.
    ASSERT_TRUE(LoadText(drawing, dir,
                         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n" +
                             EntitiesFile(DxfText()(0, "POINT")(8, "0")(10, "1")(20, "2").Str())));
    EXPECT_EQ(drawing.Store().m_aEntities.size(), 1u);
}

// 300 circles of radius 159 m each ask for 999,000 points: 12 KB of text that used to
// exhaust memory. The import as a whole is bounded.
TEST(DxfConvert, TheWholeImportIsBoundedInPoints)
{
    CDxfStore store;
    for (int i = 0; i < 300; ++i)
    {
        DxfEntity e;
        e.nKind = DXF_CIRCLE;
        e.aPoints = {{0, 0}};
        e.dRadius = 159000;
        store.m_aEntities.push_back(e);
    }
    const DxfConversion conv = DxfDrawingToCurves(store, 40);
    EXPECT_TRUE(conv.bTooLarge);
    EXPECT_TRUE(conv.aCurves.empty());

    store.m_aEntities.resize(3); // 3 × 999,001 points fit
    const DxfConversion fits = DxfDrawingToCurves(store, 40);
    EXPECT_FALSE(fits.bTooLarge);
    EXPECT_EQ(fits.aCurves.size(), 3u);
}

namespace
{
// A DXF text built a group at a time, noting where the group that passes a bound starts.
struct BoundCase
{
    const char* pszName;
    std::string strText;
    std::size_t nPassedAt = 0; // where the reading must stop; 0 when the text fits
    std::size_t nEntities = 0; // entities kept when it fits
};

class BoundText
{
public:
    BoundText() { Group(0, "SECTION").Group(2, "ENTITIES"); }
    BoundText& Group(int nCode, const std::string& strValue)
    {
        m_str += std::to_string(nCode) + "\n" + strValue + "\n";
        return *this;
    }
    BoundText& Polyline(std::size_t nVertices, std::size_t nDeclared)
    {
        Group(0, "LWPOLYLINE").Group(8, "0").Group(90, std::to_string(nDeclared));
        for (std::size_t i = 0; i < nVertices; ++i)
            Vertex(i);
        return *this;
    }
    BoundText& Vertex(std::size_t i)
    {
        m_aVertexAt.push_back(m_str.size());
        return Group(10, std::to_string(i % 1000)).Group(20, "1.5");
    }
    std::size_t VertexAt(std::size_t i) const { return m_aVertexAt.at(i); }
    std::size_t Size() const { return m_str.size(); }
    std::string Text() const { return m_str + "0\nENDSEC\n0\nEOF\n"; }

private:
    std::string m_str;
    std::vector<std::size_t> m_aVertexAt;
};
} // namespace

// One LWPOLYLINE of 25 million vertices was read whole, at some 11 times the file's size in
// memory, before the bound on points refused it. The points are counted as they arrive and
// the reading stops at the one that passes the bound; what fits is read as before.
TEST(DxfText, ReadingStopsWhereThePointsPassTheBound)
{
    constexpr std::size_t nMax = 1000;
    std::vector<BoundCase> aCases;
    {
        // The polyline counts one and each vertex one: its 1000th vertex passes.
        BoundText t;
        t.Polyline(100000, 100000);
        aCases.push_back({"a polyline far beyond the bound", t.Text(), t.VertexAt(nMax - 1)});
    }
    {
        BoundText t;
        t.Polyline(nMax, nMax);
        aCases.push_back({"a polyline one vertex beyond", t.Text(), t.VertexAt(nMax - 1)});
    }
    {
        BoundText t;
        t.Polyline(nMax - 1, nMax - 1);
        aCases.push_back({"a polyline that just fits", t.Text(), 0, 1});
    }
    {
        // The kit takes only the declared vertices, so only those count.
        BoundText t;
        t.Polyline(3 * nMax, nMax / 2);
        aCases.push_back({"a polyline declaring fewer vertices", t.Text(), 0, 1});
    }
    {
        // Entities inside a block definition are not read into the drawing.
        BoundText t;
        t.Group(0, "ENDSEC").Group(0, "SECTION").Group(2, "BLOCKS");
        t.Group(0, "BLOCK")
            .Group(8, "0")
            .Group(2, "B1")
            .Group(70, "0")
            .Group(10, "0")
            .Group(20, "0");
        t.Polyline(3 * nMax, 3 * nMax);
        t.Group(0, "ENDBLK").Group(0, "ENDSEC").Group(0, "SECTION").Group(2, "ENTITIES");
        t.Group(0, "POINT").Group(8, "0").Group(10, "1").Group(20, "2");
        aCases.push_back({"a polyline in a block", t.Text(), 0, 1});
    }
    {
        // A LINE counts two; the 501st passes, seen when the record after it begins.
        BoundText t;
        std::size_t nPassedAt = 0;
        for (std::size_t i = 0; i < 5000; ++i)
        {
            t.Group(0, "LINE").Group(8, "0").Group(10, "0").Group(20, "0").Group(11, "1");
            t.Group(21, "1");
            if (i == nMax / 2)
                nPassedAt = t.Size();
        }
        aCases.push_back({"many lines", t.Text(), nPassedAt});
    }
    {
        // An old-style polyline: one record per vertex.
        BoundText t;
        t.Group(0, "POLYLINE").Group(8, "0").Group(66, "1");
        std::size_t nPassedAt = 0;
        for (std::size_t i = 0; i < 5000; ++i)
        {
            t.Group(0, "VERTEX").Group(8, "0").Group(10, "1").Group(20, "2");
            if (i == nMax - 1)
                nPassedAt = t.Size();
        }
        t.Group(0, "SEQEND");
        aCases.push_back({"vertex records", t.Text(), nPassedAt});
    }
    for (const BoundCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDxfStore store;
        std::size_t nReadTo = 0;
        const DxfLoadError nResult = ReadDxfText(c.strText, store, nMax, &nReadTo);
        if (c.nPassedAt == 0)
        {
            EXPECT_EQ(nResult, DXF_LOAD_OK);
            EXPECT_EQ(nReadTo, c.strText.size());
            EXPECT_EQ(store.m_aEntities.size(), c.nEntities);
            continue;
        }
        EXPECT_EQ(nResult, DXF_LOAD_TOO_LARGE);
        // At the group that passed the bound, or the start of the record after it.
        EXPECT_GE(nReadTo, c.nPassedAt);
        EXPECT_LE(nReadTo, c.nPassedAt + 16);
    }
}
