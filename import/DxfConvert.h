// Conversion of DXF entities into curve outlines: a tool and points in 1/40 mm.
#pragma once

#include <cstddef>
#include <vector>

#include "import/DxfStore.h"
#include "platform/Types.h"

struct DxfCurve
{
    int nTool = 1;
    std::vector<CPoint> aPoints;
};

// Most points a circle may get; a larger one is skipped rather than exhausting memory.
constexpr int kMaxDxfCirclePoints = 1'000'000;

enum DxfEntityResult
{
    DXF_CURVE,       // the entity became a curve
    DXF_IGNORED,     // not converted by design: deleted, hidden by its layer, another kind,
                     // a polyline without vertices
    DXF_SKIPPED,     // not converted because it is faulty: a number that did not read,
                     // coordinates outside the 32-bit range, a circle too large
    DXF_OVER_BUDGET, // would need more points than nPointBudget
};

// Converts one entity with the unit factor nUnit (units per drawing unit), giving it no
// more than nPointBudget points.
DxfEntityResult DxfEntityToCurve(const CDxfStore& store, const DxfEntity& entity, int nUnit,
                                 DxfCurve& curve, std::size_t nPointBudget = kMaxDxfImportPoints);

struct DxfConversion
{
    std::vector<DxfCurve> aCurves;
    int nSkipped = 0;       // faulty entities left out
    bool bTooLarge = false; // the drawing needs more than kMaxDxfImportPoints: no curves
};

// Converts every entity of the store in file order.
DxfConversion DxfDrawingToCurves(const CDxfStore& store, int nUnit);
