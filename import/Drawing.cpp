#include "import/Drawing.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "platform/FileUtil.h"

namespace
{
// Collects layers and the ENTITIES section's entities; block definitions are skipped.
class CStoreFiller : public DL_CreationAdapter
{
public:
    explicit CStoreFiller(CDxfStore& store) : m_store(store) {}

    void addLayer(const DL_LayerData& data) override
    {
        m_store.m_aLayers.push_back({data.name, getAttributes().getColor()});
    }
    void addBlock(const DL_BlockData&) override
    {
        m_bInBlock = true;
        m_nOpenPolyline = kNone;
    }
    void endBlock() override { m_bInBlock = false; }
    void endEntity() override { m_nOpenPolyline = kNone; }

    void addLine(const DL_LineData& d) override
    {
        if (DxfEntity* p = Begin(DXF_LINE))
            p->aPoints = {{d.x1, d.y1}, {d.x2, d.y2}};
    }
    void addPoint(const DL_PointData& d) override
    {
        if (DxfEntity* p = Begin(DXF_POINT))
            p->aPoints = {{d.x, d.y}};
    }
    void addCircle(const DL_CircleData& d) override
    {
        if (DxfEntity* p = Begin(DXF_CIRCLE))
        {
            p->aPoints = {{d.cx, d.cy}};
            p->dRadius = d.radius;
        }
    }
    void addPolyline(const DL_PolylineData&) override
    {
        if (Begin(DXF_POLYLINE))
            m_nOpenPolyline = m_store.m_aEntities.size() - 1;
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (!m_bInBlock && m_nOpenPolyline != kNone)
            m_store.m_aEntities[m_nOpenPolyline].aPoints.push_back({d.x, d.y});
    }

    // Every other kind is kept as an ignored entity so the walk sees the file's order.
    void addArc(const DL_ArcData&) override { Begin(DXF_OTHER); }
    void addEllipse(const DL_EllipseData&) override { Begin(DXF_OTHER); }
    void addSpline(const DL_SplineData&) override { Begin(DXF_OTHER); }
    void addInsert(const DL_InsertData&) override { Begin(DXF_OTHER); }
    void addText(const DL_TextData&) override { Begin(DXF_OTHER); }
    void addMText(const DL_MTextData&) override { Begin(DXF_OTHER); }
    void addSolid(const DL_SolidData&) override { Begin(DXF_OTHER); }
    void addTrace(const DL_TraceData&) override { Begin(DXF_OTHER); }
    void add3dFace(const DL_3dFaceData&) override { Begin(DXF_OTHER); }
    void addXLine(const DL_XLineData&) override { Begin(DXF_OTHER); }
    void addRay(const DL_RayData&) override { Begin(DXF_OTHER); }
    void addHatch(const DL_HatchData&) override { Begin(DXF_OTHER); }
    void addLeader(const DL_LeaderData&) override { Begin(DXF_OTHER); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    DxfEntity* Begin(DxfEntityKind nKind)
    {
        m_nOpenPolyline = kNone;
        if (m_bInBlock)
            return nullptr;
        DxfEntity entity;
        entity.nKind = nKind;
        entity.nColor = getAttributes().getColor();
        entity.strLayer = getAttributes().getLayer();
        m_store.m_aEntities.push_back(std::move(entity));
        return &m_store.m_aEntities.back();
    }

    CDxfStore& m_store;
    bool m_bInBlock = false;
    std::size_t m_nOpenPolyline = kNone;
};
} // namespace

CDrawing::CDrawing() = default;

CDrawing::~CDrawing() = default;

BOOL CDrawing::HasStore() const
{
    return m_pStore ? TRUE : FALSE;
}

BOOL CDrawing::CreateStore()
{
    if (m_pStore)
        return FALSE;
    m_pStore = std::make_unique<CDxfStore>();
    return TRUE;
}

BOOL CDrawing::LoadDxfFile(const std::string& strPath)
{
    if (!m_pStore || !FileExists(strPath))
        return FALSE;
    // Read into a fresh store so a failed read leaves nothing half-filled.
    CDxfStore store;
    CStoreFiller filler(store);
    DL_Dxf dxf;
    try
    {
        if (!dxf.in(strPath, &filler))
            return FALSE;
    }
    catch (...)
    {
        return FALSE;
    }
    *m_pStore = std::move(store);
    return TRUE;
}

BOOL CDrawing::DestroyStore()
{
    if (!m_pStore)
        return FALSE;
    m_pStore.reset();
    return TRUE;
}
