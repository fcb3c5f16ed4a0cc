#include "core/FDependencies.h"

#include "core/FPlugDependencies.h"

CM_REGISTER_CLASS(FDependencies, CmObject, 0);

constinit std::atomic<FDependencies*> FDependencies::gInstance{nullptr};

FDependencies::FDependencies() = default;

FDependencies::FDependencies(ProcessRegistry)
{
    gInstance.store(this, std::memory_order_release);
}

// The process's registry. Objects built and destroyed by the static
// initialisers and destructors of other units observe each other through it,
// so it is made before every one of them (the first priority open to
// programs) and, made first, destroyed after them all.
struct FDependenciesProcessRegistry
{
    FDependencies registry{FDependencies::ProcessRegistry{}};
};
[[gnu::init_priority(101)]] static FDependenciesProcessRegistry gProcessDependencies;

FDependencies::FDependencies(const FDependencies& other) : CmObject(other)
{
    FLock::Holder hold(other.lock);
    for (int32 i = 0; i < kBucketCount; ++i)
        buckets[i].addAll(other.buckets[i]);
    deferred.addAll(other.deferred);
}

FDependencies::~FDependencies()
{
    FDependencies* self = this;
    gInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

CmObject* FDependencies::clone() const
{
    return new FDependencies(*this);
}

bool FDependencies::hasEntryLocked(CmObject* object)
{
    return bucketOf(object).containsEqual(Dependency{object, nullptr});
}

bool FDependencies::isNotifyingLocked(const CmObject* object)
{
    CmTLinkedListIterator<FUpdateData> walk(&updateStack);
    while (!walk.isDone())
        if (walk.next().object == object)
            return true;
    return false;
}

bool FDependencies::isQueuedLocked(CmObject* object, int32 message)
{
    CmTLinkedListIterator<DeferedChange> walk(&deferred);
    while (!walk.isDone()) {
        const DeferedChange& change = walk.next();
        if (change.object == object && change.message == message)
            return true;
    }
    return false;
}

void FDependencies::cancelLocked(CmObject* object)
{
    while (deferred.remove(DeferedChange{object, 0})) {
    }
}

void FDependencies::requeueLocked(CmTLinkedList<DeferedChange>& retry)
{
    while (!retry.isEmpty())
        deferred.append(retry.removeFirst());
}

bool FDependencies::addDependent(CmObject* object, CmObject* dependent)
{
    if (!object || !dependent)
        return false;
    FLock::Holder hold(lock);
    return bucketOf(object).add(Dependency{object, dependent});
}

bool FDependencies::removeDependent(CmObject* object, CmObject* dependent)
{
    if (!object && !dependent)
        return false;
    FLock::Holder hold(lock);

    // A notification already running must not call a dependent removed now:
    // it may be gone by the time its turn comes.
    if (dependent)
        FDependentSnapshot<CmObject>::strike(updateStack, object, dependent);

    if (object) {
        Bucket& bucket = bucketOf(object);
        const Dependency probe{object, nullptr};
        bool othersLeft = false;
        int32 index = bucket.indexOfEqual(probe);
        if (index >= 0) {
            while (index < bucket.getCount() && bucket.at(index) == probe) {
                if (!dependent || bucket.at(index).dependent == dependent) {
                    bucket.removeAt(index);
                } else {
                    othersLeft = true;
                    ++index;
                }
            }
        }
        if (!othersLeft)
            cancelLocked(object);
        return true;
    }

    for (Bucket& bucket : buckets) {
        for (int32 index = 0; index < bucket.getCount();) {
            if (bucket.at(index).dependent == dependent)
                bucket.removeAt(index);
            else
                ++index;
        }
    }
    return true;
}

bool FDependencies::changed(CmObject* object, int32 message)
{
    if (!object)
        return false;

    FDependentSnapshot<CmObject> dependents;
    bool recorded = false;
    {
        FLock::Holder hold(lock);
        dependents.collect(bucketOf(object), Dependency{object, nullptr}, kMaxDependents);
        // Without a record nobody could strike a dependent removed meanwhile;
        // should the push fail, the notification runs all the same.
        if (dependents.getCount() > 0)
            recorded = updateStack.push(FUpdateData{object, dependents.data(), dependents.getCount()});
    }

    for (int32 i = 0; i < dependents.getCount(); ++i)
        if (CmObject* dependent = dependents.at(i))
            dependent->update(object, message);

    if (recorded) {
        // This call's own record, found by its block: with other threads
        // notifying too, the top record need not be ours.
        FLock::Holder hold(lock);
        updateStack.remove(FUpdateData{object, dependents.data(), dependents.getCount()});
    }

    int32 told = dependents.getCount();
    if (FPlugDependencies* components = FPlugDependencies::existingInstance())
        if (components->notifyDependents(static_cast<FUnknown*>(object), message))
            ++told;
    return told > 0;
}

void FDependencies::deferChanged(CmObject* object, int32 message)
{
    if (!object)
        return;
    {
        FLock::Holder hold(lock);
        FPlugDependencies* components = FPlugDependencies::existingInstance();
        const bool observed = hasEntryLocked(object)
                              || (components && components->hasDependents(static_cast<FUnknown*>(object)));
        if (observed) {
            if (!isQueuedLocked(object, message))
                deferred.append(DeferedChange{object, message});
            return;
        }
    }
    // Nobody listens: nothing to defer, the object hears of its change at once.
    object->onChanged(message);
}

void FDependencies::deferChanged(int32)
{
}

void FDependencies::cancelDeferredChanges(CmObject* object)
{
    if (!object)
        return;
    FLock::Holder hold(lock);
    cancelLocked(object);
}

void FDependencies::deliver(const DeferedChange& change, bool busy, CmTLinkedList<DeferedChange>& retry)
{
    // An object whose dependents are being called right now (further up this
    // call chain or on another thread) would notify them re-entrantly: its
    // change waits for the next pass.
    if (busy)
        retry.append(change);
    else if (changed(change.object, change.message))
        change.object->onChanged(change.message);
}

void FDependencies::deliverDeferredChanges(CmObject* object)
{
    CmTLinkedList<DeferedChange> retry;
    for (;;) {
        DeferedChange change;
        bool busy = false;
        {
            FLock::Holder hold(lock);
            if (object) {
                const DeferedChange& found = deferred.findEqual(DeferedChange{object, 0});
                if (deferred.isNullElement(found))
                    break;
                change = found;
                deferred.remove(change);
            } else {
                if (deferred.isEmpty())
                    break;
                change = deferred.removeFirst();
            }
            busy = isNotifyingLocked(change.object);
        }
        deliver(change, busy, retry);
    }

    if (!object)
        if (FPlugDependencies* components = FPlugDependencies::existingInstance())
            components->deliverDeferredChanges();

    if (!retry.isEmpty()) {
        FLock::Holder hold(lock);
        requeueLocked(retry);
    }
}
