// CBoxGrid finds, among a fixed set of axis-aligned boxes, those that overlap a query box,
// so that pairwise tests between curves, pieces or edges run on neighbours only.
#pragma once

#include <vector>

#include "platform/Types.h"

// A closed box: both minimum and maximum belong to it. 64-bit, so that int coordinates
// widened by a margin never overflow.
struct SGridBox
{
    long long nMinX = 0;
    long long nMinY = 0;
    long long nMaxX = 0;
    long long nMaxY = 0;

    // A box with a minimum above its maximum is empty and overlaps nothing.
    bool IsEmpty() const { return nMinX > nMaxX || nMinY > nMaxY; }
    bool Overlaps(const SGridBox& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && nMinX <= o.nMaxX && o.nMinX <= nMaxX &&
               nMinY <= o.nMaxY && o.nMinY <= nMaxY;
    }
    SGridBox Inflated(long long r) const { return {nMinX - r, nMinY - r, nMaxX + r, nMaxY + r}; }
};

// The box of a non-empty point list.
SGridBox BoxOfPoints(const std::vector<CPoint>& pts);

// A grid cell about as large as the typical box, so that most boxes sit in one to four
// cells: the median of the boxes' longer sides. 0 when no box is non-empty.
long long TypicalCellSize(const std::vector<SGridBox>& boxes);

// v / d rounded down, for d > 0: the cell of coordinate v.
inline long long FloorDiv(long long v, long long d)
{
    const long long q = v / d;
    return (v % d < 0) ? q - 1 : q;
}

class CBoxGrid
{
public:
    explicit CBoxGrid(std::vector<SGridBox> boxes);

    // Replaces out with the indices of every box that overlaps q, ascending.
    void Query(const SGridBox& q, std::vector<int>& out) const;

    int GetCount() const { return static_cast<int>(m_boxes.size()); }
    const SGridBox& GetBox(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }

private:
    struct SEntry
    {
        long long nCellX;
        long long nCellY;
        int nIndex;
    };

    long long CellOf(long long v) const;

    std::vector<SGridBox> m_boxes;
    long long m_nCell = 1;
    // (cell, box) pairs sorted by cell, then by box.
    std::vector<SEntry> m_entries;
    // Boxes that span too many cells to be listed in each; every query looks at them.
    std::vector<int> m_anLarge;
};
