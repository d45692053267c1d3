/*
 * Resolves the program's file locations into g_Settings and copies embedded Qt resources to disk.
 * InitPaths reads the executable path from /proc/self/exe and sets the per-user file paths. For
 * each font and licence file it then calls ExtractWhenMissing, which leaves an existing file alone
 * and otherwise goes through ExtractResourceToFile. Paths that could not be written are gathered
 * into one newline-separated string.
 */
#include "app/AppPaths.h"

#include <filesystem>

#include <QFile>

#include "geometry/Settings.h"
#include "platform/FileUtil.h"

namespace
{
// Writes the resource when the file is missing; adds the path to strFailed when it fails.
void ExtractWhenMissing(const char* pszResource, const std::string& strPath, std::string& strFailed)
{
    // An existing file is kept as it is, even if it differs from the resource; only a missing file
    // is written.
    if (FileExists(strPath) || ExtractResourceToFile(pszResource, strPath))
        return;
    // The separator goes only between entries, so two failures give "a\nb" with no leading or
    // trailing newline.
    strFailed += strFailed.empty() ? strPath : "\n" + strPath;
}
} // namespace

bool ExtractResourceToFile(const std::string& strResource, const std::string& strPath)
{
    QFile resource(QString::fromStdString(strResource));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    // A short read gives a size that differs from the resource's, and then nothing is written
    // rather than a partial file.
    if (bytes.size() != resource.size())
        return false;
    return WriteFileAtomic(
        strPath, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string InitPaths()
{
    CSettings& s = g_Settings;
    std::error_code ec;
    // Uses the error_code overload, so a failure sets ec and leaves the executable path empty
    // instead of throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    s.m_strExePath = ec ? std::string() : exe.string();
    s.m_strExeDir = ExecutableDir();

    const std::string strUserDir = UserDataDir();
    s.m_strOlpv1Path = strUserDir + "temp.olpv1";
    s.m_strOlpv2Path = strUserDir + "temp.olpv2";
    s.m_strOlpv3Path = strUserDir + "temp.olpv3";
    s.m_strFontHzPath = strUserDir + "fon_hz.bin";
    s.m_strFontEnPath = strUserDir + "fon_en.bin";

    // The font licences ask for their texts beside every copy of the data.
    std::string strFailed;
    ExtractWhenMissing(":/tavi/fon_hz.bin", s.m_strFontHzPath, strFailed);
    ExtractWhenMissing(":/tavi/fon_en.bin", s.m_strFontEnPath, strFailed);
    ExtractWhenMissing(":/tavi/ARPHICPL.TXT", strUserDir + "ARPHICPL.TXT", strFailed);
    ExtractWhenMissing(":/tavi/fonts-LICENSE.md", strUserDir + "fonts-LICENSE.md", strFailed);
    return strFailed;
}
