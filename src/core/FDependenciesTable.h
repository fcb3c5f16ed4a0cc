#pragma once
#include <cstdint>
#include <memory>

#include "core/FDependenciesQueue.h"
#include "core/FTypes.h"

class CmObject;

// The dependents of one observed object, in the order they were added; the
// same dependent may be there more than once. Two fit in the list itself
// (most objects have one or two); more move to a block that doubles as it
// fills. Not locked: the registry's lock guards it.
class FDependentList
{
public:
    FDependentList() = default;
    FDependentList(const FDependentList& other);
    FDependentList& operator=(const FDependentList& other);
    FDependentList(FDependentList&& other) noexcept;
    FDependentList& operator=(FDependentList&& other) noexcept;

    int32 getCount() const { return count; }
    bool isEmpty() const { return count == 0; }
    CmObject* const* data() const { return block ? block.get() : inlineSlots; }

    // False when there is no memory for one more.
    bool add(CmObject* dependent);
    // Removes every copy of dependent, or every dependent when it is null.
    void remove(const CmObject* dependent);
    bool contains(const CmObject* dependent) const;

private:
    static constexpr int32 kInline = 2;
    CmObject** slots() { return block ? block.get() : inlineSlots; }

    CmObject* inlineSlots[kInline] = {};
    std::unique_ptr<CmObject*[]> block;
    int32 capacity = kInline;
    int32 count = 0;
};

// What the registry knows of one object: its dependents and its queued changes.
struct FObservedObject
{
    CmObject* object = nullptr;  // null in a free slot
    FDependentList dependents;
    FQueuedChain queued;

    // Nothing left to keep it for.
    bool isUnused() const { return dependents.isEmpty() && queued.isEmpty(); }
};

// The registry's records, one per object that has dependents or queued
// changes, found by the object's full address in an open-addressed table
// (linear probing, at most half full, shrunk as records go). Adding or
// erasing a record moves others: a record pointer is good until the next of
// either. Not locked: the registry's lock guards it.
class FObservedObjects
{
public:
    FObservedObjects() = default;
    FObservedObjects(const FObservedObjects& other);
    FObservedObjects(FObservedObjects&&) noexcept = default;
    FObservedObjects& operator=(FObservedObjects&&) noexcept = default;

    int32 getCount() const { return count; }
    int32 getCapacity() const { return capacity; }
    // Null when the object has no record.
    FObservedObject* find(const CmObject* object) const;
    // The object's record, made empty when it has none; null without memory.
    FObservedObject* findOrAdd(CmObject* object);
    // Erases the record when it is unused.
    void releaseIfUnused(FObservedObject* record);
    // Calls visit on every record; those it leaves unused are erased.
    template <typename Visit>
    void forEach(Visit visit);

private:
    static constexpr int32 kMinCapacity = 16;

    std::size_t homeOf(const CmObject* object) const
    {
        // Objects are at least 16 bytes apart; the multiplication spreads the
        // remaining bits over the top ones, which index the table.
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(object) >> 4;
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> shift);
    }
    std::size_t mask() const { return static_cast<std::size_t>(capacity) - 1; }
    bool resize(int32 newCapacity);
    void eraseAt(std::size_t index);
    void shrinkIfSparse();

    std::unique_ptr<FObservedObject[]> slots;
    int32 capacity = 0;
    int32 count = 0;
    int shift = 64;
};

template <typename Visit>
void FObservedObjects::forEach(Visit visit)
{
    if (count == 0)
        return;
    // Starting after a free slot, no run of records wraps past the start, so
    // an erase moves only records not visited yet into the slot just visited.
    std::size_t start = 0;
    while (slots[start].object)
        ++start;
    std::size_t visited = 0;
    while (visited < static_cast<std::size_t>(capacity)) {
        const std::size_t index = (start + 1 + visited) & mask();
        FObservedObject& record = slots[index];
        if (record.object) {
            visit(record);
            if (record.isUnused()) {
                eraseAt(index);
                continue;  // another record may have moved into this slot
            }
        }
        ++visited;
    }
    shrinkIfSparse();
}
