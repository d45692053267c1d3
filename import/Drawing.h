// The drawing store the main frame holds for a DXF import: one store at a time, filled
// from an ASCII DXF file by the DXF reading kit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "import/DxfStore.h"
#include "platform/Types.h"

// Why the last LoadDxfFile failed.
enum DxfLoadError
{
    DXF_LOAD_OK,
    DXF_LOAD_UNREADABLE, // missing, not a file, not a complete text DXF, binary DXF
    DXF_LOAD_TOO_LARGE,  // more points than one import may hold, or memory ran out
};

// Reads ASCII DXF text into a store, counting the entities' points as they arrive: the
// reading stops at the group whose points pass nMaxPoints, with DXF_LOAD_TOO_LARGE. On
// failure the store holds what was read until then. *pnReadTo, when given, receives how far
// into the text the reading went.
DxfLoadError ReadDxfText(std::string_view text, CDxfStore& store,
                         std::size_t nMaxPoints = kMaxDxfImportPoints,
                         std::size_t* pnReadTo = nullptr);

class CDrawing
{
public:
    CDrawing();
    ~CDrawing();
    CDrawing(const CDrawing&) = delete;
    CDrawing& operator=(const CDrawing&) = delete;

    BOOL HasStore() const;
    // FALSE when a store exists already.
    BOOL CreateStore();
    // Reads the file into the store; FALSE without a store or when the file cannot be read
    // (LoadError tells why), leaving the store as it was.
    BOOL LoadDxfFile(const std::string& strPath);
    DxfLoadError LoadError() const { return m_nLoadError; }
    BOOL DestroyStore();

    // The store's content; only valid while HasStore().
    const CDxfStore& Store() const { return *m_pStore; }

private:
    std::unique_ptr<CDxfStore> m_pStore;
    DxfLoadError m_nLoadError = DXF_LOAD_OK;
};
