// CCurve holds one integer polyline with the tool that works it, its tool-radius
// compensation, its flags and its cached measures, and every operation that shapes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Types.h"

// The tool that works a curve, shown to the user as SP1 to SP7.
enum ToolNo : int
{
    TOOL_PEN = 1,
    TOOL_KNIFE = 2,
    TOOL_MILL3 = 3, // deepest milling depth, milled last
    TOOL_MILL4 = 4,
    TOOL_MILL5 = 5,
    TOOL_MILL6 = 6, // shallowest milling depth, milled first
    TOOL_DRILL = 7, // a one-point curve with this tool is a drill hole
};

// Which side of the line the cutter centre runs on.
enum CompMode : int
{
    COMP_NONE = 0,
    COMP_OUTSIDE = 1,
    COMP_INSIDE = 2,
};

using CPointArray = std::vector<CPoint>;

// The tag written with every curve of a project; the last tag loaded replaces it.
extern std::string g_strTag;

// Brings a difference of two atan2 results into (−π, π], with π to ten places.
double NormalizeAngle(double a);

class CDC;

class CCurve : public CObject
{
    DECLARE_SERIAL(CCurve)

public:
    CCurve();
    ~CCurve() override;

    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;

    // Record (Curve.cpp). Loading leaves compensation off, whatever the file holds.
    void Serialize(CArchive& ar) override;
    // The bytes Serialize writes for this curve, its object tag not included.
    std::size_t SerializedBytes() const;
    void Copy(const CCurve* pSrc);
    // Copy without the screen copies, for a curve that is never drawn (a machine job's).
    void CopyShape(const CCurve* pSrc);
    void CalcBoundingBox();
    void CheckClosed();
    void AutoClose();
    void CalcLength();
    void SetOutlineFlag();
    // What SetOutlineFlag sets: closed, tool SP2 or higher, four points or more, and a box (the
    // stored one) large enough to be a piece.
    BOOL IsOutlineCandidate() const;
    void CalcOrientation();
    BOOL PointInPolygon(int x, int y) const;
    BOOL HitTest(int x, int y) const;
    BOOL IsInScreenRect(CRect rc) const;
    BOOL IsAxisRectangle() const;
    void UpdateScreenPts();
    static CPoint OffsetCornerPoint(const CPoint pts[3], double d, BOOL bRight);

    // Break list of the curve-network operations; it grows with every break added.
    void ClearBreaks();
    void AddBreak(int nIndex);

    // Tool-radius compensation (CurveCompensation.cpp).
    void CalcOutsideCompensation();
    void CalcInsideCompensation();
    // Sets m_nComp to nComp and works out the path on that side from a cleaned copy of the
    // points (tiny end segments and loops gone, three smoothing passes): the offset needs
    // clean corners, while the points stay as drawn, since which contour lies in which is
    // decided on them. m_bClockwise takes the orientation the path was made for. Any other
    // mode empties the path. The screen copies are left alone.
    void CompensateFromCleanedCopy(int nComp);
    void OffsetCompPath(double dMm);
    void RemoveSelfIntersectionsComp();
    void SimplifyComp();
    void RemoveNearPointsComp();

    // Transforms and shaping (CurveTransform.cpp).
    void Move(int dx, int dy);
    void Scale(double sx, double sy);
    void MirrorX(int axis);
    void Rotate(int cx, int cy, double a);
    void Slant(double a, int w);
    void Reverse();
    void SetStartAtScreenPoint(int x, int y);
    void TidyEnds();
    void RemoveCollinear();
    void Simplify();
    void RemoveSelfIntersections();
    void ChamferCorners(double d);
    void ExtendEnds(int nStartMm, int nEndMm);
    void MakeEndExtension(int nMm, CCurve* pOut) const;
    void RectangleToRound();

    // Slot outline and corner relief (CurveSlot.cpp).
    void OutlineOpenPath(double d);
    void CornerRelief();

    // Machine job output (CurveOutput.cpp): one record per point appended to
    // g_arrSegments in motor steps; the origin and the head offsets apply to a machine job
    // only, not to the simulation.
    void OutputPen(int nBaseX, int nBaseY, BOOL bForMachine) const;
    void OutputKnife(int nBaseX, int nBaseY, BOOL bForMachine) const;
    void OutputDrill(int nBaseX, int nBaseY, BOOL bForMachine) const;
    void OutputMill(int nBaseX, int nBaseY, BOOL bForMachine) const;

