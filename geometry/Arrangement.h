// CArrangement splits closed chains of integer points at every point where they meet, exactly,
// and walks the faces of the resulting plane graph: the outer face, or every bounded face. The
// offset code takes the boundary of the region a cutter must not enter from it, so that loops
// and reversals of an offset never reach the path.
#pragma once

#include <cstdint>
#include <vector>

// A point of the arrangement's integer grid. Coordinates lie in [0, 2^30), so that every
// orientation test fits 64 bits and every comparison of two crossing parameters 128 bits.
struct SGridPt
{
    int x = 0;
    int y = 0;
    bool operator==(const SGridPt&) const = default;
};

class CArrangement
{
public:
    static constexpr int kMaxCoord = 1 << 30;

    // One face boundary: the vertices in order with the face on the left (counter-clockwise
    // for a bounded face, clockwise around everything for the outer face).
    struct SFace
    {
        std::vector<int> anVertex;
        double dArea = 0.0; // signed, grid units squared
        // Every edge is walked the way its chain runs.
        bool bAllForward = true;
    };

    // Adds a closed chain: segment k joins pts[k] and pts[k + 1], the last one pts[0].
    // Consecutive equal points are dropped. Returns the index of the chain's first point in
    // the arrangement's point numbering (every kept point gets the next number).
    int AddChain(const std::vector<SGridPt>& pts);

    // Finds every meeting point and builds the graph; call once, after the chains.
    void Build();

    // The boundary of the unbounded face; empty when there are no segments.
    SFace OuterFace() const;
    // Every bounded face (positive area), largest first.
    std::vector<SFace> BoundedFaces() const;

    // Vertex coordinates in grid units (exact for chain points, a close double for crossings).
    double VertexX(int v) const;
    double VertexY(int v) const;
    // The chain point a vertex was made from, or -1 for a crossing of two segments. When
    // several chain points coincide, the one added first.
    int ChainPointOf(int v) const { return v < m_nPoints ? v : -1; }
    int GetPointCount() const { return static_cast<int>(m_pts.size()); }
    const SGridPt& GetPoint(int k) const { return m_pts[static_cast<std::size_t>(k)]; }

private:
    struct SEvent
    {
        std::int64_t nNum; // parameter along the segment: nNum / nDen in [0, 1]
        std::int64_t nDen;
        int nSeg;
        int nVertex;
    };
    struct SCrossing
    {
        int nSeg;
        std::int64_t nNum;
        std::int64_t nDen;
    };

    int Next(int k) const { return m_anNext[static_cast<std::size_t>(k)]; }
    void AddEvent(int nSeg, std::int64_t nNum, std::int64_t nDen, int nVertex);
    void Intersect(int i, int j);
    int Find(int v) const;
    void Unite(int a, int b);
    int NextHalfEdge(int h) const;
    SFace WalkFace(int h, std::vector<char>* pVisited) const;

    std::vector<SGridPt> m_pts;   // chain points; segment k runs from point k to Next(k)
    std::vector<int> m_anNext;    // the following point of the same chain
    int m_nPoints = 0;
    std::vector<SEvent> m_events;
    std::vector<SCrossing> m_crossings; // vertex m_nPoints + k
    std::vector<char> m_abOverlap;      // per segment: it runs along another one somewhere
    mutable std::vector<int> m_anParent;

    // The graph: edge e joins m_anFrom[e] and m_anTo[e] along segment m_anSeg[e]; half-edge
    // 2e leaves m_anFrom[e], 2e + 1 leaves m_anTo[e]. Around each vertex the half-edges are
    // sorted counter-clockwise: m_anOut[m_anFirst[v] .. m_anFirst[v + 1]).
    std::vector<int> m_anFrom, m_anTo, m_anSeg;
    std::vector<int> m_anFirst, m_anOut, m_anPos;
    int m_nVertices = 0;
};
