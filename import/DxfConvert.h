// Conversion of DXF entities into curve outlines: a tool and points in 1/40 mm.
#pragma once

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

// Converts one entity with the unit factor nUnit (units per drawing unit). Returns false
// for an entity that yields no curve: skipped by its layer, another kind, a polyline
// without vertices, or coordinates outside the 32-bit range.
bool DxfEntityToCurve(const CDxfStore& store, const DxfEntity& entity, int nUnit, DxfCurve& curve);

// Converts every entity of the store in file order.
std::vector<DxfCurve> DxfDrawingToCurves(const CDxfStore& store, int nUnit);
