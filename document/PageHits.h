// CPageHits finds what lies under a client pixel on the current page: the curve a click
// selects, the vertex or segment a drawing tool snaps to, and the piece under the mouse.
// Each answer is the one a test of every curve or piece in list order gives; the tests
// themselves are the curves' and pieces' own. A box of every loose curve, taken from its
// points, keeps them to the curves near the pixel, and a grid over the boxes finds those
// when the page holds many curves.
//
// The boxes describe the page as it was when they were made: whoever changes the page's
// curves calls Invalidate (the view does so with every repaint of the scene). Curves added,
// removed or reordered since are noticed anyway; curves moved in place are not.
#pragma once

#include <vector>

#include "geometry/BoxGrid.h"
#include "platform/Types.h"

class CCurve;
class CPiece;
class CTAVIDoc;

class CPageHits
{
public:
    // From this many loose curves on, a grid finds the curves near a pixel.
    static constexpr std::size_t kGridFrom = 512;

    explicit CPageHits(CTAVIDoc& doc);
    ~CPageHits();

    CPageHits(const CPageHits&) = delete;
    CPageHits& operator=(const CPageHits&) = delete;

    // The page's curves may have changed: the boxes are made again when next needed.
    void Invalidate();

    // The curve a click at the pixel selects: among SP1 to SP6 in that order, the first
    // curve of the page's list that CCurve::HitTest accepts; drill points never. Null when
    // none.
    CCurve* PickCurve(int x, int y);
    // The first vertex, in the order of the loose curves and then of their points, whose
    // screen point lies closer than 12 pixels; its unit point in pt.
    BOOL HitVertex(int x, int y, CPoint& pt);
    // The first segment, in the order of the loose curves and then of their segments, that
    // CCurve::HitTest accepts as a two-point curve. pOut, when given, becomes that curve
    // with its screen copy.
    BOOL HitSegment(int x, int y, CCurve* pOut);
    // The first piece of the page whose CPiece::HitTest accepts the pixel, or null.
    CPiece* HitPiece(int x, int y);

    // The curves' box of units that a test with this reach (pixels) around the pixel can
    // touch; everything when the view has no usable scale.
    static SGridBox ReachOf(int x, int y, int nReachPixels);

private:
    // Brings the boxes in line with the page's list; false when the page has no curves.
    void Refresh();
    // Replaces m_anNear with the indices of the curves whose box meets q, ascending.
    void Near(const SGridBox& q);

    CTAVIDoc& m_doc;
    bool m_bValid = false;
    int m_nPage = -1;
    // Lists the boxes by the cells of a uniform grid over the page, each cell's in list
    // order; boxes spanning many cells are listed apart and looked at by every query.
    void BuildGrid();

    std::vector<const CCurve*> m_aCurves;
    std::vector<SGridBox> m_aBoxes;
    bool m_bGrid = false;
    long long m_nCell = 1;
    long long m_nGridX = 0;
    long long m_nGridY = 0;
    long long m_nColumns = 0;
    long long m_nRows = 0;
    std::vector<int> m_anCellStart; // the boxes of cell k: m_anCellItems[start[k] .. start[k+1])
    std::vector<int> m_anCellItems;
    std::vector<int> m_anLarge;
    std::vector<int> m_anNear;
};
