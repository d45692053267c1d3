// Feeds arbitrary bytes to the DXF import as a file: the reading kit and the conversion must
// refuse or convert them, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "import/Drawing.h"
#include "import/DxfConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static const std::string strPath = "/tmp/tavi-fuzz-dxf-" + std::to_string(::getpid()) + ".dxf";
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    }
    CDrawing drawing;
    drawing.CreateStore();
    if (drawing.LoadDxfFile(strPath))
    {
        for (int nUnit : {1, 40, 4000})
            DxfDrawingToCurves(drawing.Store(), nUnit);
    }
    return 0;
}
