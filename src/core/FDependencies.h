#pragma once
#include <atomic>
#include <vector>

#include "core/CmObject.h"
#include "core/FDependenciesQueue.h"
#include "core/FDependenciesRunning.h"
#include "core/FDependenciesTable.h"
#include "core/FLock.h"

using FUpdateData = FUpdateRecord<CmObject, CmObject>;

// The dependency registry: which objects observe which, and the queue of
// deferred changes that the main loop delivers once per pass with
// deliverDeferredChanges(). CmObject's addDependent/removeDependent/changed/
// deferChanged forward to the process's registry (instance()): one object
// with static lifetime, made before the static initialisers of any other unit
// and destroyed after them, after which instance() answers null. Registries
// constructed otherwise (clones, a test's own) are never installed.
// Plain pointers, no references: an observed object must cancel its queued
// changes before it dies, and a dependent must remove itself; one removed
// while a notification runs is skipped by it. Any thread may call everything;
// the lock is never held while update, onChanged or the component registry's
// dependents run. Deferred changes are delivered on the calling thread.
class FDependencies : public CmObject
{
    CM_REGISTERED_CLASS(FDependencies, CmObject)

public:
    // Only this many dependents of one object are told of one change.
    static constexpr int32 kMaxDependents = 5000;

    FDependencies();
    // Copies entries and queue (not the running notifications, which belong to
    // calls on the original).
    FDependencies(const FDependencies& other);
    ~FDependencies() override;

    static FDependencies* instance() { return gInstance.load(std::memory_order_acquire); }

    using CmObject::addDependent;
    using CmObject::changed;
    using CmObject::removeDependent;

    // False when either is null or there is no memory for the entry. The same pair may
    // be added more than once; it is then told of each change as often.
    bool addDependent(CmObject* object, CmObject* dependent);
    // Either may be null, not both (then false). Both given: removes every entry
    // of the pair; object only: every entry of the object; dependent only: the
    // dependent from every object. An object left without dependents loses its
    // queued changes (not in the dependent-only form).
    bool removeDependent(CmObject* object, CmObject* dependent);
    // Calls update(object, message) on each dependent in the order they were
    // added, then tells the component registry's dependents of the object;
    // true when there was at least one in either. Does not call onChanged.
    bool changed(CmObject* object, int32 message);
    // Queues the change (an identical queued one absorbs it); an object that
    // nobody observes gets its onChanged at once instead.
    void deferChanged(CmObject* object, int32 message);
    void deferChanged(int32 message) override;  // the registry never queues a change of itself
    void cancelDeferredChanges(CmObject* object);
    // Delivers queued changes (all, or only the object's): update on each
    // dependent, then the object's onChanged when anyone was told. Changes
    // queued meanwhile are delivered in the same pass, except those of an
    // object whose notification is running right now (on any thread), which
    // are queued again for the next pass. The pass for all objects ends with
    // the component registry's queue.
    void deliverDeferredChanges(CmObject* object = nullptr);

private:
    // Only the process's registry is made with this; it installs itself.
    struct ProcessRegistry
    {
    };
    explicit FDependencies(ProcessRegistry);
    friend struct FDependenciesProcessRegistry;

    // One deliverDeferredChanges call in progress. Its update record stays
    // listed for the whole pass, so that a change costs it no second lock to
    // end its notification. The changes it has taken off the queue stay
    // cancellable through it: cancelling an object strikes the change being
    // delivered and those postponed to the next pass.
    struct DeliveryPass : FRunningLink<DeliveryPass>
    {
        std::atomic<CmObject*> delivering{nullptr};  // null once cancelled
        FDependentSnapshot<CmObject> dependents;
        FUpdateData update;
        std::vector<DeferedChange> postponed;
    };

    // All under the lock.
    void queueLocked(FObservedObject& record, CmObject* object, int32 message);
    bool takeNextLocked(CmObject* only, DeferedChange& change, FObservedObject*& record);
    // Copies the object's dependents into dependents and describes them in
    // update (which the caller lists, unless it is listed already).
    void collectLocked(const FObservedObject* record, CmObject* object, FDependentSnapshot<CmObject>& dependents,
                       FUpdateData& update);
    void dropQueuedLocked(CmObject* object);
    void requeueLocked(const std::vector<DeferedChange>& postponed);

    // Calls the dependents described in update; a pass's change stops being
    // told as soon as it is cancelled.
    static void callDependents(CmObject* object, int32 message, const FUpdateData& update, const DeliveryPass* pass);
    // Tells the component registry's dependents; true when there were any.
    static bool tellComponents(CmObject* object, int32 message);
    static bool isLive(const DeliveryPass* pass)
    {
        return !pass || pass->delivering.load(std::memory_order_acquire) != nullptr;
    }

    mutable FLock lock;
    FObservedObjects objects;
    FDeferredQueue queue;
    FRunningList<FUpdateData> running;
    FRunningList<DeliveryPass> passes;

    static std::atomic<FDependencies*> gInstance;
};
