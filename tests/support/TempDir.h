// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder, ending with '/'.
    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& strName) const { return m_strPath + strName; }

private:
    std::string m_strPath;
};

// Writes bytes to a file, failing the test when it cannot.
void WriteTestFile(const std::string& strPath, const std::string& strBytes);
std::string ReadTestFile(const std::string& strPath);
