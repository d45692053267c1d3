// Feeds arbitrary bytes to the three frame parameter readers, as files and as blocks. A
// block that is accepted must survive normalisation and write back to bytes that read the
// same; a refused one must leave the block as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "geometry/FrameParams.h"

namespace
{
template <class B> void Check(std::string_view bytes)
{
    B block;
    const B before = block;
    if (!block.FromBytes(bytes))
    {
        if (!(block == before))
            std::abort();
        return;
    }
    B again;
    if (!again.FromBytes(block.ToBytes()) || !(again == block))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    Check<FrameParamsV1>(bytes);
    Check<FrameParamsV2>(bytes);
    Check<FrameParamsV3>(bytes);

    FrameParamsV2 v2;
    if (v2.FromBytes(bytes))
        v2.NormalizeParams();
    FrameParamsV3 v3;
    if (v3.FromBytes(bytes))
    {
        v3.SortSlots();
        v3.NormalizeSlots();
    }

    // The file reader takes the first bytes of the file, whatever its size.
    static const std::string strPath =
        "/tmp/tavi-fuzz-frame-" + std::to_string(::getpid()) + ".opv3";
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    FrameParamsV3 fromFile;
    FrameParamsV3 fromBytes;
    if ((fromFile.LoadFile(strPath) == FrameFileResult::Loaded) != fromBytes.FromBytes(bytes) ||
        !(fromFile == fromBytes))
        std::abort();
    return 0;
}
