// The view's commands on the selected pieces of the current page: copies, mirror images,
// rotation and deleting them all.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"

namespace
{
// A copy keeps this clear of its source (10 mm).
constexpr int kCopyGap = 400;
// Pi as the rotation commands write it.
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;

int ClampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// A new piece copied from pSrc, moved right by dx, its box recomputed.
std::unique_ptr<CPiece> ShiftedCopy(const CPiece& src, int dx)
{
    auto pCopy = std::make_unique<CPiece>();
    pCopy->CopyFrom(&src);
    pCopy->Offset(dx, 0);
    pCopy->RecalcBoundingBox();
    return pCopy;
}

// The selected pieces with curves, as the page holds them when the command starts: copies
// appended meanwhile are not copied again.
std::vector<CPiece*> SelectedPieces(CPieceList& pieces)
{
    std::vector<CPiece*> selected;
    for (const auto& pPiece : pieces)
    {
        if (pPiece->m_nState == PIECE_SELECTED && !pPiece->m_arrCurves.empty())
            selected.push_back(pPiece.get());
    }
    return selected;
}
} // namespace

void CTAVIDoc::CopySelectedPieces()
{
    CPieceList& pieces = PagePieces();
    for (CPiece* pSource : SelectedPieces(pieces))
    {
        pSource->RecalcBoundingBox();
        // Its own width plus the gap: the copy starts 10 mm right of the source's right edge.
        const int dx =
            ClampToInt(static_cast<long long>(pSource->m_nMaxX) - pSource->m_nMinX + kCopyGap);
        auto pCopy = ShiftedCopy(*pSource, dx);
        pSource->m_nState = PIECE_NORMAL;
        pCopy->m_nState = PIECE_SELECTED;
        pSource->UpdateScreenPts();
        pCopy->UpdateScreenPts();
        pieces.push_back(std::move(pCopy));
    }
}

void CTAVIDoc::MirrorSelectedPieces()
{
    for (CPiece* pPiece : SelectedPieces(PagePieces()))
    {
        // The mirror line is the right edge of the piece as it lies now.
        pPiece->RecalcBoundingBox();
        pPiece->Mirror();
        pPiece->RecalcBoundingBox();
        pPiece->UpdateScreenPts();
    }
}

void CTAVIDoc::MirrorCopySelectedPieces()
{
    CPieceList& pieces = PagePieces();
    for (CPiece* pSource : SelectedPieces(pieces))
    {
        pSource->RecalcBoundingBox();
        // Moved by the gap and flipped about its own right edge: the image starts 10 mm right
        // of the source.
        auto pCopy = ShiftedCopy(*pSource, kCopyGap);
        pSource->m_nState = PIECE_NORMAL;
        pSource->UpdateScreenPts();
        pCopy->m_nState = PIECE_SELECTED;
        CPiece& copy = *pCopy;
        pieces.push_back(std::move(pCopy));
        copy.Mirror();
        copy.RecalcBoundingBox();
        copy.UpdateScreenPts();
    }
}

BOOL CTAVIDoc::RotateSelectedPiece(double dDegrees, BOOL bClockwise)
{
    // A typed angle that is no number would turn every point into the int limits.
    if (!std::isfinite(dDegrees))
        return FALSE;
    const CPieceList& pieces = PagePieces();
    const auto it = std::find_if(pieces.begin(), pieces.end(),
                                 [](const auto& p) { return p->m_nState == PIECE_SELECTED; });
    if (it == pieces.end() || (*it)->m_arrCurves.empty())
        return FALSE;
    // The first selected piece turns; the others are deselected.
    CPiece* pPiece = GetSelectedPiece();
    // 405 degrees turn as 45; negative angles turn the other way as typed.
    const double a = dDegrees >= 360.0 ? std::fmod(dDegrees, 360.0) : dDegrees;
    const double dRadians = bClockwise ? a * kPi / 180 : kTwoPi - a * kPi / 180;
    pPiece->RecalcBoundingBox();
    pPiece->Rotate(dRadians);
    pPiece->RecalcBoundingBox();
    pPiece->UpdateScreenPts();
    CheckPieceSpacing();
    return TRUE;
}

void CTAVIDoc::DeleteAllPieces()
{
    PagePieces().clear();
}
