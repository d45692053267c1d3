/*
 * Defines the single g_Settings object; the two setters keep only the folder of the chosen path.
 */
#include "geometry/Settings.h"

#include "platform/FileUtil.h"

CSettings g_Settings;

CSettings::CSettings() = default;

CSettings::~CSettings() = default;

void CSettings::SetDefPltDxfDir(const std::string& strPath)
{
    m_strDefPltDxfDir = FolderOf(strPath);
}

void CSettings::SetDefPrjDir(const std::string& strPath)
{
    m_strDefPrjDir = FolderOf(strPath);
}
