#include "import/Drawing.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <new>
#include <sstream>
#include <vector>

#include "import/DxfGroups.h"
#include "platform/FileUtil.h"

namespace
{
// Collects layers and the ENTITIES section's entities; block definitions are skipped.
class CStoreFiller : public DL_CreationAdapter
{
public:
    CStoreFiller(CDxfStore& store, std::size_t nMaxPoints)
        : m_store(store), m_nMaxPoints(nMaxPoints)
    {
    }

    // Whether the entity the kit hands over next held a number that did not read.
    void SetNextEntityBad(bool bBad) { m_bNextBad = bBad; }
    // The entities' points passed the bound of one import; nothing more is stored.
    bool TooLarge() const { return m_bTooLarge; }
    // Whether points the kit hands over from now on are counted: not inside a block.
    bool InBlock() const { return m_bInBlock; }
    // How many more points the entities may have.
    std::size_t PointsLeft() const { return m_bTooLarge ? 0 : m_nMaxPoints - m_nPoints; }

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
        if (m_bInBlock || m_nOpenPolyline == kNone || !CountPoints(1))
            return;
        DxfEntity& polyline = m_store.m_aEntities[m_nOpenPolyline];
        polyline.aPoints.push_back({d.x, d.y});
        // A bad vertex spoils its polyline.
        if (m_bNextBad)
            polyline.bBadNumber = TRUE;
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

    bool CountPoints(std::size_t n)
    {
        if (m_bTooLarge || m_nPoints + n > m_nMaxPoints)
        {
            m_bTooLarge = true;
            return false;
        }
        m_nPoints += n;
        return true;
    }

    DxfEntity* Begin(DxfEntityKind nKind)
    {
        m_nOpenPolyline = kNone;
        if (m_bInBlock || !CountPoints(nKind == DXF_LINE ? 2 : 1))
            return nullptr;
        DxfEntity entity;
        entity.nKind = nKind;
        entity.bBadNumber = m_bNextBad ? TRUE : FALSE;
        entity.nColor = getAttributes().getColor();
        entity.strLayer = getAttributes().getLayer();
        m_store.m_aEntities.push_back(std::move(entity));
        return &m_store.m_aEntities.back();
    }

    CDxfStore& m_store;
    const std::size_t m_nMaxPoints;
    bool m_bInBlock = false;
    std::size_t m_nOpenPolyline = kNone;
    bool m_bNextBad = false;
    bool m_bTooLarge = false;
    std::size_t m_nPoints = 0;
};

// The most entities the store makes room for before it reads a file.
constexpr std::size_t kMaxEntitiesReserved = 1'000'000;
// A DXF file larger than this is not read at all.
constexpr std::uintmax_t kMaxDxfFileBytes = 256u << 20;
// Longer values are cut: the kit reads lines of at most 1023 characters and falls out of
// step on a longer one.
constexpr std::size_t kMaxDxfValue = 1000;

// The entities whose numbers the conversion uses.
bool IsConvertedKind(std::string_view kind)
{
    return kind == "LINE" || kind == "POINT" || kind == "CIRCLE" || kind == "POLYLINE" ||
           kind == "LWPOLYLINE" || kind == "VERTEX";
}

// Records the kit gets in full: what the conversion reads, the file's structure, layers.
bool IsKeptWhole(std::string_view kind)
{
    return IsConvertedKind(kind) || kind == "SEQEND" || kind == "SECTION" || kind == "ENDSEC" ||
           kind == "TABLE" || kind == "ENDTAB" || kind == "LAYER" || kind == "BLOCK" ||
           kind == "ENDBLK" || kind == "EOF";
}

// What a look through a record finds before the kit gets it.
struct RecordScan
{
    bool bBad = false;         // a number of a converted entity did not read
    bool bTooLarge = false;    // its points pass what the import may still hold
    std::size_t nVertices = 0; // the vertices an LWPOLYLINE holds
};

// Feeds the text to the kit a group at a time, copying no more than one group of it: a
// record (a 0 group and the groups up to the next one) is looked through first, so that the
// filler knows before the next 0 group whether it was bad, and a polyline that passes the
// bound stops the reading at the vertex that passes it, before the kit holds any of it.
class CTextFeeder
{
public:
    CTextFeeder(DL_Dxf& dxf, CStoreFiller& filler) : m_dxf(dxf), m_filler(filler) {}

    // Reads the whole text; false when the points pass the bound.
    bool Feed(std::string_view text, std::size_t& nReadTo)
    {
        CDxfGroupReader reader(text);
        DxfGroup group;
        bool bHave = reader.Next(group);
        while (bHave)
        {
            const std::string_view kind = group.nCode == 0 ? group.value : "";
            // The 0 group completes the record before it: the kit hands that one over now,
            // so the filler's count and block state are up to date for the scan.
            m_filler.SetNextEntityBad(m_bLastBad);
            FeedGroup(group, kind, 0);
            if (m_filler.TooLarge())
                return Stop(reader.Offset(), nReadTo);
            CDxfGroupReader ahead = reader;
            const RecordScan scan = Scan(kind, ahead);
            if (scan.bTooLarge)
                return Stop(ahead.Offset(), nReadTo);
            while ((bHave = reader.Next(group)) && group.nCode != 0)
            {
                FeedGroup(group, kind, scan.nVertices);
                if (m_filler.TooLarge())
                    return Stop(reader.Offset(), nReadTo);
            }
            m_bLastBad = scan.bBad;
            if (kind == "EOF")
                break;
        }
        nReadTo = reader.Offset();
        return true;
    }

private:
    static bool Stop(std::size_t nOffset, std::size_t& nReadTo)
    {
        nReadTo = nOffset;
        return false;
    }

