/*
 * Finds a layer of the store by name, ignoring ASCII letter case, by scanning m_aLayers in order.
 */
#include "import/DxfStore.h"

namespace
{
// Layer names are not case-sensitive in DXF: "Cut" and "CUT" are one layer.
bool SameLayerName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char ca = a[i], cb = b[i];
        // Only ASCII letters are folded; other bytes must match exactly.
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<char>(cb - 'a' + 'A');
        if (ca != cb)
            return false;
    }
    return true;
}
} // namespace

const DxfLayer* CDxfStore::FindLayer(const std::string& strName) const
{
    // If two names differ only in case, the first one in m_aLayers wins.
    for (const DxfLayer& layer : m_aLayers)
    {
        if (SameLayerName(layer.strName, strName))
            return &layer;
    }
    return nullptr;
}
