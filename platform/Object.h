// The root of the serialisable classes: a run-time class description (name, schema,
// factory, base) per class and a registry that finds a class by the name an archive holds.
//
// A serialisable class declares itself with DECLARE_SERIAL in its header and
// IMPLEMENT_SERIAL in its source:
//
//     class CCurve : public CObject
//     {
//         DECLARE_SERIAL(CCurve)
//     public:
//         CCurve();
//         void Serialize(CArchive& ar) override;
//         ...
//     };
//
//     IMPLEMENT_SERIAL(CCurve, CObject, 1)   // in Curve.cpp
//
// The class needs a public default constructor; archives create loaded objects with it.
#pragma once

#include "platform/Types.h"

#include <memory>
#include <string_view>

class CArchive;
class CObject;

// Describes one class: its name as archives store it, its schema, how to create an
// object of it (null for classes that cannot be created) and its base class.
struct CRuntimeClass
{
    const char* m_lpszClassName = nullptr;
    WORD m_wSchema = 0xFFFF; // 0xFFFF: not serialisable
    std::unique_ptr<CObject> (*m_pfnCreateObject)() = nullptr;
    const CRuntimeClass* m_pBaseClass = nullptr;

    std::unique_ptr<CObject> CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Registered classes are the ones an archive can create by name.
    static void Register(const CRuntimeClass* pClass);
    // The registered class of that name, or null.
    static const CRuntimeClass* Find(std::string_view strClassName);
};

// Registers a class when the program starts (IMPLEMENT_SERIAL defines one of these).
struct CClassRegistration
{
    explicit CClassRegistration(const CRuntimeClass* pClass) { CRuntimeClass::Register(pClass); }
};

class CObject
{
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Writes or reads the object's record; the base record is empty.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_SERIAL(class_name)                                                                 \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    static const CRuntimeClass* GetThisClass()                                                     \
    {                                                                                              \
        return &class##class_name;                                                                 \
    }                                                                                              \
    const CRuntimeClass* GetRuntimeClass() const override;                                         \
    static std::unique_ptr<CObject> CreateObject();

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    std::unique_ptr<CObject> class_name::CreateObject()                                            \
    {                                                                                              \
        return std::make_unique<class_name>();                                                     \
    }                                                                                              \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<WORD>(wSchema),  \
                                                         &class_name::CreateObject,                \
                                                         RUNTIME_CLASS(base_class_name)};          \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }                                                                                              \
    static const CClassRegistration s_registration##class_name(RUNTIME_CLASS(class_name));
