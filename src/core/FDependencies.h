#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "containers/CmTLinkedList.h"
#include "containers/CmTOrderedArray.h"
#include "containers/CmTStack.h"
#include "core/CmObject.h"
#include "core/FLock.h"

// One registry entry: dependent observes object. Entries are ordered by the
// observed object's full address (a 32-bit cut would let objects 4 GB apart
// in one bucket pass as the same object); the dependent takes no part in the
// order, so one object's dependents form one run, in the order they were added.
struct Dependency
{
    CmObject* object = nullptr;
    CmObject* dependent = nullptr;

    bool operator==(const Dependency& other) const { return object == other.object; }
    bool operator<(const Dependency& other) const { return address(object) < address(other.object); }
    bool operator>(const Dependency& other) const { return other < *this; }
    static std::uintptr_t address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }
};

// A queued change. Equal by object only: the queue's searches find an object's
// changes whatever their message.
struct DeferedChange
{
    CmObject* object = nullptr;
    int32 message = 0;

    bool operator==(const DeferedChange& other) const { return object == other.object; }
};

// One notification in progress: the dependents its call copied out of the
// registry. An entry is set to null when its dependent is removed meanwhile,
// so the call skips it. Equal by object and block: each call's block is its own.
template <typename Object, typename Dependent>
struct FUpdateRecord
{
    Object* object = nullptr;
    Dependent** dependents = nullptr;
    int32 count = 0;

    bool operator==(const FUpdateRecord& other) const
    {
        return object == other.object && dependents == other.dependents;
    }
};
using FUpdateData = FUpdateRecord<CmObject, CmObject>;

// The dependents of one observed object, copied out of its bucket under the
// registry's lock so that they can be called without it. Small runs stay in
// the object; longer ones go to the heap (a fixed block of the full limit would
// cost every nested notification its whole size in stack). Entries are read
// and struck off atomically: another thread may strike one while this call runs.
template <typename Dependent>
class FDependentSnapshot
{
public:
    FDependentSnapshot() = default;
    FDependentSnapshot(const FDependentSnapshot&) = delete;
    FDependentSnapshot& operator=(const FDependentSnapshot&) = delete;

    // Copies the dependents of the run of entries equal to probe, in bucket
    // order, at most limit of them. Call under the lock that guards bucket.
    template <typename Entry>
    void collect(const CmTOrderedArray<Entry>& bucket, const Entry& probe, int32 limit)
    {
        const int32 first = bucket.indexOfEqual(probe);
        if (first < 0)
            return;
        int32 end = first;
        while (end < bucket.getCount() && end - first < limit && bucket.at(end) == probe)
            ++end;
        count = end - first;
        if (count > kInline) {
            spilled = std::make_unique<Dependent*[]>(static_cast<std::size_t>(count));
            slots = spilled.get();
        }
        for (int32 i = 0; i < count; ++i)
            slots[i] = bucket.at(first + i).dependent;
    }

    int32 getCount() const { return count; }
    Dependent** data() { return slots; }
    // The dependent at index, null when it was struck off.
    Dependent* at(int32 index) const
    {
        return std::atomic_ref<Dependent*>(slots[index]).load(std::memory_order_acquire);
    }

    // Sets to null every copy of dependent held by the running notifications
    // of object (of every object when it is null). Call under the lock that
    // guards stack.
    template <typename Object>
    static void strike(CmTStack<FUpdateRecord<Object, Dependent>>& stack, const Object* object,
                       const Dependent* dependent)
    {
        CmTLinkedListIterator<FUpdateRecord<Object, Dependent>> walk(&stack);
        while (!walk.isDone()) {
            FUpdateRecord<Object, Dependent>& running = walk.next();
            if (object && running.object != object)
                continue;
            for (int32 i = 0; i < running.count; ++i) {
                std::atomic_ref<Dependent*> slot(running.dependents[i]);
                if (slot.load(std::memory_order_relaxed) == dependent)
                    slot.store(nullptr, std::memory_order_release);
            }
        }
    }

private:
    static constexpr int32 kInline = 16;
    Dependent* inlineSlots[kInline] = {};
    std::unique_ptr<Dependent*[]> spilled;
    Dependent** slots = inlineSlots;
    int32 count = 0;
};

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
    static constexpr int32 kBucketCount = 256;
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

    // False when either is null or the bucket cannot grow. The same pair may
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
    using Bucket = CmTOrderedArray<Dependency>;

    // Only the process's registry is made with this; it installs itself.
    struct ProcessRegistry
    {
    };
    explicit FDependencies(ProcessRegistry);
    friend struct FDependenciesProcessRegistry;

    static int32 bucketIndex(const void* object)
    {
        // One bucket per 4096-byte page modulo 256; the order inside a bucket
        // keeps objects of one page apart.
        return static_cast<int32>((Dependency::address(object) >> 12) & 0xFF);
    }
    Bucket& bucketOf(const CmObject* object) { return buckets[bucketIndex(object)]; }

    // All under the lock.
    bool hasEntryLocked(CmObject* object);
    bool isNotifyingLocked(const CmObject* object);
    bool isQueuedLocked(CmObject* object, int32 message);
    void cancelLocked(CmObject* object);
    void requeueLocked(CmTLinkedList<DeferedChange>& retry);

    // Delivers one change taken off the queue, or puts it on retry while the
    // object's dependents are being called.
    void deliver(const DeferedChange& change, bool busy, CmTLinkedList<DeferedChange>& retry);

    mutable FLock lock;
    Bucket buckets[kBucketCount];
    CmTLinkedList<DeferedChange> deferred;  // first in, first out
    CmTStack<FUpdateData> updateStack;      // newest on top

    static std::atomic<FDependencies*> gInstance;
};
