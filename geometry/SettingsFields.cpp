/*
 * Turns the single field list into the dialog's value map and back, a lookup by control and the
 * list of file keys, each by walking SettingsFields with its own visitor. The getter and setter
 * reach the live records through LiveSettingsRecord and touch only numeric members that have a
 * control; string members drop out at compile time.
 */
#include "geometry/SettingsFields.h"

#include <algorithm>
#include <type_traits>

namespace
{
class CDialogGetter
{
public:
    explicit CDialogGetter(CSettingValues& values) : m_values(values) {}

    template <class R, class T> void operator()(const CSettingField& field, T R::*pMember)
    {
        using V = typename CSettingValueType<T>::type;
        if constexpr (std::is_arithmetic_v<V>)
        {
            // Control 0 marks a field the dialog does not edit; an atomic member is read as its
            // plain value.
            if (field.nControl != 0)
                m_values[field.nControl] =
                    static_cast<long long>(static_cast<V>(LiveSettingsRecord<R>().*pMember));
        }
    }

private:
    CSettingValues& m_values;
};

class CDialogSetter
{
public:
    explicit CDialogSetter(const CSettingValues& values) : m_values(values) {}

    template <class R, class T> void operator()(const CSettingField& field, T R::*pMember)
    {
        using V = typename CSettingValueType<T>::type;
        if constexpr (std::is_arithmetic_v<V>)
        {
            const auto it = field.nControl != 0 ? m_values.find(field.nControl) : m_values.end();
            // A field without an entry in the map keeps its current value, and entries for
            // controls no field has are ignored.
            if (it != m_values.end())
                LiveSettingsRecord<R>().*pMember = static_cast<V>(it->second);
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

const CSettingField* FindSettingField(int nControl)
{
    // Built once, on the first call, and kept for the run, so the returned pointers stay valid.
    static const std::vector<CSettingField> s_aFields = []
    {
        std::vector<CSettingField> fields;
        SettingsFields([&](const CSettingField& field, auto) { fields.push_back(field); });
        return fields;
    }();
    // Control 0 never matches, though every file-only field carries it.
    const auto it = std::find_if(s_aFields.begin(), s_aFields.end(),
                                 [&](const CSettingField& field)
                                 { return nControl != 0 && field.nControl == nControl; });
    return it == s_aFields.end() ? nullptr : &*it;
}

std::vector<std::string> SettingsFileKeys(bool bWrittenOnly)
{
    std::vector<std::string> keys;
    SettingsFields(
        [&](const CSettingField& field, auto)
        {
            // Null keys belong to settings that last only for the run, so they are never listed.
            if (field.pszKey && (field.bWritten || !bWrittenOnly))
                keys.push_back(field.pszKey);
        });
    return keys;
}
