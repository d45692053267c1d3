// CArrangement splits closed chains of integer points at every point where they meet, exactly,
// and walks the faces of the resulting plane graph: the outer face, or every bounded face. The
// offset code takes the boundary of the region a cutter must not enter from it, so that loops
// and reversals of an offset never reach the path.
//
// Offset chains meet themselves at few places, so only the vertices where segments meet get
// a list of their edges in angular order; a walk passes every other chain point by following
// the chain.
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
        double dArea = 0.0; // signed, grid units squared; bounded faces only
        // The chain segment each edge lies on: anSeg[m] joins anVertex[m] and the next one.
        std::vector<int> anSeg;
    };

    // Adds a closed chain: segment k joins point k and point k + 1, the last one the first.
    // Neighbouring points must differ (the last one from the first too); a chain of fewer
    // than two points adds nothing. Returns the arrangement's number of its first point.
    int AddChain(const std::vector<SGridPt>& pts);

    // Finds every meeting point and builds the graph; call once, after the chains. Pairs of
    // segments that come within nReach of each other without meeting are noted too.
    void Build(int nReach = 0);

    // The boundary of the unbounded face; empty when there are no segments.
    SFace OuterFace() const;
    // Every bounded face (positive area), largest first.
    std::vector<SFace> BoundedFaces() const;

    // Vertex coordinates in grid units (exact for chain points, a close double for crossings).
    double VertexX(int v) const
    {
        return v < GetPointCount() ? m_pts[static_cast<std::size_t>(v)].x : CrossingX(v);
    }
    double VertexY(int v) const
    {
        return v < GetPointCount() ? m_pts[static_cast<std::size_t>(v)].y : CrossingY(v);
    }
    // The chain point a vertex was made from, or -1 for a crossing of two segments. When
    // several chain points coincide, the one added first.
    int ChainPointOf(int v) const { return v < GetPointCount() ? v : -1; }
    int GetPointCount() const { return static_cast<int>(m_pts.size()); }
    int GetVertexCount() const { return GetPointCount() + static_cast<int>(m_crossings.size()); }
    int NextPoint(int k) const { return Next(k); }
    int PrevPoint(int k) const { return Prev(k); }

    // The chain segments through vertex v (segment k runs from point k to NextPoint(k)).
    template <class F> void ForEachSegmentAt(int v, F&& f) const
    {
        const int first = m_anListFirst[static_cast<std::size_t>(v)];
        if (first < 0)
        {
            f(v);
            f(Prev(v));
            return;
        }
        for (int k = m_anAtFirst[static_cast<std::size_t>(v)];
             k < m_anAtFirst[static_cast<std::size_t>(v) + 1]; ++k)
            f(m_anAt[static_cast<std::size_t>(k)]);
    }
    // Segments within reach of segment s that it does not meet at a shared point of the
    // chain: those it crosses or touches elsewhere, and those that pass near it.
    template <class F> void ForEachPartner(int s, F&& f) const
    {
        for (int k = m_anPartnerFirst[static_cast<std::size_t>(s)];
             k < m_anPartnerFirst[static_cast<std::size_t>(s) + 1]; ++k)
            f(m_anPartner[static_cast<std::size_t>(k)]);
    }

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
    int Prev(int k) const { return m_anPrev[static_cast<std::size_t>(k)]; }
    void AddEvent(int nSeg, std::int64_t nNum, std::int64_t nDen, int nVertex);
    void Intersect(int i, int j);
    bool Nearer(int i, int j, double dReachSq) const;
    int Find(int v) const;
    void Unite(int a, int b);

    // Half-edge h runs along piece h / 2 of a segment, forward for even h. Piece p of
    // segment s is p - m_anPieceBase[s]; it joins stops p - base and p - base + 1 of s.
    int PieceCount(int s) const
    {
        return m_anPieceBase[static_cast<std::size_t>(s) + 1] -
               m_anPieceBase[static_cast<std::size_t>(s)];
    }
    int StopVertex(int s, int nStop) const;
    int Origin(int h) const;
    int Head(int h) const { return Origin(h ^ 1); }
    void Direction(int h, std::int64_t& dx, std::int64_t& dy) const;
    // The half-edge after h around the face on its left; nHead receives where h ends.
    int NextHalfEdge(int h, int& nHead) const;
    SFace WalkFace(int h, std::vector<char>* pVisited, bool bArea) const;
    double CrossingX(int v) const;
    double CrossingY(int v) const;

    std::vector<SGridPt> m_pts;
    std::vector<int> m_anNext, m_anPrev;
    std::vector<SEvent> m_events;
    std::vector<SCrossing> m_crossings; // vertex GetPointCount() + k
    std::vector<char> m_abOverlap;      // per segment: it runs along another one somewhere
    mutable std::vector<int> m_anParent;

    // Stops of segment s inside it: m_anStopVertex[m_anStopFirst[s] .. m_anStopFirst[s+1]),
    // in order along it; its pieces run between its start, these stops and its end.
    std::vector<int> m_anStopFirst, m_anStopVertex;
    std::vector<int> m_anPieceBase;
    std::vector<int> m_anSegOfPiece;
    std::vector<char> m_abPieceDead; // a second copy of a piece two segments share
    // Vertices where segments meet: their half-edges counter-clockwise.
    std::vector<int> m_anListFirst; // per vertex, -1 for a plain chain point
    std::vector<int> m_anListEnd;
    std::vector<int> m_anList;
    std::vector<int> m_anPosInList; // per half-edge listed
    // Segments through the vertices that have a list, and partners of every segment.
    std::vector<int> m_anAtFirst, m_anAt;
    std::vector<int> m_anPartnerFirst, m_anPartner;
};
