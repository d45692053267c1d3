// Test entry point: every test binary writes its per-user files into a private folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempDir.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CTempDir configDir;
    ::setenv("XDG_CONFIG_HOME", configDir.Path().c_str(), 1);
    return RUN_ALL_TESTS();
}
