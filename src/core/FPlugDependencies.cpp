#include "core/FPlugDependencies.h"

#include "core/FHostClasses.h"
#include "core/FInitializer.h"

constinit const FUID IUpdateHandler::iid(0xF5246D56, 0x86544D60, 0xB026AFB5, 0x7B697B37);
constinit const FUID IDependent::iid(0xF52B7AAE, 0xDE72416D, 0x8AF18ACE, 0x9DD7BD5E);

constinit std::atomic<FPlugDependencies*> FPlugDependencies::gInstance{nullptr};

namespace {

// The framework object behind an interface, when there is one.
CmObject* frameworkObject(FUnknown* object)
{
    void* behind = nullptr;
    if (!object || object->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* candidate = static_cast<CmObject*>(behind);
    return candidate->isKindOf("CmObject") ? candidate : nullptr;
}

// Components reach the registry as a host service from start-up on.
const FInitializer offerUpdateHandler(
    [] {
        return FHostClasses::addClass(IUpdateHandler::iid, []() -> FUnknown* {
            return static_cast<IUpdateHandler*>(FPlugDependencies::getInstance());
        });
    },
    "FPlugDependencies", nullptr);
const FTerminator dropUpdateHandler(&FPlugDependencies::releaseInstance, "FPlugDependencies");

}  // namespace

FPlugDependencies* FPlugDependencies::getInstance()
{
    FPlugDependencies* existing = gInstance.load(std::memory_order_acquire);
    if (existing)
        return existing;
    // Two threads may race to make it; the loser's instance goes again.
    auto* made = new FPlugDependencies;
    if (gInstance.compare_exchange_strong(existing, made, std::memory_order_acq_rel))
        return made;
    delete made;
    return existing;
}

bool FPlugDependencies::releaseInstance()
{
    delete gInstance.exchange(nullptr, std::memory_order_acq_rel);
    return true;
}

FUnknown* FPlugDependencies::getIdentity(FUnknown* object)
{
    if (!object)
        return nullptr;
    if (CmObject* framework = frameworkObject(object))
        return static_cast<FUnknown*>(framework);
    void* face = nullptr;
    if (object->queryInterface(FUnknown::iid.bytes(), &face) != 0 || !face)
        return nullptr;
    auto* identity = static_cast<FUnknown*>(face);
    // Only the address is kept, as a key; the reference is not.
    identity->release();
    return identity;
}

int32 FPlugDependencies::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid || !(FUnknown::iid.equals(iid) || IUpdateHandler::iid.equals(iid)))
        return -1;
    *obj = static_cast<IUpdateHandler*>(this);
    return 0;
}

int32 FPlugDependencies::addDependent(FUnknown* object, IDependent* dependent)
{
    FUnknown* key = getIdentity(object);
    if (!key || !dependent)
        return kResultFalse;
    FLock::Holder hold(lock);
    // A bucket that cannot grow is not the caller's fault to handle.
    if (bucketOf(key).add(FPlugDependency{key, dependent}))
        entries.fetch_add(1, std::memory_order_release);
    return kResultOk;
}

int32 FPlugDependencies::removeDependent(FUnknown* object, IDependent* dependent)
{
    FUnknown* key = getIdentity(object);
    if (!key)
        return kResultFalse;
    CmTLinkedList<FPlugDeferedChange> dropped;
    {
        FLock::Holder hold(lock);
        Bucket& bucket = bucketOf(key);
        const FPlugDependency probe{key, nullptr};
        const int32 first = bucket.indexOfEqual(probe);
        bool stillRegistered = false;
        bool removed = false;
        for (int32 index = first; index >= 0 && index < bucket.getCount() && bucket.at(index) == probe;) {
            if (!removed && bucket.at(index).dependent == dependent) {
                bucket.removeAt(index);
                entries.fetch_sub(1, std::memory_order_release);
                removed = true;
                continue;
            }
            stillRegistered = stillRegistered || bucket.at(index).dependent == dependent;
            ++index;
        }
        // A running notification skips a dependent that no longer observes
        // the object; one still registered once more is called as collected.
        if (removed && !stillRegistered)
            FPlugUpdateData::strike(running, key, dependent);
        if (!bucket.containsEqual(probe))
            while (deferred.remove(FPlugDeferedChange{key, 0}))
                dropped.append(FPlugDeferedChange{key, 0});
    }
    // Outside the lock: a release may destroy the object, whose destructor
    // may well call back into this registry.
    while (!dropped.isEmpty())
        dropped.removeFirst().key->release();
    return kResultOk;
}

int32 FPlugDependencies::changed(FUnknown* object, int32 message)
{
    // A framework object's own changed reaches both registries and its onChanged.
    if (CmObject* framework = frameworkObject(object)) {
        framework->changed(message);
        return kResultOk;
    }
    FUnknown* key = getIdentity(object);
    if (!key)
        return kResultFalse;
    notifyDependents(key, message);
    return kResultOk;
}

int32 FPlugDependencies::deferChanged(FUnknown* object, int32 message)
{
    // Framework objects queue in FDependencies, before this lock is taken:
    // the lock order is FDependencies first.
    if (CmObject* framework = frameworkObject(object)) {
        if (FDependencies* registry = FDependencies::instance())
            registry->deferChanged(framework, message);
        else
            framework->onChanged(message);
        return kResultOk;
    }
    FUnknown* key = getIdentity(object);
    if (!key)
        return kResultFalse;
    FLock::Holder hold(lock);
    // Nobody observes it, and such an object has no onChanged to call.
    if (!bucketOf(key).containsEqual(FPlugDependency{key, nullptr}) || isQueuedLocked(key, message))
        return kResultOk;
    object->addRef();
    deferred.append(FPlugDeferedChange{key, message});
    return kResultOk;
}

bool FPlugDependencies::isQueuedLocked(FUnknown* key, int32 message)
{
    CmTLinkedListIterator<FPlugDeferedChange> walk(&deferred);
    while (!walk.isDone()) {
        const FPlugDeferedChange& change = walk.next();
        if (change.key == key && change.message == message)
            return true;
    }
    return false;
}

bool FPlugDependencies::hasDependents(FUnknown* key)
{
    if (!key || !isObservingAnything())
        return false;
    FLock::Holder hold(lock);
    return bucketOf(key).containsEqual(FPlugDependency{key, nullptr});
}

bool FPlugDependencies::notifyDependents(FUnknown* key, int32 message)
{
    if (!key || !isObservingAnything())
        return false;
    FDependentSnapshot<IDependent> dependents;
    FPlugUpdateData update;
    {
        FLock::Holder hold(lock);
        dependents.collect(bucketOf(key), FPlugDependency{key, nullptr}, FDependencies::kMaxDependents);
        update.object = key;
        update.dependents = dependents.data();
        update.count = dependents.getCount();
        if (update.count > 0)
            running.push(update);
    }

    for (int32 i = 0; i < update.count; ++i)
        if (IDependent* dependent = update.at(i))
            dependent->update(key, message);

    if (update.count > 0) {
        FLock::Holder hold(lock);
        running.remove(update);
    }
    return update.count > 0;
}

void FPlugDependencies::deliverDeferredChanges()
{
    for (;;) {
        FPlugDeferedChange change;
        {
            FLock::Holder hold(lock);
            if (deferred.isEmpty())
                return;
            change = deferred.removeFirst();
        }
        changed(change.key, change.message);
        change.key->release();
    }
}
