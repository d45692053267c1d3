/*
 * Loads an INI-format pack of at most 1 MiB and answers lookups from its [Strings] section only
 * after a successful Load.
 */
#include "app/LanguagePack.h"

#include "platform/FileUtil.h"

namespace
{
constexpr std::size_t kMaxPackBytes = 1024 * 1024;
}

bool CLanguagePack::Load(const std::string& strPath)
{
    // Cleared first, so a failed reload leaves no earlier pack in use.
    m_bLoaded = false;
    m_ini = CProfileIni();
    std::string strBytes;
    if (!FileExists(strPath) || !ReadWholeFile(strPath, strBytes, kMaxPackBytes))
        return false;
    // Parsed into a local, so m_ini takes the text only once the header matches.
    CProfileIni ini;
    ini.LoadFromText(strBytes);
    // The header tells a pack from any other file that happens to carry the name.
    if (ini.GetString("Pack", "Language", "") != "en")
        return false;
    m_ini = std::move(ini);
    m_bLoaded = true;
    return true;
}

bool CLanguagePack::Lookup(const std::string& strKey, std::string& strText) const
{
    if (!m_bLoaded || !m_ini.HasKey("Strings", strKey))
        return false;
    strText = m_ini.GetString("Strings", strKey, "");
    return true;
}
