#pragma once
#include <atomic>
#include <cstdint>

#include "containers/CmTLinkedList.h"
#include "containers/CmTOrderedArray.h"
#include "core/FDependencies.h"
#include "core/FLock.h"
#include "core/IDependent.h"
#include "core/IUpdateHandler.h"

// One component-side entry: dependent observes the object whose identity is
// key. Ordered by the key's full address, as Dependency.
struct FPlugDependency
{
    FUnknown* key = nullptr;
    IDependent* dependent = nullptr;

    bool operator==(const FPlugDependency& other) const { return key == other.key; }
    bool operator<(const FPlugDependency& other) const { return address(key) < address(other.key); }
    bool operator>(const FPlugDependency& other) const { return other < *this; }
    static std::uintptr_t address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }
};

// A queued component change; the queue holds one reference to the object
// while it waits. Equal by key only.
struct FPlugDeferedChange
{
    FUnknown* key = nullptr;
    int32 message = 0;

    bool operator==(const FPlugDeferedChange& other) const { return key == other.key; }
};

// A component-side notification in progress, as FUpdateData.
using FPlugUpdateData = FUpdateRecord<FUnknown, IDependent>;

// The dependency registry for objects known only by an interface, offered to
// components as the IUpdateHandler host service; its observers are
// IDependents. A framework object is keyed by its own address, so changes of
// it reach observers here and in FDependencies alike, and its deferred
// changes are queued in FDependencies. One instance, made by getInstance on
// first use and deleted by releaseInstance at shut-down; addRef and release
// count nothing. Any thread; the lock is never held while dependents run, and
// is taken only after FDependencies' lock, never before it. A dependent
// removed (its last registration for the object) while a notification runs is
// skipped by it.
class FPlugDependencies final : public IUpdateHandler
{
public:
    static FPlugDependencies* getInstance();
    // The instance when there is one; never makes it.
    static FPlugDependencies* existingInstance() { return gInstance.load(std::memory_order_acquire); }
    // Deletes the instance; changes still queued are dropped without
    // releasing their references (their modules may be gone by now).
    static bool releaseInstance();

    // The key of an object: a framework object's own address, else the
    // object's FUnknown face, so that every interface of one object gives the
    // same key; null when neither can be had.
    static FUnknown* getIdentity(FUnknown* object);

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

    int32 addDependent(FUnknown* object, IDependent* dependent) override;
    int32 removeDependent(FUnknown* object, IDependent* dependent) override;
    int32 changed(FUnknown* object, int32 message) override;
    int32 deferChanged(FUnknown* object, int32 message) override;

    // Both answer at once, without the lock, while nobody observes anything
    // here (the usual case for framework objects).
    bool hasDependents(FUnknown* key);
    // Calls update(key, message) on the key's dependents in the order added;
    // true when there was any.
    bool notifyDependents(FUnknown* key, int32 message);
    // Delivers every queued change, including those queued meanwhile.
    void deliverDeferredChanges();

private:
    static constexpr int32 kBucketCount = 16;
    using Bucket = CmTOrderedArray<FPlugDependency>;

    FPlugDependencies() = default;
    ~FPlugDependencies() = default;

    static int32 bucketIndex(const void* key)
    {
        return static_cast<int32>((FPlugDependency::address(key) >> 8) & 0xF);
    }
    Bucket& bucketOf(const FUnknown* key) { return buckets[bucketIndex(key)]; }
    bool isQueuedLocked(FUnknown* key, int32 message);
    bool isObservingAnything() const { return entries.load(std::memory_order_acquire) > 0; }

    FLock lock;
    Bucket buckets[kBucketCount];
    std::atomic<int32> entries{0};  // in all buckets; changed under the lock
    CmTLinkedList<FPlugDeferedChange> deferred;  // first in, first out
    FRunningList<FPlugUpdateData> running;

    static std::atomic<FPlugDependencies*> gInstance;
};
