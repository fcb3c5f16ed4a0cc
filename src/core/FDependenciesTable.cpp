#include "core/FDependenciesTable.h"

#include <bit>
#include <new>
#include <utility>

FDependentList::FDependentList(const FDependentList& other)
{
    *this = other;
}

FDependentList& FDependentList::operator=(const FDependentList& other)
{
    if (this == &other)
        return *this;
    block.reset();
    capacity = kInline;
    count = 0;
    if (other.count > kInline) {
        block = std::make_unique<CmObject*[]>(static_cast<std::size_t>(other.count));
        capacity = other.count;
    }
    const CmObject* const* from = other.data();
    CmObject** to = slots();
    for (int32 i = 0; i < other.count; ++i)
        to[i] = const_cast<CmObject*>(from[i]);
    count = other.count;
    return *this;
}

FDependentList::FDependentList(FDependentList&& other) noexcept
{
    *this = std::move(other);
}

// The records move as the table changes; the source is left empty.
FDependentList& FDependentList::operator=(FDependentList&& other) noexcept
{
    if (this == &other)
        return *this;
    for (int32 i = 0; i < kInline; ++i)
        inlineSlots[i] = other.inlineSlots[i];
    block = std::move(other.block);
    capacity = std::exchange(other.capacity, kInline);
    count = std::exchange(other.count, 0);
    return *this;
}

bool FDependentList::add(CmObject* dependent)
{
    if (count == capacity) {
        const int32 larger = capacity * 2;
        std::unique_ptr<CmObject*[]> grown(new (std::nothrow) CmObject*[static_cast<std::size_t>(larger)]);
        if (!grown)
            return false;
        CmObject** from = slots();
        for (int32 i = 0; i < count; ++i)
            grown[i] = from[i];
        block = std::move(grown);
        capacity = larger;
    }
    slots()[count++] = dependent;
    return true;
}

void FDependentList::remove(const CmObject* dependent)
{
    CmObject** entries = slots();
    int32 kept = 0;
    for (int32 i = 0; i < count; ++i)
        if (dependent && entries[i] != dependent)
            entries[kept++] = entries[i];
    count = kept;
    // A list that emptied gives its block back; one that shrank keeps it.
    if (count == 0) {
        block.reset();
        capacity = kInline;
    }
}

bool FDependentList::contains(const CmObject* dependent) const
{
    const CmObject* const* entries = data();
    for (int32 i = 0; i < count; ++i)
        if (entries[i] == dependent)
            return true;
    return false;
}

FObservedObjects::FObservedObjects(const FObservedObjects& other)
    : capacity(other.capacity), count(other.count), shift(other.shift)
{
    if (capacity == 0)
        return;
    slots = std::make_unique<FObservedObject[]>(static_cast<std::size_t>(capacity));
    for (int32 i = 0; i < capacity; ++i)
        slots[i] = other.slots[i];
}

FObservedObject* FObservedObjects::find(const CmObject* object) const
{
    if (count == 0)
        return nullptr;
    for (std::size_t index = homeOf(object);; index = (index + 1) & mask()) {
        FObservedObject& record = slots[index];
        if (record.object == object)
            return &record;
        if (!record.object)
            return nullptr;
    }
}

FObservedObject* FObservedObjects::findOrAdd(CmObject* object)
{
    if (FObservedObject* found = find(object))
        return found;
    if ((count + 1) * 2 > capacity && !resize(capacity == 0 ? kMinCapacity : capacity * 2))
        return nullptr;
    std::size_t index = homeOf(object);
    while (slots[index].object)
        index = (index + 1) & mask();
    slots[index].object = object;
    ++count;
    return &slots[index];
}

void FObservedObjects::releaseIfUnused(FObservedObject* record)
{
    if (!record || !record->isUnused())
        return;
    eraseAt(static_cast<std::size_t>(record - slots.get()));
    shrinkIfSparse();
}

void FObservedObjects::eraseAt(std::size_t index)
{
    // Records after it in its run move back into the gap unless that would
    // put them before their home slot, so that every search still finds
    // them before it meets a free slot.
    std::size_t gap = index;
    for (std::size_t next = (gap + 1) & mask(); slots[next].object; next = (next + 1) & mask()) {
        const std::size_t home = homeOf(slots[next].object);
        if (((next - home) & mask()) >= ((next - gap) & mask())) {
            slots[gap] = std::move(slots[next]);
            gap = next;
        }
    }
    slots[gap] = FObservedObject{};
    --count;
}

void FObservedObjects::shrinkIfSparse()
{
    if (capacity > kMinCapacity && count * 8 < capacity)
        resize(capacity / 2);
}

bool FObservedObjects::resize(int32 newCapacity)
{
    std::unique_ptr<FObservedObject[]> grown(new (std::nothrow) FObservedObject[static_cast<std::size_t>(newCapacity)]);
    if (!grown)
        return false;
    std::unique_ptr<FObservedObject[]> old = std::move(slots);
    const int32 oldCapacity = capacity;
    slots = std::move(grown);
    capacity = newCapacity;
    shift = 64 - std::countr_zero(static_cast<unsigned>(newCapacity));
    for (int32 i = 0; i < oldCapacity; ++i) {
        if (!old[i].object)
            continue;
        std::size_t index = homeOf(old[i].object);
        while (slots[index].object)
            index = (index + 1) & mask();
        slots[index] = std::move(old[i]);
    }
    return true;
}