    // Drawing (CurveDraw.cpp), from the screen copies and in the colours of g_ClrSet. A
    // routine rebuilds the screen copies only when their point count is off.
    static constexpr int kDrawNormal = 0;
    static constexpr int kDrawHighlight = 1;
    static constexpr int kDrawError = 2;
    static constexpr int kDrawSelected = 3;
    // Draws in one of the modes above (others draw as normal), then the compensated path.
    void Draw(CDC* pDC, int nMode);
    void DrawNormal(CDC* pDC);
    void DrawHighlight(CDC* pDC);
    void DrawError(CDC* pDC);
    void DrawSelected(CDC* pDC);
    void DrawDrill(CDC* pDC);
    void DrawCompensation(CDC* pDC);

    // The vertices in units; every curve has them.
    CPointArray& Pts() { return m_aPts; }
    const CPointArray& Pts() const { return m_aPts; }
    // The arrays most curves never need (the screen copy of the points, the compensated path
    // and its screen copy, the break list) are created by their first writer, the Edit...
    // accessors and AddBreak; reading one that was never written gives an empty array.
    const CPointArray& ScrPts() const { return m_pScrPts ? *m_pScrPts : s_aNoPts; }
    const CPointArray& CompPts() const { return m_pExtra ? m_pExtra->aCompPts : s_aNoPts; }
    const CPointArray& ScrCompPts() const { return m_pExtra ? m_pExtra->aScrCompPts : s_aNoPts; }
    CPointArray& EditScrPts();
    CPointArray& EditCompPts();
    CPointArray& EditScrCompPts();
    // Empty the compensated path or its screen copy, giving their memory back.
    void ClearCompPts();
    void ClearScrCompPts();
    // Vertex indices of inserted crossing points, in the order they were added.
    const std::vector<int>& Breaks() const { return m_pExtra ? m_pExtra->anBreak : s_anNoBreaks; }
    int BreakCount() const { return static_cast<int>(Breaks().size()); }

    int m_nComp = COMP_NONE;
    // Flags the project file never holds take a byte each, which keeps a curve in a
    // smaller heap block.
    bool m_bSelected = false;
    bool m_bClockwise = false;
    std::int8_t m_nPen = 0; // 0, or 1 to 7 once imported
    BOOL m_bClosed = FALSE;
    BOOL m_bOutline = FALSE;
    int m_nTool = TOOL_PEN;
    int m_nSrcIndex = 0;
    int m_nMinX = 0;
    int m_nMaxX = 0;
    int m_nMinY = 0;
    int m_nMaxY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    double m_dLength = 0.0;

private:
    // What only compensated, marked or split curves carry.
    struct CExtra
    {
        CPointArray aCompPts;
        CPointArray aScrCompPts;
        std::vector<int> anBreak;
    };
    CExtra& Extra();
    // The extra block goes once nothing is left in it.
    void DropEmptyExtra();

    static const CPointArray s_aNoPts;
    static const std::vector<int> s_anNoBreaks;

    CPointArray m_aPts;
    std::unique_ptr<CPointArray> m_pScrPts;
    std::unique_ptr<CExtra> m_pExtra;

    // The clean-up passes that run on the points and on the compensated path alike.
    static void SimplifyPass(CPointArray& pts);
    // True when the last pass changed nothing, so that another call would change nothing.
    static bool SimplifyArray(CPointArray& pts);
    static void RemoveSelfIntersectionsArray(CPointArray& pts);
    // The closed polyline pts offset sideways by d units, every corner mitred.
    static CPointArray OffsetClosedArray(const CPointArray& pts, double d, BOOL bRight);
    // The corner p1 of p0 → p1 → p2 from the sideways shifts of its two segments.
    static CPoint CornerFromShifts(const CPoint& p0, const CPoint& p1, const CPoint& p2, double s1x,
                                   double s1y, double s2x, double s2y);
    // The outside offset of the points in 0.5 mm steps with clean-ups between them.
    void StepwiseOutsideCompensation(double r);
    // Whether the compensated path is safe to cut: clearance, no crossing, the right side.
    bool CompPathIsSafe(double dRadius, bool bOutside) const;
};

// atan2 of the segment a → b, from integer differences.
double SegmentAngle(const CPoint& a, const CPoint& b);
// Distance between two points, from integer differences.
double PointDistance(const CPoint& a, const CPoint& b);
// The points as a closed polyline: the first point repeated at the end unless it is there.
CPointArray ClosedPoints(const CPointArray& pts);
