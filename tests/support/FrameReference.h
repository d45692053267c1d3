// An independent reference for whether a frame keeps out of its piece, by dense samples and
// brute force: the frame built as the builders build it around copies of the curves, its
// piece gathered by plain loops, every path sampled every half unit.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/TAVIDoc.h"
#include "geometry/FramePath.h"
#include "geometry/GeomUtil.h"

namespace frame_reference
{
struct SCurve
{
    CPointArray pts;
    bool bClosed = false;
};

// The curves a frame command runs around and what else is on the page.
struct SPage
{
    std::vector<SCurve> own;
    std::vector<SCurve> loose;
    std::vector<std::vector<SCurve>> pieces;
};

// A curve as the piece will hold it: the grouping closes a curve whose ends nearly meet.
inline SCurve Grouped(const CCurve& curve)
{
    CCurve copy;
    copy.Copy(&curve);
    copy.AutoClose();
    return {copy.Pts(), copy.m_bClosed != FALSE};
}

// The frame and boxes the builders give around copies of the curves; empty when refused.
struct SFrame
{
    CPointArray frame;
    std::vector<CPointArray> boxes;
};

template <class Build> SFrame BuildAround(const std::vector<const CCurve*>& curves, Build build)
{
    CFramePath::CQuiet quiet;
    CPiece piece;
    for (const CCurve* pCurve : curves)
    {
        auto pCopy = std::make_unique<CCurve>();
        pCopy->Copy(pCurve);
        piece.m_arrCurves.push_back(std::move(pCopy));
    }
    piece.RecalcBoundingBox();
    SFrame out;
    if (build(piece) != 0)
        return out;
    out.frame = piece.m_arrCurves.front()->Pts();
    for (std::size_t i = 1 + curves.size(); i < piece.m_arrCurves.size(); ++i)
        out.boxes.push_back(piece.m_arrCurves[i]->Pts());
    return out;
}

inline double DistanceToSegment(double x, double y, const CPoint& a, const CPoint& b)
{
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double apx = x - a.x, apy = y - a.y;
    const double len2 = abx * abx + aby * aby;
    const double t = len2 > 0 ? std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(apx - t * abx, apy - t * aby);
}

// A closed polyline with its edges listed by horizontal band, so that a point's winding
// number and its nearest edges are found among a few edges.
class CRegion
{
public:
    explicit CRegion(const CPointArray& pts) : m_pts(pts)
    {
        for (std::size_t i = 0; i < m_pts.size(); ++i)
        {
            const CPoint& u = m_pts[i];
            const CPoint& v = m_pts[(i + 1) % m_pts.size()];
            for (long long b = Band(std::min(u.y, v.y)); b <= Band(std::max(u.y, v.y)); ++b)
                m_bands[b].push_back(i);
        }
    }

    // Whether (x, y) lies farther than d inside (bInside) or outside the polyline.
    bool Beyond(double x, double y, double d, bool bInside) const
    {
        int nWinding = 0;
        if (auto it = m_bands.find(Band(std::floor(y))); it != m_bands.end())
        {
            for (std::size_t i : it->second)
            {
                const CPoint& u = m_pts[i];
                const CPoint& v = m_pts[(i + 1) % m_pts.size()];
                const double side =
                    (double(v.x) - u.x) * (y - u.y) - (x - u.x) * (double(v.y) - u.y);
                if (u.y <= y && v.y > y && side > 0)
                    ++nWinding;
                else if (u.y > y && v.y <= y && side < 0)
                    --nWinding;
            }
        }
        if ((nWinding != 0) != bInside)
            return false;
        for (long long b = Band(std::floor(y - d)); b <= Band(std::ceil(y + d)); ++b)
        {
            auto it = m_bands.find(b);
            if (it == m_bands.end())
                continue;
            for (std::size_t i : it->second)
            {
                if (DistanceToSegment(x, y, m_pts[i], m_pts[(i + 1) % m_pts.size()]) <= d)
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr long long kBand = 32;
    static long long Band(double y) { return static_cast<long long>(std::floor(y / kBand)); }

    CPointArray m_pts;
    std::unordered_map<long long, std::vector<std::size_t>> m_bands;
};

struct SBox
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

inline SBox BoxOf(const CPointArray& pts)
{
    SBox b;
    for (const CPoint& p : pts)
    {
        b.x0 = std::min(b.x0, double(p.x));
        b.y0 = std::min(b.y0, double(p.y));
        b.x1 = std::max(b.x1, double(p.x));
        b.y1 = std::max(b.y1, double(p.y));
    }
    return b;
}

// Calls f(x, y) for points every half unit along the polyline.
template <class F> void ForEachSample(const CPointArray& pts, F f)
{
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const double dx = double(pts[i + 1].x) - pts[i].x, dy = double(pts[i + 1].y) - pts[i].y;
        const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) * 2)));
        for (int k = 0; k <= n; ++k)
            f(pts[i].x + dx * k / n, pts[i].y + dy * k / n);
    }
    if (pts.size() == 1)
        f(pts[0].x, pts[0].y);
}

