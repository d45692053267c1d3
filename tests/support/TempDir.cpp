/*
 * Creates a uniquely named folder under the system temp directory and removes it recursively in
 * the destructor, ignoring errors; the two helpers write and read whole files in binary mode.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

CTempDir::CTempDir()
{
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "tavi-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so the template must be a writable buffer,
    // which std::string::data() provides.
    char* pszDir = ::mkdtemp(strTemplate.data());
    if (!pszDir)
        throw std::runtime_error("mkdtemp failed");
    m_strPath = std::string(pszDir) + "/";
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_strPath, ec);
}

void WriteTestFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << strPath;
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    ASSERT_TRUE(out.good()) << strPath;
}

std::string ReadTestFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