    // Looks through the rest of the record. An LWPOLYLINE's vertices all reach the kit before
    // the filler sees the first one, so they are counted here; every other record's points
    // come one record at a time and the filler counts them.
    RecordScan Scan(std::string_view kind, CDxfGroupReader& ahead) const
    {
        RecordScan scan;
        if (!IsConvertedKind(kind))
            return scan;
        const bool bCounted = kind == "LWPOLYLINE" && !m_filler.InBlock();
        // The polyline itself counts one, as the filler counts it.
        const std::size_t nLeft = m_filler.PointsLeft();
        std::size_t nDeclared = static_cast<std::size_t>(-1);
        DxfGroup g;
        while (ahead.Next(g) && g.nCode != 0)
        {
            scan.bBad = scan.bBad || !IsDxfNumberValid(g.nCode, g.value);
            if (g.nCode == 90)
                nDeclared = VertexCount(g.value);
            else if (g.nCode == 10)
                ++scan.nVertices;
            // The kit keeps no more vertices than declared.
            if (bCounted && 1 + std::min(scan.nVertices, nDeclared) > nLeft)
            {
                scan.bTooLarge = true;
                break;
            }
        }
        return scan;
    }

    // Hands one group to the kit, as two lines of text the way it reads them from a file.
    void FeedGroup(const DxfGroup& g, std::string_view kind, std::size_t nVertices)
    {
        // Comments and extended data carry nothing we use.
        if (g.nCode == 999 || g.nCode >= 1000)
            return;
        // The kit starts an object at a 9 group as at a 0 group; only a header variable
        // ("$...") may do so, or "9 SPLINE" would let a later count allocate at will.
        if (g.nCode == 9 && (g.value.empty() || g.value.front() != '$'))
            return;
        // Of other records only the names, handles and colour: their counts would make the
        // kit allocate as much as they claim.
        if (!IsKeptWhole(kind) && !(g.nCode < 10 || g.nCode == 62))
            return;
        m_strText.clear();
        if (g.nCode == 90 && kind == "LWPOLYLINE")
        {
            // The kit allocates the declared count before any vertex: never more than the
            // vertices present, and nothing for a polyline the filler does not keep.
            const std::size_t nKept = m_filler.InBlock() ? 0 : nVertices;
            AppendGroup(g.nCode, std::to_string(std::min(VertexCount(g.value), nKept)));
        }
        else
            AppendGroup(g.nCode, g.value.substr(0, kMaxDxfValue));
        m_buf.Show(m_strText);
        m_stream.clear();
        m_dxf.readDxfGroups(m_stream, &m_filler);
    }

    // The vertex count an LWPOLYLINE declares.
    static std::size_t VertexCount(std::string_view value)
    {
        long long n = 0;
        const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        return ec == std::errc() && n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    void AppendGroup(int nCode, std::string_view value)
    {
        char buf[16];
        const auto [pEnd, ec] = std::to_chars(buf, buf + sizeof buf, nCode);
        m_strText.append(buf, pEnd);
        m_strText += '\n';
        m_strText += value;
        m_strText += '\n';
    }

    // The kit reads the lines in place, without a copy into a string stream.
    class CViewBuf : public std::streambuf
    {
    public:
        void Show(std::string& s) { setg(s.data(), s.data(), s.data() + s.size()); }
    };

    DL_Dxf& m_dxf;
    CStoreFiller& m_filler;
    bool m_bLastBad = false;
    std::string m_strText;
    CViewBuf m_buf;
    std::istream m_stream{&m_buf};
};
} // namespace

DxfLoadError ReadDxfText(std::string_view text, CDxfStore& store, std::size_t nMaxPoints,
                         std::size_t* pnReadTo)
{
    if (pnReadTo)
        *pnReadTo = 0;
    if (CheckDxfText(text) != DXF_TEXT_OK)
        return DXF_LOAD_UNREADABLE;
    // An entity takes some 60 to 150 bytes of text: with room for one per 64 bytes the list
    // seldom has to grow, which would copy it. Room it does not use is never touched.
    store.m_aEntities.reserve(std::min(text.size() / 64, kMaxEntitiesReserved));
    CStoreFiller filler(store, nMaxPoints);
    DL_Dxf dxf;
    // Resets the kit's reading state; an empty stream holds no group.
    std::istringstream empty;
    dxf.in(empty, &filler);

    CTextFeeder feeder(dxf, filler);
    std::size_t nReadTo = 0;
    const bool bFits = feeder.Feed(text, nReadTo);
    if (pnReadTo)
        *pnReadTo = nReadTo;
    return bFits ? DXF_LOAD_OK : DXF_LOAD_TOO_LARGE;
}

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
    m_nLoadError = DXF_LOAD_UNREADABLE;
    if (!m_pStore)
        return FALSE;
    std::string strText;
    if (!ReadWholeFile(strPath, strText, kMaxDxfFileBytes))
    {
        std::error_code ec;
        if (FileExists(strPath) && std::filesystem::file_size(strPath, ec) > kMaxDxfFileBytes)
            m_nLoadError = DXF_LOAD_TOO_LARGE;
        return FALSE;
    }
    // Read into a fresh store so a failed read leaves nothing half-filled.
    CDxfStore store;
    try
    {
        m_nLoadError = ReadDxfText(strText, store);
    }
    catch (const std::bad_alloc&)
    {
        m_nLoadError = DXF_LOAD_TOO_LARGE;
    }
    catch (...)
    {
        m_nLoadError = DXF_LOAD_UNREADABLE;
    }
    if (m_nLoadError != DXF_LOAD_OK)
        return FALSE;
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
