/*
 * Keeps a process-wide map from class name to class description for archives to look up, and
 * answers kind-of queries by walking each class's base chain. Registration runs from static
 * initialisers, so the map is a function-local static built on first call, whatever order the
 * files initialise in.
 */
#include "platform/Object.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
struct CRegistry
{
    std::mutex mutex;
    std::unordered_map<std::string, const CRuntimeClass*> classes;
};

// Built on first use, so registrations from other files' static initialisers find it.
CRegistry& Registry()
{
    static CRegistry registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Walks up m_pBaseClass to the null base of CObject, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* pClass)
{
    CRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // emplace keeps an existing entry, so a second class registered under the same name leaves the
    // first in place.
    reg.classes.emplace(pClass->m_lpszClassName, pClass);
}

const CRuntimeClass* CRuntimeClass::Find(std::string_view strClassName)
{
    CRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.classes.find(std::string(strClassName));
    return it == reg.classes.end() ? nullptr : it->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
