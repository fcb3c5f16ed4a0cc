#pragma once
#include <atomic>
#include <cstring>

#include "core/FClass.h"
#include "core/FTypes.h"
#include "core/FUnknown.h"

class FArchive;
class FAttributes;
class FMessage;

// Adds +1 or -1 to a counter with a full barrier; returns the value held before.
int32 atomicIncrement(int32* counter);
int32 atomicDecrement(int32* counter);

// Root of every framework object: an atomic reference count that starts at 1
// (the creator's reference), type tests by class name, clone, identity-based
// equality, ordering and hashing, dependents with change notifications, and the
// persistence and message hooks that subclasses override.
//
// Threads: addRef/release may be called from any thread; everything else
// belongs to the thread that uses the object, as a rule the main thread.
//
// Every class declares its identity with CM_CLASS (or CM_REGISTERED_CLASS when
// it is created by name) and, when registered, CM_REGISTER_CLASS in its .cpp.
class CmObject : public FUnknown
{
public:
    CmObject();
    CmObject(const CmObject& other);
    CmObject& operator=(const CmObject&) { return *this; }  // the count is never copied

    // FUnknown
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // class identity
    virtual FClass* getClassMeta() const;
    virtual const char* getClassName() const;
    virtual bool isA(const char* name) const;
    virtual bool isKindOf(const char* name) const;
    virtual CmObject* clone() const;
    virtual ~CmObject();

    virtual bool isEqual(const CmObject* other) const;
    virtual int32 compare(const CmObject* other) const;
    virtual uint32 hash(uint32 tableSize) const;
    virtual int32 incRef();
    virtual int32 decRef();

    virtual void addDependent(CmObject* dependent);
    virtual void removeDependent(CmObject* dependent);
    virtual void changed(int32 message);
    virtual void deferChanged(int32 message);
    virtual void onChanged(int32 message);
    virtual void update(CmObject* changedObject, int32 message);

    virtual bool readArchive(FArchive& archive);
    virtual bool writeArchive(FArchive& archive);
    virtual bool storeAttributes(FAttributes& attributes);
    virtual bool restoreAttributes(FAttributes& attributes);

    virtual int32 notify(FMessage* message);

    int32 getRefCount() const { return std::atomic_ref<int32>(const_cast<int32&>(refCount)).load(); }

    static FClass classRecord;

private:
    // Plain int32 so that it goes through atomicIncrement/atomicDecrement like
    // every other counter of the framework; never touched non-atomically.
    alignas(std::atomic_ref<int32>::required_alignment) int32 refCount;
};

// Declares the name, the type tests and clone of a class in its body. The
// class answers its own name and, through Base, every ancestor's name; each
// level tests its own name with a qualified (non-virtual) isA, since the
// virtual one would answer only the most derived class's name.
#define CM_CLASS(Name, Base)                                                                   \
public:                                                                                        \
    const char* getClassName() const override { return #Name; }                               \
    bool isA(const char* name) const override { return name && std::strcmp(name, #Name) == 0; } \
    bool isKindOf(const char* name) const override { return Name::isA(name) || Base::isKindOf(name); } \
    CmObject* clone() const override;

// As CM_CLASS, for a class that is registered with the class registry and so
// has a meta record of its own.
#define CM_REGISTERED_CLASS(Name, Base)                                  \
    CM_CLASS(Name, Base)                                                 \
    static FClass classRecord;                                           \
    FClass* getClassMeta() const override { return &Name::classRecord; }

namespace FClassRegistration {
struct Registrar
{
    Registrar(FClass* record, const char* name, FClass* parent, FClass::CreateFunction create, int16 size, int16 version);
};
struct AliasRegistrar
{
    AliasRegistrar(FClass* aliasRecord, FClass* existing, const char* aliasName);
};
}

// In the class's .cpp: defines the meta record and registers it before main().
// Base::classRecord names the nearest registered ancestor's record. The record
// is constinit so that a registration running earlier in another unit (a child
// naming it as parent) never sees it overwritten by a later initialisation.
#define CM_REGISTER_CLASS(Name, Base, version)                                                         \
    constinit FClass Name::classRecord;                                                                \
    static FClassRegistration::Registrar Name##Registrar(                                              \
        &Name::classRecord, #Name, &Base::classRecord, []() -> CmObject* { return new Name; },         \
        static_cast<int16>(sizeof(Name) > 0x7FFF ? 0x7FFF : sizeof(Name)), version)

// For a registered class that cannot be created by name.
#define CM_REGISTER_ABSTRACT_CLASS(Name, Base, version)                                       \
    constinit FClass Name::classRecord;                                                       \
    static FClassRegistration::Registrar Name##Registrar(&Name::classRecord, #Name, &Base::classRecord, nullptr, \
        static_cast<int16>(sizeof(Name) > 0x7FFF ? 0x7FFF : sizeof(Name)), version)

// In the class's .cpp, after CM_REGISTER_CLASS: registers aliasName (a string
// literal) as an old name of the class. Both names create an instance, and
// attribute archives store the class under the alias from then on.
#define CM_REGISTER_ALIAS(Name, aliasName)                          \
    static constinit FClass Name##AliasRecord;                      \
    static FClassRegistration::AliasRegistrar Name##AliasRegistrar( \
        &Name##AliasRecord, &Name::classRecord, aliasName)
