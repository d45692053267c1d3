// Shared helpers of the frame builder tests: a rectangular piece, the frame parameter blocks
// and the settings the builders read kept at known values, and a message recorder.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/FrameParams.h"
#include "geometry/Piece.h"
#include "platform/MessageBox.h"

// A piece holding one closed SP3 rectangle, with its box computed.
inline std::unique_ptr<CPiece> MakeRectPiece(int nMinX, int nMinY, int nMaxX, int nMaxY)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(MakeClosedCurve(
        {{nMinX, nMinY}, {nMaxX, nMinY}, {nMaxX, nMaxY}, {nMinX, nMaxY}, {nMinX, nMinY}}));
    pPiece->RecalcBoundingBox();
    return pPiece;
}

// Twice the signed area: positive for a counter-clockwise path.
inline double SignedArea2(const CPointArray& pts)
{
    double a = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        a += static_cast<double>(pts[i].x) * pts[i + 1].y -
             static_cast<double>(pts[i + 1].x) * pts[i].y;
    return a;
}

struct PieceBox
{
    int nMinX, nMaxX, nMinY, nMaxY;
    bool operator==(const PieceBox&) const = default;
};

inline PieceBox BoxOf(const CPiece& piece)
{
    return {piece.m_nMinX, piece.m_nMaxX, piece.m_nMinY, piece.m_nMaxY};
}

inline PieceBox BoxOf(const CCurve& curve)
{
    return {curve.m_nMinX, curve.m_nMaxX, curve.m_nMinY, curve.m_nMaxY};
}

inline std::ostream& operator<<(std::ostream& os, const PieceBox& b)
{
    return os << "x " << b.nMinX << ".." << b.nMaxX << " y " << b.nMinY << ".." << b.nMaxY;
}

// Default frame blocks, a 3 mm cutter and Chinese messages for each test; the previous
// values come back afterwards.
class FrameTest : public CurveTest
{
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        m_v1 = g_FrameV1;
        m_v2 = g_FrameV2;
        m_v3 = g_FrameV3;
        m_nLanguage = g_Settings.m_nLanguage;
        g_FrameV1 = FrameParamsV1();
        g_FrameV2 = FrameParamsV2();
        g_FrameV3 = FrameParamsV3();
        g_Settings.m_nLanguage = LANG_CHINESE;
    }
    void TearDown() override
    {
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
        g_Settings.m_nLanguage = m_nLanguage;
        CurveTest::TearDown();
    }

    // The frame is the first curve.
    static const CPointArray& FramePts(const CPiece& piece) { return piece.m_arrCurves[0]->Pts(); }

    CMessageBoxRecorder m_messages;

private:
    FrameParamsV1 m_v1;
    FrameParamsV2 m_v2;
    FrameParamsV3 m_v3;
    int m_nLanguage = 0;
};
