/*
 * Brings rings into one written form and groups copies into classes. RingCycle drops the closing
 * repeat and runs of equal points, then starts at the least rotation, in one direction or the
 * lesser of both. NumberRingClasses hashes only the tags and writes out cycles just for rings
 * whose hash is shared, so each class is led by its lowest-indexed item; FirstMembers reads those
 * leaders back from the numbering.
 */
#include "geometry/RingCycle.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "geometry/GeomUtil.h"

namespace
{
bool Less(const CPoint& a, const CPoint& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Where the least rotation of s starts (the two-pointer minimal rotation, linear time).
std::size_t LeastRotation(const std::vector<CPoint>& s)
{
    const std::size_t n = s.size();
    // i and j are candidate starts and k is how far they agree; where they differ, the greater
    // candidate and the k starts after it cannot be least, so it jumps past them. Example:
    // (2,0),(1,0),(3,0) moves i to 1 and j to 2, then j to 3, giving 1; all-equal points run k to
    // n and give 0.
    std::size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n)
    {
        const CPoint& a = s[(i + k) % n];
        const CPoint& b = s[(j + k) % n];
        if (a == b)
        {
            ++k;
            continue;
        }
        if (Less(b, a))
            i += k + 1;
        else
            j += k + 1;
        if (i == j)
            ++j;
        k = 0;
    }
    return std::min(i, j);
}

std::vector<CPoint> Rotated(const std::vector<CPoint>& s)
{
    std::vector<CPoint> r(s.size());
    std::rotate_copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(LeastRotation(s)), s.end(),
                     r.begin());
    return r;
}

bool IsRing(const std::vector<CPoint>* pPts)
{
    return pPts && pPts->size() >= 2 && pPts->front() == pPts->back();
}

std::uint64_t HashOf(const SRingItem& item)
{
    std::uint64_t h = 0;
    for (const CPoint& t : item.tag)
        h = MixBits(h ^ PointBits(t));
    return h;
}
} // namespace

std::vector<CPoint> RingCycle(const std::vector<CPoint>& pts, bool bEitherWay)
{
    if (!IsRing(&pts))
        return {};
    std::vector<CPoint> cycle(pts.begin(), pts.end() - 1);
    cycle.erase(std::unique(cycle.begin(), cycle.end()), cycle.end());
    // This drops repeats that wrap onto the front, so A,B,A,A becomes A,B,A and then A,B; one
    // point is always kept.
    while (cycle.size() > 1 && cycle.back() == cycle.front())
        cycle.pop_back();
    std::vector<CPoint> forward = Rotated(cycle);
    if (!bEitherWay)
        return forward;
    std::reverse(cycle.begin(), cycle.end());
    std::vector<CPoint> backward = Rotated(cycle);
    // Ties keep the forward cycle.
    return std::lexicographical_compare(backward.begin(), backward.end(), forward.begin(),
                                        forward.end(), Less)
               ? backward
               : forward;
}

std::vector<int> NumberRingClasses(const std::vector<SRingItem>& items, bool bEitherWay)
{
    const std::size_t n = items.size();
    // Each item's first member. Rings are sorted by a hash of their tags; only where one is
    // shared are their cycles written out and compared.
    std::vector<std::size_t> anLeader(n);
    std::vector<std::pair<std::uint64_t, std::size_t>> hashed;
    for (std::size_t i = 0; i < n; ++i)
    {
        anLeader[i] = i;
        if (IsRing(items[i].pPts))
            hashed.push_back({HashOf(items[i]), i});
    }
    // Equal hashes then sort by index, so each run lists its items in item order.
    std::sort(hashed.begin(), hashed.end());
    // Within a run of one hash, in item order: the first item with a tag and cycle leads.
    auto keyLess = [](const std::vector<CPoint>& a, const std::vector<CPoint>& b)
    { return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), Less); };
    std::map<std::vector<CPoint>, std::size_t, decltype(keyLess)> leaders(keyLess);
    for (std::size_t b = 0, e = 0; b < hashed.size(); b = e)
    {
        while (e < hashed.size() && hashed[e].first == hashed[b].first)
            ++e;
        // Equal tags hash alike, so a ring alone with its hash has no copy and stays its own
        // leader.
        if (e - b < 2)
            continue;
        leaders.clear();
        for (std::size_t k = b; k < e; ++k)
        {
            const std::size_t i = hashed[k].second;
            std::vector<CPoint> key(items[i].tag.begin(), items[i].tag.end());
            const std::vector<CPoint> cycle = RingCycle(*items[i].pPts, bEitherWay);
            key.insert(key.end(), cycle.begin(), cycle.end());
            // try_emplace keeps the first index stored for a key, the run's lowest, as leader of
            // later equals.
            anLeader[i] = leaders.try_emplace(std::move(key), i).first->second;
        }
    }
    std::vector<int> anClass(n);
    int nNext = 0;
    for (std::size_t i = 0; i < n; ++i)
        anClass[i] = anLeader[i] == i ? nNext++ : anClass[anLeader[i]];
    return anClass;
}

std::vector<std::size_t> FirstMembers(const std::vector<int>& anClass)
{
    std::vector<std::size_t> anFirst;
    for (std::size_t i = 0; i < anClass.size(); ++i)
    {
        // Classes count up from 0 in order of first members, so 0,1,0,2 gives 0,1,3.
        if (static_cast<std::size_t>(anClass[i]) == anFirst.size())
            anFirst.push_back(i);
    }
    return anFirst;
}
