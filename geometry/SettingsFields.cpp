#include "geometry/SettingsFields.h"

#include <algorithm>
#include <type_traits>

namespace
{
template <class R> R& Live();
template <> CSettings& Live<CSettings>()
{
    return g_Settings;
}
template <> CClrSet& Live<CClrSet>()
{
    return g_ClrSet;
}

class CDialogGetter
{
public:
    explicit CDialogGetter(CSettingValues& values) : m_values(values) {}

    template <class R, class T> void operator()(const CSettingSpec& spec, T R::*pMember)
    {
        using V = typename CSettingValueType<T>::type;
        if constexpr (std::is_arithmetic_v<V>)
        {
            if (spec.nControl != 0)
                m_values[spec.nControl] =
                    static_cast<long long>(static_cast<V>(Live<R>().*pMember));
        }
    }

private:
    CSettingValues& m_values;
};

class CDialogSetter
{
public:
    explicit CDialogSetter(const CSettingValues& values) : m_values(values) {}

    template <class R, class T> void operator()(const CSettingSpec& spec, T R::*pMember)
    {
        using V = typename CSettingValueType<T>::type;
        if constexpr (std::is_arithmetic_v<V>)
        {
            const auto it = spec.nControl != 0 ? m_values.find(spec.nControl) : m_values.end();
            if (it != m_values.end())
                Live<R>().*pMember = static_cast<V>(it->second);
        }
    }

private:
    const CSettingValues& m_values;
};
} // namespace

CSettingValues GetDialogSettings()
{
    CSettingValues values;
    SettingsFields(CDialogGetter(values));
    return values;
}

void SetDialogSettings(const CSettingValues& values)
{
    SettingsFields(CDialogSetter(values));
}

const CSettingSpec* FindSettingSpec(int nControl)
{
    static const std::vector<CSettingSpec> s_aSpecs = []
    {
        std::vector<CSettingSpec> specs;
        SettingsFields([&](const CSettingSpec& spec, auto) { specs.push_back(spec); });
        return specs;
    }();
    const auto it = std::find_if(s_aSpecs.begin(), s_aSpecs.end(),
                                 [&](const CSettingSpec& spec)
                                 { return nControl != 0 && spec.nControl == nControl; });
    return it == s_aSpecs.end() ? nullptr : &*it;
}

std::vector<std::string> SettingsFileKeys(bool bWrittenOnly)
{
    std::vector<std::string> keys;
    SettingsFields(
        [&](const CSettingSpec& spec, auto)
        {
            if (spec.pszKey && (spec.bWritten || !bWrittenOnly))
                keys.push_back(spec.pszKey);
        });
    return keys;
}
