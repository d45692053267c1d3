// The neutral record of a read DXF file: its layers with their signed colours and the
// entities of its ENTITIES section in file order, as the curve conversion needs them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Types.h"

enum DxfEntityKind : int
{
    DXF_LINE,
    DXF_POINT,
    DXF_CIRCLE,
    DXF_POLYLINE, // POLYLINE and LWPOLYLINE alike
    DXF_OTHER,
};

// Most points one import may hold, in the file's entities and in the curves made of them:
// a small file can ask for billions of circle points.
constexpr std::size_t kMaxDxfImportPoints = 8'000'000;

// Colour numbers with a meaning of their own.
constexpr int DXF_COLOR_BYBLOCK = 0;
constexpr int DXF_COLOR_BYLAYER = 256;

struct DxfPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct DxfEntity
{
    DxfEntityKind nKind = DXF_OTHER;
    BOOL bDeleted = FALSE;
    // A number of the entity did not read (nan, inf, out of range, not a number): the
    // reading kit would have taken it as 0.
    BOOL bBadNumber = FALSE;
    int nColor = DXF_COLOR_BYLAYER;
    std::string strLayer;
    // LINE: start, end; POINT: position; CIRCLE: centre; POLYLINE: the vertices in order.
    std::vector<DxfPoint> aPoints;
    double dRadius = 0.0; // CIRCLE
};

struct DxfLayer
{
    std::string strName;
    int nColor = 7; // negative when the layer is off
};

class CDxfStore
{
public:
    // The layer of that name, or nullptr.
    const DxfLayer* FindLayer(const std::string& strName) const;

    std::vector<DxfLayer> m_aLayers;
    std::vector<DxfEntity> m_aEntities;
};
