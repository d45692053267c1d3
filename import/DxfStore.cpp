#include "import/DxfStore.h"

const DxfLayer* CDxfStore::FindLayer(const std::string& strName) const
{
    for (const DxfLayer& layer : m_aLayers)
    {
        if (layer.strName == strName)
            return &layer;
    }
    return nullptr;
}
