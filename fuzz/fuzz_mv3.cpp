// Feeds arbitrary bytes to the .mv3 reader. A file is taken only when it holds a whole block
// whose values fit their fields; then the block reads back byte for byte, otherwise
// nothing changes, and the working values left are ones a job can be built with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "geometry/MachineSegment.h"
#include "machine/ParamBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static const std::string strPath = "/tmp/tavi-fuzz-mv3-" + std::to_string(::getpid()) + ".mv3";
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    }
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    const bool bLoaded = LoadMachineParamFile(strPath) == ParamFileResult::Loaded;
    const bool bWhole = nSize >= static_cast<std::size_t>(kParamBlockSize);
    if (bLoaded != (bWhole && FirstParamNotFitting(DecodeParamBlock(pData)) < 0))
        std::abort();
    const ParamBytes after = EncodeParamBlock(GetParamBlock());
    if (bLoaded ? std::memcmp(after.data(), pData, after.size()) != 0 : after != before)
        std::abort();
    // Unpacking refuses what would break a job: the values stay usable.
    if (!MachineScalesUsable())
        std::abort();
    PackMachineParams();
    return 0;
}
