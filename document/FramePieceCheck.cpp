/*
 * Checks trial frames against the piece they would leave, reusing work across trials: the boxes of
 * loose curves and other pieces are computed once at construction, and each curve is prepared the
 * first time it joins a piece, then cached by pointer. SetFrame must come before FrameConflicts or
 * BoxesConflict, because both read the frame region, edge contour and piece list it builds.
 * FrameConflicts gathers every conflict point, while BoxesConflict stops at the first box that
 * fails.
 */
#include "document/FramePieceCheck.h"

#include <optional>

namespace
{
SGridBox BoxOfCurve(const CCurve* pCurve)
{
    // An empty curve gets the inverted box {1, 1, 0, 0}, the same one SPrepared starts with,
    // standing for no extent.
    return pCurve->Pts().empty() ? SGridBox{1, 1, 0, 0} : BoxOfPoints(pCurve->Pts());
}
} // namespace

CFramePieceCheck::CFramePieceCheck(const SFrameSurroundings& around) : m_around(around)
{
    for (const CCurve* pCurve : around.loose)
        m_looseBoxes.push_back(BoxOfCurve(pCurve));
    // A piece is boxed by its first curve alone, so the whole piece is taken in when that curve's
    // box may lie within the frame's.
    for (const CPiece* pPiece : around.pieces)
        m_pieceBoxes.push_back(pPiece->m_arrCurves.empty() ? SGridBox{1, 1, 0, 0}
                                                           : BoxOfCurve(pPiece->GetFirstCurve()));
}

void CFramePieceCheck::SetFrame(const CCurve& frame)
{
    m_framePts = frame.Pts();
    m_pRegion = std::make_unique<CContourRegion>(m_framePts);
    m_pEdge = std::make_unique<CToleranceContour>(m_framePts, kContourTolerance);
    // Only the piece list is rebuilt; m_prepared survives between frames, so a curve shared by
    // several trials is prepared once.
    m_piece.clear();
    for (const CCurve* pCurve : m_around.own)
        m_piece.push_back(&Prepared(pCurve));
    const SGridBox& frameBox = m_pRegion->Box();
    for (std::size_t i = 0; i < m_around.loose.size(); ++i)
    {
        if (BoxMayLieIn(m_looseBoxes[i], frameBox))
            m_piece.push_back(&Prepared(m_around.loose[i]));
    }
    for (std::size_t i = 0; i < m_around.pieces.size(); ++i)
    {
        if (!BoxMayLieIn(m_pieceBoxes[i], frameBox))
            continue;
        for (const auto& pCurve : m_around.pieces[i]->m_arrCurves)
            m_piece.push_back(&Prepared(pCurve.get()));
    }
}

std::vector<DPoint> CFramePieceCheck::FrameConflicts() const
{
    std::vector<DPoint> at;
    const CIntrusionPath path(m_framePts, kContourTolerance);
    for (const SPrepared* pCurve : m_piece)
    {
        // The callback returns true for each point, so the walk goes on and every intrusion is
        // collected.
        pCurve->check.ForEachIntrusion(path,
                                       [&](const DPoint& x)
                                       {
                                           at.push_back(x);
                                           return true;
                                       });
    }
    for (const CCurve* pCurve : m_around.own)
    {
        const CPointArray& pts = pCurve->Pts();
        if (pts.empty() || HeldAwayFromPath(path, pts) || m_pRegion->Holds(pts))
            continue;
        const std::optional<DPoint> x = m_pEdge->FirstPointOutside(pts);
        // When no point lies outside the edge contour, the curve's first vertex marks the
        // conflict.
        at.push_back(x ? *x : DPoint{static_cast<double>(pts[0].x), double(pts[0].y)});
    }
    return at;
}

bool CFramePieceCheck::BoxesConflict(const CCurveList& boxes) const
{
    for (const auto& pBox : boxes)
    {
        const CPointArray& pts = pBox->Pts();
        if (!m_pRegion->Holds(pts))
            return true;
        const SGridBox box = BoxOfPoints(pts);
        const CIntrusionPath path(pts, kContourTolerance);
        for (const SPrepared* pCurve : m_piece)
        {
            if (pCurve->check.Intrudes(path))
                return true;
            // Intrudes tests the box's path; the vertex test catches a piece curve lying wholly
            // inside the box, and runs only when their boxes overlap.
            if (pCurve->box.Overlaps(box) &&
                CIntrusionCheck::HasVertexInside(pts, pCurve->pts, kContourTolerance))
                return true;
        }
    }
    return false;
}

bool CFramePieceCheck::HeldAwayFromPath(const CIntrusionPath& path, const CPointArray& pts) const
{
    // The callback stops at the first path segment near the curve, so bAway holds only when none
    // comes within the tolerance.
    const bool bAway = path.Tree().ForEachNear(ChainBoxOfPoints(pts), kContourTolerance,
                                               [](std::size_t) { return false; });
    return bAway && m_pRegion->Holds({pts.front()});
}

const CFramePieceCheck::SPrepared& CFramePieceCheck::Prepared(const CCurve* pCurve)
{
    auto [it, bNew] = m_prepared.try_emplace(pCurve);
    if (bNew)
    {
        CCurve grouped;
        // The copy is closed, not the caller's curve.
        grouped.CopyShape(pCurve);
        grouped.AutoClose();
        SPrepared& p = it->second;
        p.pts = grouped.Pts();
        if (!p.pts.empty())
            p.box = BoxOfPoints(p.pts);
        p.check.AddCurve(p.pts, grouped.m_bClosed != FALSE);
    }
    return it->second;
}