// The first way the frame does not keep out of its piece by more than dDepth units, or
// empty: a path sample deeper than dDepth inside a closed curve of the piece, a proper
// crossing with an open one (not by a segment with a vertex within 4 units of the path), a
// sample of a curve built around or of a box farther than dDepth outside the frame, a vertex
// of a curve of the piece deeper than dDepth inside a box. The piece: the curves built around
// and every loose curve and other piece within the frame's box (4 units allowed).
inline std::string FirstIntrusion(const SFrame& f, const SPage& page, double dDepth)
{
    const SBox fb = BoxOf(f.frame);
    auto within = [&](const SCurve& c)
    {
        if (c.pts.empty())
            return false;
        const SBox b = BoxOf(c.pts);
        return b.x0 >= fb.x0 - 4 && b.x1 <= fb.x1 + 4 && b.y0 >= fb.y0 - 4 && b.y1 <= fb.y1 + 4;
    };
    std::vector<const SCurve*> piece;
    for (const SCurve& c : page.own)
        piece.push_back(&c);
    for (const SCurve& c : page.loose)
        if (within(c))
            piece.push_back(&c);
    for (const auto& p : page.pieces)
        if (!p.empty() && within(p.front()))
            for (const SCurve& c : p)
                piece.push_back(&c);

    std::vector<const CPointArray*> paths{&f.frame};
    for (const CPointArray& b : f.boxes)
        paths.push_back(&b);
    for (std::size_t k = 0; k < paths.size(); ++k)
    {
        const std::string what = k == 0 ? "the frame" : "a box";
        for (const SCurve* c : piece)
        {
            if (c->pts.size() < 2)
                continue;
            if (c->bClosed)
            {
                const SBox b = BoxOf(c->pts);
                const CRegion region(c->pts);
                bool bIn = false;
                ForEachSample(*paths[k],
                              [&](double x, double y)
                              {
                                  if (!bIn && x > b.x0 && x < b.x1 && y > b.y0 && y < b.y1 &&
                                      region.Beyond(x, y, dDepth, true))
                                      bIn = true;
                              });
                if (bIn)
                    return what + " comes into a closed curve";
                continue;
            }
            const CPointArray& a = *paths[k];
            for (std::size_t i = 0; i + 1 < a.size(); ++i)
                for (std::size_t j = 0; j + 1 < c->pts.size(); ++j)
                {
                    const CPoint &a0 = a[i], &a1 = a[i + 1], &b0 = c->pts[j], &b1 = c->pts[j + 1];
                    if (TurnSign(a0, a1, b0) * TurnSign(a0, a1, b1) < 0 &&
                        TurnSign(b0, b1, a0) * TurnSign(b0, b1, a1) < 0 &&
                        DistanceToSegment(b0.x, b0.y, a0, a1) > 4 &&
                        DistanceToSegment(b1.x, b1.y, a0, a1) > 4)
                        return what + " crosses an open curve";
                }
        }
    }
    const CRegion frame(f.frame);
    auto outside = [&](const CPointArray& pts)
    {
        bool bOut = false;
        ForEachSample(pts,
                      [&](double x, double y)
                      {
                          if (!bOut && frame.Beyond(x, y, dDepth, false))
                              bOut = true;
                      });
        return bOut;
    };
    for (const SCurve& c : page.own)
        if (outside(c.pts))
            return "a curve built around lies outside the frame";
    for (const CPointArray& b : f.boxes)
    {
        if (outside(b))
            return "a box lies outside the frame";
        const SBox bb = BoxOf(b);
        const CRegion box(b);
        for (const SCurve* c : piece)
            for (const CPoint& p : c->pts)
                if (p.x > bb.x0 && p.x < bb.x1 && p.y > bb.y0 && p.y < bb.y1 &&
                    box.Beyond(p.x, p.y, dDepth, true))
                    return "a box holds a curve";
    }
    return {};
}
} // namespace frame_reference
