#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

#include "containers/CmTOrderedArray.h"
#include "core/FTypes.h"

// The links of something in progress that lives in a call's own frame and
// is listed in a registry while it runs (FRunningList).
template <typename Item>
struct FRunningLink
{
    Item* below = nullptr;
    Item* above = nullptr;
};

// Everything of one kind in progress right now, on any thread, newest on top.
// The items live in the frames of the calls that run them, so listing one
// costs no allocation. Not locked: its owner's lock guards it.
template <typename Item>
class FRunningList
{
public:
    void push(Item& item)
    {
        item.below = top;
        item.above = nullptr;
        if (top)
            top->above = &item;
        top = &item;
    }
    // Any item, not only the top one: calls on other threads end in any order.
    void remove(Item& item)
    {
        if (item.above)
            item.above->below = item.below;
        else
            top = item.below;
        if (item.below)
            item.below->above = item.above;
        item.below = item.above = nullptr;
    }
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (Item* item = top; item; item = item->below)
            visit(*item);
    }
    bool isEmpty() const { return top == nullptr; }

private:
    Item* top = nullptr;
};

// One notification in progress: the dependents its call copied out of the
// registry. An entry is set to null when its dependent is removed meanwhile,
// so the call skips it; entries are read and struck off atomically, since
// another thread may strike one while the call runs. A record may stay listed
// between notifications (a delivery pass lists one for all its changes): its
// object is null then, which its owner may set without the lock.
template <typename Object, typename Dependent>
struct FUpdateRecord : FRunningLink<FUpdateRecord<Object, Dependent>>
{
    std::atomic<Object*> object{nullptr};
    Dependent** dependents = nullptr;
    int32 count = 0;

    // The dependent at index, null when it was struck off.
    Dependent* at(int32 index) const
    {
        return std::atomic_ref<Dependent*>(dependents[index]).load(std::memory_order_acquire);
    }

    // Sets to null every copy of dependent held by the running notifications
    // of object (of every object when it is null). Call under the lock that
    // guards running.
    static void strike(const FRunningList<FUpdateRecord>& running, const Object* object, const Dependent* dependent)
    {
        running.forEach([&](FUpdateRecord& record) {
            const Object* notifying = record.object.load(std::memory_order_acquire);
            if (!notifying || (object && notifying != object))
                return;
            for (int32 i = 0; i < record.count; ++i) {
                std::atomic_ref<Dependent*> slot(record.dependents[i]);
                if (slot.load(std::memory_order_relaxed) == dependent)
                    slot.store(nullptr, std::memory_order_release);
            }
        });
    }

    // True when a notification of object is running, here or on another thread.
    static bool isRunning(const FRunningList<FUpdateRecord>& running, const Object* object)
    {
        bool found = false;
        running.forEach([&](const FUpdateRecord& record) {
            found = found || record.object.load(std::memory_order_acquire) == object;
        });
        return found;
    }
};

// The dependents of one observed object, copied out of the registry under its
// lock so that they can be called without it. Small runs stay in the object;
// longer ones use a block that each thread keeps for its next long run, so
// that an object with many dependents costs no allocation per change (a fixed
// block of the full limit would cost every nested notification its whole
// size in stack). Fill it under the registry's lock; read it through the
// update record it describes.
template <typename Dependent>
class FDependentSnapshot
{
public:
    FDependentSnapshot() = default;
    FDependentSnapshot(const FDependentSnapshot&) = delete;
    FDependentSnapshot& operator=(const FDependentSnapshot&) = delete;
    ~FDependentSnapshot() { giveBack(); }

    // Copies at most limit of count dependents.
    void collect(Dependent* const* from, int32 count, int32 limit)
    {
        Dependent** to = reserve(count < limit ? count : limit);
        for (int32 i = 0; i < size; ++i)
            to[i] = from[i];
    }
    // Copies the dependents of the run of entries equal to probe, in bucket
    // order, at most limit of them.
    template <typename Entry>
    void collect(const CmTOrderedArray<Entry>& bucket, const Entry& probe, int32 limit)
    {
        const int32 first = bucket.indexOfEqual(probe);
        int32 end = first < 0 ? 0 : first;
        while (first >= 0 && end < bucket.getCount() && end - first < limit && bucket.at(end) == probe)
            ++end;
        Dependent** to = reserve(first < 0 ? 0 : end - first);
        for (int32 i = 0; i < size; ++i)
            to[i] = bucket.at(first + i).dependent;
    }

    int32 getCount() const { return size; }
    Dependent** data() { return block ? block.get() : inlineSlots; }

private:
    static constexpr int32 kInline = 16;

    // A thread's block for long runs, kept between notifications.
    struct Spare
    {
        std::unique_ptr<Dependent*[]> block;
        int32 capacity = 0;
    };
    static Spare& spare()
    {
        thread_local Spare kept;
        return kept;
    }

    Dependent** reserve(int32 count)
    {
        size = count;
        if (count <= kInline || count <= blockCapacity)
            return data();
        giveBack();
        Spare& kept = spare();
        if (kept.capacity >= count) {
            block = std::move(kept.block);
            blockCapacity = kept.capacity;
            kept.capacity = 0;
        } else {
            block = std::make_unique<Dependent*[]>(static_cast<std::size_t>(count));
            blockCapacity = count;
        }
        return block.get();
    }
    // A nested notification may hold a block too; the thread keeps the larger.
    void giveBack()
    {
        if (!block)
            return;
        Spare& kept = spare();
        if (blockCapacity > kept.capacity) {
            kept.block = std::move(block);
            kept.capacity = blockCapacity;
        }
        block.reset();
        blockCapacity = 0;
    }

    Dependent* inlineSlots[kInline];
    std::unique_ptr<Dependent*[]> block;
    int32 blockCapacity = 0;
    int32 size = 0;
};
