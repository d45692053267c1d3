// CCrossingIndex lists, for a query segment, the segments of a fixed list of curves that may
// cross it, in list order (curve position, then segment order), so that a crossing search
// tests neighbours only and still meets the crossings in the order a full scan would.
#pragma once

#include <vector>

#include "document/TAVIDoc.h"

class CCrossingIndex
{
public:
    // One segment of the indexed curves: vertex nSegment to nSegment + 1 of curve nCurve.
    struct SSegment
    {
        int x1, y1, x2, y2;
        int nCurve;
    };

    // The curves must keep their points while the index is used.
    explicit CCrossingIndex(const CCurveList& curves);

    // Replaces out with the ids of every segment, apart from those of curve nSkip, that may
    // properly cross (x1, y1)-(x2, y2), ascending (which is list order). Every segment that
    // does cross it is listed; some listed ones may not.
    void Query(double x1, double y1, double x2, double y2, int nSkip, std::vector<int>& out) const;

    const SSegment& Segment(int nId) const { return m_aSegments[static_cast<std::size_t>(nId)]; }
    int GetCount() const { return static_cast<int>(m_aSegments.size()); }

private:
    // Keys of the cells that the segment, widened by a margin, passes through.
    void CellsOf(double x1, double y1, double x2, double y2, std::vector<long long>& keys) const;
    long long CellOf(double v) const;

    std::vector<SSegment> m_aSegments;
    std::vector<int> m_anFirstOfCurve; // id of each curve's first segment, and the count last
    double m_dCell = 1.0;
    // Distinct cell keys ascending; the segments of cell k are m_anCellIds[m_anCellStart[k]
    // .. m_anCellStart[k + 1]).
    std::vector<long long> m_anCellKeys;
    std::vector<int> m_anCellStart;
    std::vector<int> m_anCellIds;
    // Marks the segments already listed by the query running now.
    mutable std::vector<unsigned> m_anSeen;
    mutable unsigned m_nQuery = 0;
    mutable std::vector<long long> m_anKeys;
};
