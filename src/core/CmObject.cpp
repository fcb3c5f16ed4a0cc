#include "core/CmObject.h"

#include <cstdint>

#include "core/FDependencies.h"
#include "core/FHostObject.h"

int32 atomicIncrement(int32* counter)
{
    return std::atomic_ref<int32>(*counter).fetch_add(1, std::memory_order_seq_cst);
}

int32 atomicDecrement(int32* counter)
{
    return std::atomic_ref<int32>(*counter).fetch_sub(1, std::memory_order_seq_cst);
}

// CmObject is the root: no parent, and a create function of its own.
constinit FClass CmObject::classRecord;
static FClassRegistration::Registrar CmObjectRegistrar(
    &CmObject::classRecord, "CmObject", nullptr, []() -> CmObject* { return new CmObject; },
    static_cast<int16>(sizeof(CmObject)), 0);

CmObject::CmObject() : refCount(1)
{
}

// The count belongs to the object, not to its value: a copy starts with the
// creator's one reference.
CmObject::CmObject(const CmObject&) : FUnknown(), refCount(1)
{
}

CmObject::~CmObject() = default;

int32 CmObject::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid)
        return -1;
    // The zero identifier reaches the framework object behind an interface;
    // the caller borrows it and must not release it.
    if (FUID().equals(iid) || hostObjectIid().equals(iid)) {
        *obj = this;
        return 0;
    }
    if (FUnknown::iid.equals(iid)) {
        addRef();
        *obj = static_cast<FUnknown*>(this);
        return 0;
    }
    return -1;
}

int32 CmObject::addRef()
{
    return incRef();
}

int32 CmObject::release()
{
    return decRef();
}

FClass* CmObject::getClassMeta() const
{
    return &CmObject::classRecord;
}

const char* CmObject::getClassName() const
{
    return "CmObject";
}

bool CmObject::isA(const char* name) const
{
    return name && std::strcmp(name, "CmObject") == 0;
}

bool CmObject::isKindOf(const char* name) const
{
    // Qualified: a derived class's isA would answer its own name, not ours.
    return CmObject::isA(name);
}

CmObject* CmObject::clone() const
{
    return new CmObject;
}

bool CmObject::isEqual(const CmObject* other) const
{
    return other == this;
}

int32 CmObject::compare(const CmObject* other) const
{
    // Full-width addresses: truncating to 32 bits would make distinct objects
    // compare equal or out of order.
    const auto mine = reinterpret_cast<std::uintptr_t>(this);
    const auto theirs = reinterpret_cast<std::uintptr_t>(other);
    if (theirs == mine)
        return 0;
    return theirs < mine ? 1 : -1;
}

uint32 CmObject::hash(uint32 tableSize) const
{
    if (tableSize == 0)
        return 0;
    // Objects are at least 16-byte aligned, so the low four bits carry nothing.
    return static_cast<uint32>((reinterpret_cast<std::uintptr_t>(this) / 16) % tableSize);
}

int32 CmObject::incRef()
{
    return atomicIncrement(&refCount) + 1;
}

int32 CmObject::decRef()
{
    // Only the decrement that saw 1 deletes; the value before is ours alone,
    // whereas reading the count again would race with other threads.
    const int32 before = atomicDecrement(&refCount);
    if (before == 1) {
        delete this;
        return 0;
    }
    return before - 1;
}

void CmObject::addDependent(CmObject* dependent)
{
    if (FDependencies* registry = FDependencies::instance())
        registry->addDependent(this, dependent);
}

void CmObject::removeDependent(CmObject* dependent)
{
    if (FDependencies* registry = FDependencies::instance())
        registry->removeDependent(this, dependent);
}

void CmObject::changed(int32 message)
{
    if (FDependencies* registry = FDependencies::instance())
        registry->changed(this, message);
    onChanged(message);
}

void CmObject::deferChanged(int32 message)
{
    if (FDependencies* registry = FDependencies::instance())
        registry->deferChanged(this, message);
    else
        onChanged(message);
}

void CmObject::onChanged(int32)
{
}

void CmObject::update(CmObject*, int32)
{
}

bool CmObject::readArchive(FArchive&)
{
    return true;
}

bool CmObject::writeArchive(FArchive&)
{
    return true;
}

bool CmObject::storeAttributes(FAttributes&)
{
    return false;
}

bool CmObject::restoreAttributes(FAttributes&)
{
    return false;
}

int32 CmObject::notify(FMessage*)
{
    return 0;
}
