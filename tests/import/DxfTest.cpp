#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "import/Drawing.h"
#include "import/DxfConvert.h"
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
    const std::vector<DxfCurve> curves = DxfDrawingToCurves(drawing.Store(), 40);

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
        ASSERT_TRUE(DxfEntityToCurve(store, e, c.nUnit, curve));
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
    EXPECT_FALSE(DxfEntityToCurve(store, line, 40, curve));

    DxfEntity circle;
    circle.nKind = DXF_CIRCLE;
    circle.aPoints = {{0, 0}};
    circle.dRadius = 1e7; // would need hundreds of millions of points
    EXPECT_FALSE(DxfEntityToCurve(store, circle, 40, curve));

    DxfEntity nan;
    nan.nKind = DXF_POINT;
    nan.aPoints = {{std::nan(""), 0}};
    EXPECT_FALSE(DxfEntityToCurve(store, nan, 40, curve));

    DxfEntity deleted = line;
    deleted.aPoints = {{0, 0}, {1, 1}};
    deleted.bDeleted = TRUE;
    EXPECT_FALSE(DxfEntityToCurve(store, deleted, 40, curve));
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
    EXPECT_FALSE(DxfEntityToCurve(layered, onHidden, 40, curve));
}
