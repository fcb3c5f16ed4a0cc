#include "core/FClassRegistry.h"

#include <cstring>
#include <new>

#include "core/CmObject.h"

constinit FClassRegistry* FClassRegistry::gInstance = nullptr;

namespace {

const char* keyName(const FClassRegistry::FClassWrapper& w)
{
    return w.record && w.record->className ? w.record->className : nullptr;
}

FClassRegistry* registryForRegistration()
{
    // Registrations run from static initialisers in unknown unit order; the
    // first one brings the registry into being.
    if (!FClassRegistry::instance())
        new (std::nothrow) FClassRegistry;  // installs itself
    return FClassRegistry::instance();
}

}  // namespace

// A wrapper without a record is neither equal to nor greater than or equal to
// anything, so a search never finds one; addClass never stores one.
bool FClassRegistry::FClassWrapper::operator==(const FClassWrapper& other) const
{
    const char* a = keyName(*this);
    const char* b = keyName(other);
    return a && b && std::strcmp(a, b) == 0;
}

bool FClassRegistry::FClassWrapper::operator>=(const FClassWrapper& other) const
{
    const char* a = keyName(*this);
    const char* b = keyName(other);
    return a && b && std::strcmp(a, b) >= 0;
}

FClassRegistry::FClassRegistry() : tree(3)
{
    if (!gInstance)
        gInstance = this;
}

FClassRegistry::~FClassRegistry()
{
    // The records are static and stay; only the tree's nodes go.
    if (gInstance == this)
        gInstance = nullptr;
}

void FClassRegistry::registerClass(FClass* record, const char* name, FClass* parent, FClass::CreateFunction create,
                                   int16 instanceSize, int16 classVersion)
{
    if (!record || !name)
        return;
    record->className = name;
    // An alias of this class may have been registered first and already set
    // the name it is stored under.
    if (!record->persistentName)
        record->persistentName = name;
    record->parent = parent;
    record->instanceSize = instanceSize;
    record->classVersion = classVersion;
    record->createFunction = create;
    if (FClassRegistry* registry = registryForRegistration())
        registry->addClass(record);
}

void FClassRegistry::registerAlias(FClass* aliasRecord, FClass* existing, const char* aliasName)
{
    if (!aliasRecord || !existing || !aliasName)
        return;
    aliasRecord->className = aliasName;
    aliasRecord->persistentName = aliasName;
    aliasRecord->parent = nullptr;
    aliasRecord->instanceSize = 0;
    aliasRecord->classVersion = 0;
    aliasRecord->createFunction = existing->createFunction;
    aliasRecord->aliasOf = existing;
    existing->persistentName = aliasName;
    if (FClassRegistry* registry = registryForRegistration())
        registry->addClass(aliasRecord);
}

FClass* FClassRegistry::findClass(const char* name) const
{
    if (!name)
        return nullptr;
    FClass key;
    key.className = name;
    // One search of the const tree: it writes nothing, not even on a miss
    // (whose answer is the tree's never-written null wrapper, without a record),
    // so lookups may come from several threads at once.
    return tree.find(FClassWrapper{&key}).record;
}

CmObject* FClassRegistry::createInstance(const char* name) const
{
    const FClass* record = findClass(name);
    return record ? record->createInstance() : nullptr;
}

void FClassRegistry::addClass(FClass* record)
{
    if (record && record->className)
        tree.add(FClassWrapper{record});
}

void FClassRegistry::removeClass(FClass* record)
{
    if (!record)
        return;
    // The tree finds by name; only the entry holding this very record goes,
    // not another record that happens to share the name.
    CmTIterator<FClassWrapper>* it = tree.newIterator();
    if (!it)
        return;
    int32 index = 0;
    while (!it->isDone() && it->current().record != record) {
        it->next();
        ++index;
    }
    const bool found = !it->isDone();
    delete it;
    if (found)
        tree.removeAt(index);
}

namespace FClassRegistration {

Registrar::Registrar(FClass* record, const char* name, FClass* parent, FClass::CreateFunction create, int16 size,
                     int16 version)
{
    FClassRegistry::registerClass(record, name, parent, create, size, version);
}

AliasRegistrar::AliasRegistrar(FClass* aliasRecord, FClass* existing, const char* aliasName)
{
    FClassRegistry::registerAlias(aliasRecord, existing, aliasName);
}

}  // namespace FClassRegistration
