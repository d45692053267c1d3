// CCurveNetwork treats the loose curves of a document's current page as a network of crossing
// polylines: it breaks them where they cross, along a reference curve or at sharp corners,
// and fuses overlapping closed outlines into relieved milling contours. It owns the four work
// lists of these operations, which are empty before and after every command.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "document/TAVIDoc.h"

class CCrossingIndex;

class CCurveNetwork
{
public:
    // The crossings collected for one segment stop at this many, with a message.
    static constexpr int kMaxSegmentCrossings = 2000;
    // Break at angle stops looking after this many break points.
    static constexpr int kMaxAngleBreaks = 299;
    // The fixed number of passes of break along a reference curve; it stops sooner once a
    // pass cuts nothing, since every further pass would find the same page.
    static constexpr int kRefCurvePasses = 50;

    CCurveNetwork() = default;
    CCurveNetwork(const CCurveNetwork&) = delete;
    CCurveNetwork& operator=(const CCurveNetwork&) = delete;

    // The commands. Each works on the loose curves of doc's current page, shows its messages
    // through AfxMessageBox, and leaves the redraw to the caller.

    // Every selected curve of 40 units or more is replaced, at the end of the page, by its
    // parts between the crossings with the other such curves; shorter ones are deselected.
    // TRUE, with one undo snapshot, when a curve was cut.
    BOOL BreakAtIntersections(CTAVIDoc& doc);
    // Every loose curve is cut where it crosses the one selected curve, which then moves to
    // the end of the page. FALSE, with a message and nothing changed, unless exactly one
    // curve is selected; otherwise one undo snapshot after the change.
    BOOL BreakAlongCurve(CTAVIDoc& doc);
    // The break-angle dialog closed with OK: the typed value, truncated toward zero and not
    // range-checked, becomes the setting m_nBreakAngle; then BreakAtAngle.
    BOOL BreakAtAngleWithInput(CTAVIDoc& doc, double dTypedAngle);
    // The first selected curve is cut at every inner vertex turning more sharply than
    // m_nBreakAngle degrees. TRUE, with one undo snapshot, when it was cut.
    BOOL BreakAtAngle(CTAVIDoc& doc);
    // The selected closed curves of 1600 units or more are replaced, at the end of the page,
    // by the corner-relieved outer contours of their union; the others are deselected. Takes
    // one undo snapshot.
    void OptimizeMillPath(CTAVIDoc& doc);
    // The prompt of the break-angle dialog in the current language.
    static std::string BreakAnglePrompt();

    // The steps, over the work lists.

    // Fills m_arrMarkedCurves from m_arrSrcCurves, with the crossings against
    // m_arrCrossCurves inserted and recorded as break points.
    void InsertIntersections();
    // Appends to pOut the crossings of the segment with every curve of m_arrCrossCurves
    // but the one at nSkip, nearest first, each recorded as a break point, then the end point.
    void AddSegmentIntersections(int nSkip, double x1, double y1, double x2, double y2,
                                 CCurve* pOut);
    // Fills m_arrSplitCurves with the parts of the marked curves between their break points.
    void SplitAtBreakPoints();
    // Deletes the parts that run inside a source curve other than their own.
    void RemoveInnerParts();
    // Joins the parts end to end, drops what stays open and what lies inside another.
    void MergeToOuterContours();
    // One pass of break along the reference curve (the first source curve) over the page.
    // TRUE when it cut a curve. The crossing points it makes are remembered until the work
    // lists are cleared: a later pass does not cut the same crossing again.
    BOOL BreakAlongRefCurveOnce(CTAVIDoc& doc);
    // Deletes the curves of the four lists and leaves them empty.
    void ClearWorkLists();
    // pOuter is closed and holds every vertex of pInner.
    static BOOL IsCurveInside(const CCurve* pOuter, const CCurve* pInner);

    // Copies of the selected curves in page order; for break along a reference curve, the
    // reference curve itself, taken from the page for the command.
    CCurveList m_arrSrcCurves;
    // A second copy of every source curve, position for position.
    CCurveList m_arrCrossCurves;
    // Every source curve's points with its crossings inserted and recorded as break points.
    CCurveList m_arrMarkedCurves;
    // The parts cut at the break points; after the optimisation, the outer contours.
    CCurveList m_arrSplitCurves;

private:
    // A new curve made a copy of src by CCurve::Copy.
    static std::unique_ptr<CCurve> CopyOf(const CCurve& src);
    // A part cut from a curve has no compensation: the old path belongs to the whole curve.
    static void DropCompensation(CCurve& curve);
    // Removes the page's still-selected curves (the ones copied into m_arrSrcCurves) and
    // appends the results in order.
    static void ReplaceSelected(CTAVIDoc& doc, CCurveList& results);

    struct SCrossing
    {
        double x, y;
        double dDistance;
    };

    // The index of m_arrCrossCurves while InsertIntersections runs.
    const CCrossingIndex* m_pCrossIndex = nullptr;
    std::vector<int> m_anCandidates;
    std::vector<SCrossing> m_aCrossings;

    // A crossing point made by break along a reference curve, with the reference segment
    // that made it.
    struct SCutPoint
    {
        int nSegment;
        CPoint pt;
        bool operator==(const SCutPoint&) const = default;
    };
    struct SCutPointHash
    {
        std::size_t operator()(const SCutPoint& c) const
        {
            const unsigned long long v =
                (static_cast<unsigned long long>(static_cast<unsigned>(c.pt.x)) << 32) ^
                static_cast<unsigned>(c.pt.y) ^
                (static_cast<unsigned long long>(static_cast<unsigned>(c.nSegment)) << 17);
            return std::hash<unsigned long long>()(v);
        }
    };
    std::unordered_set<SCutPoint, SCutPointHash> m_cutPoints;
};
