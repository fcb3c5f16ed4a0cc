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
    objects = FObservedObjects(other.objects);
    queue = FDeferredQueue(other.queue);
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

bool FDependencies::addDependent(CmObject* object, CmObject* dependent)
{
    if (!object || !dependent)
        return false;
    FLock::Holder hold(lock);
    FObservedObject* record = objects.findOrAdd(object);
    if (!record)
        return false;
    if (record->dependents.add(dependent))
        return true;
    objects.releaseIfUnused(record);
    return false;
}

bool FDependencies::removeDependent(CmObject* object, CmObject* dependent)
{
    if (!object && !dependent)
        return false;
    FLock::Holder hold(lock);

    // A notification already running must not call a dependent removed now:
    // it may be gone by the time its turn comes.
    if (dependent)
        FUpdateData::strike(running, object, dependent);

    if (!object) {
        // The queue stays as it is, even for objects left without dependents.
        objects.forEach([&](FObservedObject& record) { record.dependents.remove(dependent); });
        return true;
    }
    FObservedObject* record = objects.find(object);
    if (record)
        record->dependents.remove(dependent);
    if (!record || record->dependents.isEmpty())
        dropQueuedLocked(object);
    return true;
}

void FDependencies::collectLocked(const FObservedObject* record, CmObject* object,
                                  FDependentSnapshot<CmObject>& dependents, FUpdateData& update)
{
    if (record)
        dependents.collect(record->dependents.data(), record->dependents.getCount(), kMaxDependents);
    else
        dependents.collect(nullptr, 0, kMaxDependents);
    update.dependents = dependents.data();
    update.count = dependents.getCount();
    update.object.store(object, std::memory_order_release);
}

void FDependencies::callDependents(CmObject* object, int32 message, const FUpdateData& update,
                                   const DeliveryPass* pass)
{
    for (int32 i = 0; i < update.count && isLive(pass); ++i)
        if (CmObject* dependent = update.at(i))
            dependent->update(object, message);
}

bool FDependencies::tellComponents(CmObject* object, int32 message)
{
    FPlugDependencies* components = FPlugDependencies::existingInstance();
    return components && components->notifyDependents(static_cast<FUnknown*>(object), message);
}

bool FDependencies::changed(CmObject* object, int32 message)
{
    if (!object)
        return false;
    FDependentSnapshot<CmObject> dependents;
    FUpdateData update;
    {
        FLock::Holder hold(lock);
        collectLocked(objects.find(object), object, dependents, update);
        if (update.count > 0)
            running.push(update);
    }
    callDependents(object, message, update, nullptr);
    if (update.count > 0) {
        FLock::Holder hold(lock);
        running.remove(update);
    }
    const bool componentsTold = tellComponents(object, message);
    return update.count > 0 || componentsTold;
}

void FDependencies::deferChanged(CmObject* object, int32 message)
{
    if (!object)
        return;
    {
        FLock::Holder hold(lock);
        FObservedObject* record = objects.find(object);
        bool observed = record && !record->dependents.isEmpty();
        if (!observed)
            if (FPlugDependencies* components = FPlugDependencies::existingInstance())
                observed = components->hasDependents(static_cast<FUnknown*>(object));
        if (observed) {
            if (!record)
                record = objects.findOrAdd(object);
            // Without memory for the record the change is lost, as any
            // container's add would lose it.
            if (record)
                queueLocked(*record, object, message);
            return;
        }
    }
    // Nobody listens: nothing to defer, the object hears of its change at once.
    object->onChanged(message);
}

void FDependencies::deferChanged(int32)
{
}

void FDependencies::queueLocked(FObservedObject& record, CmObject* object, int32 message)
{
    queue.append(record.queued, object, message, [this](CmObject* queued) -> FQueuedChain& {
        // Every queued object has a record.
        return objects.find(queued)->queued;
    });
}

void FDependencies::dropQueuedLocked(CmObject* object)
{
    if (FObservedObject* record = objects.find(object)) {
        queue.cancel(record->queued);
        objects.releaseIfUnused(record);
    }
    passes.forEach([&](DeliveryPass& pass) {
        for (DeferedChange& change : pass.postponed)
            if (change.object == object)
                change.object = nullptr;
    });
}

void FDependencies::cancelDeferredChanges(CmObject* object)
{
    if (!object)
        return;
    FLock::Holder hold(lock);
    dropQueuedLocked(object);
    // A change of it being delivered right now is not told any further: the
    // object may be on its way out.
    passes.forEach([&](DeliveryPass& pass) {
        CmObject* delivering = object;
        pass.delivering.compare_exchange_strong(delivering, nullptr, std::memory_order_acq_rel);
    });
}

bool FDependencies::takeNextLocked(CmObject* only, DeferedChange& change, FObservedObject*& record)
{
    if (only) {
        record = objects.find(only);
    } else {
        if (!queue.first(change))
            return false;
        // The oldest change of all is the oldest of its object.
        record = objects.find(change.object);
    }
    return record && queue.takeFirstOf(record->queued, change);
}

void FDependencies::requeueLocked(const std::vector<DeferedChange>& postponed)
{
    for (const DeferedChange& change : postponed) {
        if (!change.object)
            continue;  // cancelled while it waited
        if (FObservedObject* record = objects.findOrAdd(change.object))
            queueLocked(*record, change.object, change.message);
    }
}

void FDependencies::deliverDeferredChanges(CmObject* only)
{
    DeliveryPass pass;
    {
        FLock::Holder hold(lock);
        passes.push(pass);
        running.push(pass.update);
    }
    for (;;) {
        DeferedChange change;
        {
            FLock::Holder hold(lock);
            FObservedObject* record = nullptr;
            if (!takeNextLocked(only, change, record))
                break;
            // An object whose dependents are being called right now (further
            // up this call chain or on another thread) would notify them
            // re-entrantly: its change waits for the next pass.
            if (FUpdateData::isRunning(running, change.object)) {
                pass.postponed.push_back(change);
                objects.releaseIfUnused(record);
                continue;
            }
            pass.delivering.store(change.object, std::memory_order_relaxed);
            collectLocked(record, change.object, pass.dependents, pass.update);
            objects.releaseIfUnused(record);
        }
        callDependents(change.object, change.message, pass.update, &pass);
        // Its notification is over; the record stays listed for the next.
        pass.update.object.store(nullptr, std::memory_order_release);
        const bool componentsTold = isLive(&pass) && tellComponents(change.object, change.message);
        if ((pass.update.count > 0 || componentsTold) && isLive(&pass))
            change.object->onChanged(change.message);
    }

    if (!only)
        if (FPlugDependencies* components = FPlugDependencies::existingInstance())
            components->deliverDeferredChanges();

    FLock::Holder hold(lock);
    running.remove(pass.update);
    passes.remove(pass);
    requeueLocked(pass.postponed);
}
