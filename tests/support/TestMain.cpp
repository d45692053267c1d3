// Test entry point: every test binary writes its per-user files into a private folder, and
// finds the source tree's data also when it runs outside ctest.
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "support/TempDir.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A death test's child runs this binary again and ends without cleaning up: it works in
    // the folder of the run that started it.
    std::optional<CTempDir> configDir;
    if (GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        configDir.emplace();
        ::setenv("XDG_CONFIG_HOME", configDir->Path().c_str(), 1);
    }
    // ctest names the source tree; run by hand, the tree the binary was built from.
    ::setenv("TAVI_SOURCE_DIR", TAVI_DEFAULT_SOURCE_DIR, 0);
    return RUN_ALL_TESTS();
}
