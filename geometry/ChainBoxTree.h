// CChainBoxTree holds the boxes of runs of consecutive segments of a polyline in a balanced
// tree, so that pair queries within one polyline, or between two, visit only segments that lie
// near each other. Curves are drawn in order: segments close in the sequence are close in the
// plane, so the runs have small boxes and the queries stay linear for ordinary curves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A closed box of int coordinates; a box with nMinX > nMaxX is empty.
struct SChainBox
{
    int nMinX = 1;
    int nMinY = 1;
    int nMaxX = 0;
    int nMaxY = 0;

    // Whether the boxes, this one widened by nMargin on every side, share a point.
    bool Near(const SChainBox& o, long long nMargin) const
    {
        return static_cast<long long>(nMinX) - nMargin <= o.nMaxX &&
               static_cast<long long>(o.nMinX) <= nMaxX + nMargin &&
               static_cast<long long>(nMinY) - nMargin <= o.nMaxY &&
               static_cast<long long>(o.nMinY) <= nMaxY + nMargin;
    }
    void Add(const SChainBox& o)
    {
        nMinX = std::min(nMinX, o.nMinX);
        nMinY = std::min(nMinY, o.nMinY);
        nMaxX = std::max(nMaxX, o.nMaxX);
        nMaxY = std::max(nMaxY, o.nMaxY);
    }
};

// The box of the points (TPoint has int members x and y); empty for none. Add alone would
// keep the empty box's corner.
template <class TPoint> SChainBox ChainBoxOfPoints(const std::vector<TPoint>& pts)
{
    if (pts.empty())
        return {};
    SChainBox box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const TPoint& p : pts)
        box.Add({p.x, p.y, p.x, p.y});
    return box;
}

// TPoint has int members x and y.
template <class TPoint> class CChainBoxTree
{
public:
    // Segment i runs from pts[i] to pts[i + 1].
    CChainBoxTree(const TPoint* pts, std::size_t nPts)
    {
        m_nSegs = nPts >= 2 ? nPts - 1 : 0;
        m_nLeaves = (m_nSegs + kLeaf - 1) / kLeaf;
        if (m_nLeaves == 0)
            return;
        m_segBoxes.resize(m_nSegs);
        for (std::size_t i = 0; i < m_nSegs; ++i)
        {
            const TPoint& a = pts[i];
            const TPoint& b = pts[i + 1];
            m_segBoxes[i] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                             std::max(a.y, b.y)};
        }
        m_boxes.resize(2 * m_nLeaves - 1);
        Build(0, 0, m_nLeaves);
    }

    std::size_t GetSegmentCount() const { return m_nSegs; }

    const SChainBox& SegmentBox(std::size_t i) const { return m_segBoxes[i]; }

    // Calls f(i, j) for every pair of segments i < j of this polyline whose boxes, one widened
    // by nMargin, overlap; stops as soon as f returns false, and then returns false.
    template <class F> bool ForEachPair(long long nMargin, F&& f) const
    {
        if (m_nLeaves == 0)
            return true;
        return Self(0, 0, m_nLeaves, nMargin, f);
    }

    // Calls f(i, j) for every segment i of this polyline and j of the other one whose boxes,
    // one widened by nMargin, overlap; stops as soon as f returns false.
    template <class F>
    bool ForEachPairWith(const CChainBoxTree& other, long long nMargin, F&& f) const
    {
        if (m_nLeaves == 0 || other.m_nLeaves == 0)
            return true;
        return Cross(other, 0, 0, m_nLeaves, 0, 0, other.m_nLeaves, nMargin, f);
    }

    // Calls f(i) for every segment whose box, widened by nMargin, overlaps q.
    template <class F> bool ForEachNear(const SChainBox& q, long long nMargin, F&& f) const
    {
        if (m_nLeaves == 0)
            return true;
        return Near(0, 0, m_nLeaves, q, nMargin, f);
    }

