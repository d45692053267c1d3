#include "app/SettingsFile.h"

#include <cstring>
#include <functional>
#include <type_traits>

#include "geometry/SettingsFields.h"
#include "platform/ProfileIni.h"

namespace
{
// The records as constructed: a missing key gives its member this value.
template <class R> const R& Defaults();
template <> const CSettings& Defaults<CSettings>()
{
    static const CSettings s_defaults;
    return s_defaults;
}
template <> const CClrSet& Defaults<CClrSet>()
{
    static const CClrSet s_defaults;
    return s_defaults;
}

// Numbers go through the file as signed 32-bit decimals, so an address or a colour with
// the top bit set is written as a negative number and read back to the same pattern.
class CIniReader
{
public:
    explicit CIniReader(const CProfileIni& ini) : m_ini(ini) {}

    template <class R, class T> void operator()(const CSettingField& field, T R::*pMember)
    {
        if (!field.pszKey)
            return;
        using V = typename CSettingValueType<T>::type;
        const V def = Defaults<R>().*pMember;
        if constexpr (std::is_same_v<V, std::string>)
            LiveSettingsRecord<R>().*pMember = m_ini.GetString(kSettingsSection, field.pszKey, def);
        else
            LiveSettingsRecord<R>().*pMember =
                static_cast<V>(m_ini.GetInt(kSettingsSection, field.pszKey, static_cast<int>(def)));
    }

private:
    const CProfileIni& m_ini;
};

class CIniWriter
{
public:
    explicit CIniWriter(CProfileIni& ini) : m_ini(ini) {}

    template <class R, class T> void operator()(const CSettingField& field, T R::*pMember)
    {
        if (!field.pszKey || !field.bWritten)
            return;
        using V = typename CSettingValueType<T>::type;
        const V value = LiveSettingsRecord<R>().*pMember;
        auto write = [this, key = field.pszKey, value]
        {
            if constexpr (std::is_same_v<V, std::string>)
            {
                // A text with a line break cannot be one value of a line; it is not kept,
                // so it can never add keys of its own to the file.
                const bool bOneLine = value.find_first_of("\r\n") == std::string::npos;
                m_ini.WriteString(kSettingsSection, key, bOneLine ? value : std::string());
            }
            else
            {
                m_ini.WriteInt(kSettingsSection, key, static_cast<int>(value));
            }
        };
        // The file has always held OverCutLen before BreakAngle.
        if (std::strcmp(field.pszKey, "BreakAngle") == 0)
        {
            m_fnHeldBack = write;
            return;
        }
        write();
        if (std::strcmp(field.pszKey, "OverCutLen") == 0 && m_fnHeldBack)
        {
            m_fnHeldBack();
            m_fnHeldBack = nullptr;
        }
    }

private:
    CProfileIni& m_ini;
    std::function<void()> m_fnHeldBack;
};
} // namespace

void ReadSettings(const CProfileIni& ini)
{
    SettingsFields(CIniReader(ini));
    CSettings& s = g_Settings;
    const CSettings& def = Defaults<CSettings>();
    if (s.m_nDispSizeX == 0)
        s.m_nDispSizeX = def.m_nDispSizeX;
    if (s.m_nDispSizeY == 0)
        s.m_nDispSizeY = def.m_nDispSizeY;
}

void WriteSettings(CProfileIni& ini)
{
    SettingsFields(CIniWriter(ini));
}

void LoadSettingsFile(const std::string& strPath)
{
    CProfileIni ini;
    if (!ini.Load(strPath))
        ini = CProfileIni();
    ReadSettings(ini);
}

bool SaveSettingsFile(const std::string& strPath, std::string* pstrError)
{
    // Lines the program does not own stay as they were, as a profile write leaves them.
    CProfileIni ini;
    if (!ini.Load(strPath))
        ini = CProfileIni();
    WriteSettings(ini);
    return ini.Save(strPath, pstrError);
}
