#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "core/CmObject.h"

// The dependency registry: which objects observe which other objects, and the
// queue of deferred changes that the main loop delivers once per pass with
// deliverDeferredChanges(). CmObject's addDependent/removeDependent/changed/
// deferChanged forward here while a registry is installed (instance()).
// The registry keeps plain pointers, no references: an observed object must
// remove its dependents and queued changes before it dies, and a dependent
// must remove itself. Any thread may call every operation; the lock is never
// held while dependents (update) or objects (onChanged) are called.
// TODO: the bucketed registry (address-hashed ordered buckets, fixed
// collection array, component dependents) replaces this flat table.
class FDependencies : public CmObject
{
    CM_REGISTERED_CLASS(FDependencies, CmObject)

public:
    // Only this many dependents of one object are told of one change.
    static constexpr int32 kMaxDependents = 5000;

    // The first registry constructed installs itself as the global one;
    // destroying the installed registry clears the global pointer.
    FDependencies();
    FDependencies(const FDependencies& other);  // copies entries and queue; never installs over another
    ~FDependencies() override;

    static FDependencies* instance() { return gInstance.load(std::memory_order_acquire); }

    using CmObject::addDependent;
    using CmObject::changed;
    using CmObject::removeDependent;

    // False when either is null. The same pair may be added more than once.
    bool addDependent(CmObject* object, CmObject* dependent);
    // Either may be null, not both (then false). Both given: removes every entry
    // of the pair; object only: every entry of the object; dependent only: the
    // dependent from every object. An object left without dependents loses its
    // queued changes (not in the dependent-only form).
    bool removeDependent(CmObject* object, CmObject* dependent);
    // Calls update(object, message) on each dependent in the order they were
    // added; true when there was at least one. Does not call onChanged.
    bool changed(CmObject* object, int32 message);
    // Queues the change (merging an identical queued one); an object without
    // dependents gets its onChanged at once instead.
    void deferChanged(CmObject* object, int32 message);
    void deferChanged(int32 message) override;  // the registry never queues a change of itself
    void cancelDeferredChanges(CmObject* object);
    // Delivers queued changes (all, or only the object's): update on each
    // dependent, then the object's onChanged. Changes queued meanwhile are
    // delivered in the same pass, except those of an object whose notification
    // is running right now, which wait for the next pass.
    void deliverDeferredChanges(CmObject* object = nullptr);

private:
    struct Dependency
    {
        CmObject* object;
        CmObject* dependent;
    };
    struct DeferedChange
    {
        CmObject* object;
        int32 message;
    };
    // One running changed() call; an entry set to null was removed meanwhile.
    struct FUpdateData
    {
        CmObject* object;
        std::vector<CmObject*> dependents;
    };

    bool hasDependentsLocked(const CmObject* object) const;
    bool isNotifyingLocked(const CmObject* object) const;
    void cancelLocked(const CmObject* object);
    bool takeNextLocked(CmObject* object, DeferedChange& change);

    mutable std::recursive_mutex lock;
    std::vector<Dependency> entries;          // in the order of addition
    std::deque<DeferedChange> deferred;       // first in, first out
    std::vector<FUpdateData*> updateStack;    // newest last

    static std::atomic<FDependencies*> gInstance;
};