private:
    static constexpr std::size_t kLeaf = 8;

    // Nodes are stored in pre-order: a node over leaves [lo, hi) has its left child next to
    // it and its right child after the 2 (mid - lo) - 1 nodes of the left subtree.
    SChainBox Build(std::size_t node, std::size_t lo, std::size_t hi)
    {
        SChainBox box;
        if (hi - lo == 1)
        {
            const std::size_t s0 = lo * kLeaf;
            const std::size_t s1 = std::min(s0 + kLeaf, m_nSegs);
            box = SegmentBox(s0);
            for (std::size_t s = s0 + 1; s < s1; ++s)
                box.Add(SegmentBox(s));
        }
        else
        {
            const std::size_t mid = lo + (hi - lo) / 2;
            box = Build(node + 1, lo, mid);
            box.Add(Build(node + 2 * (mid - lo), mid, hi));
        }
        m_boxes[node] = box;
        return box;
    }

    std::size_t LeafBegin(std::size_t leaf) const { return leaf * kLeaf; }
    std::size_t LeafEnd(std::size_t leaf) const { return std::min(leaf * kLeaf + kLeaf, m_nSegs); }

    template <class F>
    bool Self(std::size_t node, std::size_t lo, std::size_t hi, long long nMargin, F& f) const
    {
        if (hi - lo == 1)
        {
            const std::size_t e = LeafEnd(lo);
            for (std::size_t i = LeafBegin(lo); i < e; ++i)
            {
                const SChainBox bi = SegmentBox(i);
                for (std::size_t j = i + 1; j < e; ++j)
                {
                    if (bi.Near(SegmentBox(j), nMargin) && !f(i, j))
                        return false;
                }
            }
            return true;
        }
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::size_t left = node + 1;
        const std::size_t right = node + 2 * (mid - lo);
        return Self(left, lo, mid, nMargin, f) && Self(right, mid, hi, nMargin, f) &&
               Cross(*this, left, lo, mid, right, mid, hi, nMargin, f);
    }

    // Pairs between the subtree a of this tree and the subtree b of tree t; every segment of
    // a comes before every segment of b when t is this tree.
    template <class F>
    bool Cross(const CChainBoxTree& t, std::size_t a, std::size_t alo, std::size_t ahi,
               std::size_t b, std::size_t blo, std::size_t bhi, long long nMargin, F& f) const
    {
        if (!m_boxes[a].Near(t.m_boxes[b], nMargin))
            return true;
        const std::size_t na = ahi - alo;
        const std::size_t nb = bhi - blo;
        if (na == 1 && nb == 1)
        {
            const std::size_t ea = LeafEnd(alo);
            const std::size_t eb = t.LeafEnd(blo);
            for (std::size_t i = LeafBegin(alo); i < ea; ++i)
            {
                const SChainBox bi = SegmentBox(i);
                if (!bi.Near(t.m_boxes[b], nMargin))
                    continue;
                for (std::size_t j = t.LeafBegin(blo); j < eb; ++j)
                {
                    if (bi.Near(t.SegmentBox(j), nMargin) && !f(i, j))
                        return false;
                }
            }
            return true;
        }
        if (na >= nb)
        {
            const std::size_t mid = alo + na / 2;
            return Cross(t, a + 1, alo, mid, b, blo, bhi, nMargin, f) &&
                   Cross(t, a + 2 * (mid - alo), mid, ahi, b, blo, bhi, nMargin, f);
        }
        const std::size_t mid = blo + nb / 2;
        return Cross(t, a, alo, ahi, b + 1, blo, mid, nMargin, f) &&
               Cross(t, a, alo, ahi, b + 2 * (mid - blo), mid, bhi, nMargin, f);
    }

    template <class F>
    bool Near(std::size_t node, std::size_t lo, std::size_t hi, const SChainBox& q,
              long long nMargin, F& f) const
    {
        if (!q.Near(m_boxes[node], nMargin))
            return true;
        if (hi - lo == 1)
        {
            const std::size_t e = LeafEnd(lo);
            for (std::size_t i = LeafBegin(lo); i < e; ++i)
            {
                if (q.Near(SegmentBox(i), nMargin) && !f(i))
                    return false;
            }
            return true;
        }
        const std::size_t mid = lo + (hi - lo) / 2;
        return Near(node + 1, lo, mid, q, nMargin, f) &&
               Near(node + 2 * (mid - lo), mid, hi, q, nMargin, f);
    }

    std::size_t m_nSegs = 0;
    std::size_t m_nLeaves = 0;
    std::vector<SChainBox> m_segBoxes;
    std::vector<SChainBox> m_boxes;
};
