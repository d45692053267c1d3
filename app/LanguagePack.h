// CLanguagePack holds the English twins of the program's own resource texts, read from a
// pack file that lives beside the executable.
#pragma once

#include <string>

#include "platform/ProfileIni.h"

class CLanguagePack
{
public:
    static constexpr const char* kFileName = "tavi_en.lang";

    // False, and nothing kept, when the file is missing, unreadable or not a pack.
    bool Load(const std::string& strPath);
    bool IsLoaded() const { return m_bLoaded; }
    // The text of a key of section [Strings]; false when the pack has none.
    bool Lookup(const std::string& strKey, std::string& strText) const;

private:
    bool m_bLoaded = false;
    CProfileIni m_ini;
};
