/*
 * Implements three list layouts with one set of templates; the public functions are thin wrappers
 * that pick a layout by key and container type. A layout struct supplies the entry, container and
 * key types and a validity test. From there indexIn finds a position, obtain finds or creates the
 * entry, and store or storeHeld puts the value into it. Callers pass the address of their
 * container pointer because a store may have to create the container. Entries and objects returned
 * by lookups gain no reference, so they must not be released by the caller.
 */
#include "archive/FAttributeList.h"

#include <type_traits>

#include "containers/CmArray.h"
#include "containers/CmOrderedArray.h"

namespace {

// Each thread has its own total, so counting needs no lock. Only the linear branch of indexIn adds
// to it; binary searches leave it unchanged.
thread_local int64 walked = 0;

template <typename Array>
Array* newList()
{
    // The list owns its entries: adding hands over the creator's reference.
    auto* array = new Array(0, 10);
    array->setOwnership(CmContainer::kOwned);
    return array;
}

// The three list kinds: entry class, key, container and how a key is found.
// Lookups compare keys directly, without a temporary key entry, so a lookup
// allocates nothing; the order is the one the entries' compare keeps.
struct SortedByName
{
    using Entry = FStringIDAttribute;
    using Array = CmOrderedArray;
    using Key = const char*;
    static bool valid(Key name) { return name != nullptr; }
    // The sign is seen from the entry: negative means the entry sorts before the key, which sends
    // indexIn to the upper half.
    static int32 order(const Entry* entry, Key name) { return entry->getName().compare(name, 1); }
};

struct SortedById
{
    using Entry = FIntIDAttribute;
    using Array = CmOrderedArray;
    using Key = uint32;
    // Any number is a usable key, 0 included.
    static bool valid(Key) { return true; }
    static int32 order(const Entry* entry, Key id)
    {
        // The ids are compared, not subtracted, because an unsigned difference loses its sign: 1 -
        // 4000000000 wraps to 294967297, which would place 1 after the larger id.
        return entry->getID() == id ? 0 : entry->getID() > id ? 1 : -1;
    }
};

struct InsertionByName
{
    using Entry = FStringIDAttribute;
    using Array = CmArray;
    using Key = const char*;
    static bool valid(Key name) { return name != nullptr; }
};

template <typename Kind>
typename Kind::Entry* entryAt(const typename Kind::Array* array, int32 index)
{
    return static_cast<typename Kind::Entry*>(array->at(index));
}

template <typename Kind>
int32 indexIn(const typename Kind::Array* array, typename Kind::Key key)
{
    if (!array || !Kind::valid(key))
        return -1;
    // The branch not taken is discarded at compile time, so InsertionByName can do without an
    // order function.
    if constexpr (std::is_same_v<typename Kind::Array, CmArray>) {
        const int32 count = array->getCount();
        for (int32 i = 0; i < count; ++i)
            if (entryAt<Kind>(array, i)->getName().compare(key, 1) == 0) {
                // A hit at index 2 counts three comparisons; a miss in a list of five counts five.
                walked += i + 1;
                return i;
            }
        walked += count;
        return -1;
    } else {
        int32 low = 0;
        // An empty list gives high = -1, so the loop is skipped and the answer is -1. With ids 10,
        // 20, 30, 40 and key 30, middle is first 1 (20 is too small), then low becomes 2, middle
        // is 2 and the entry is found.
        int32 high = array->getCount() - 1;
        while (low <= high) {
            const int32 middle = low + (high - low) / 2;
            const int32 order = Kind::order(entryAt<Kind>(array, middle), key);
            if (order == 0)
                return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return -1;
    }
}

template <typename Kind>
typename Kind::Entry* findIn(typename Kind::Array* const* list, typename Kind::Key key)
{
    // Both a null cell address and a cell that holds no container yet count as "not found".
    const int32 index = list ? indexIn<Kind>(*list, key) : -1;
    return index < 0 ? nullptr : entryAt<Kind>(*list, index);
}

// The entry under the key, created (with the list) when absent; null for an
// invalid key or a refused insertion.
template <typename Kind>
typename Kind::Entry* obtain(typename Kind::Array** list, typename Kind::Key key, int32 marks)
{
    if (!list || !Kind::valid(key))
        return nullptr;
    if (auto* entry = findIn<Kind>(list, key))
        return entry;
    if (!*list)
        *list = newList<typename Kind::Array>();
    // The key is given at construction because a sorted container needs it to place the entry. The
    // value can follow after insertion, since the order depends on the key alone.
    auto* entry = new typename Kind::Entry(key, marks);
    if (!(*list)->add(entry)) {
        // The list did not take the creator's reference, so it is dropped here or the entry would
        // leak.
        entry->release();
        return nullptr;
    }
    return entry;
}

template <typename Kind, typename Set>
bool store(typename Kind::Array** list, typename Kind::Key key, int32 marks, Set set)
{
    auto* entry = obtain<Kind>(list, key, marks);
    if (entry)
        set(*entry);
    return entry != nullptr;
}

uint16 ownershipOf(int32 kind)
{
    // Any kind other than 1 or 2 is treated as a plain pointer.
    return kind == 1 ? FAttributeValue::kOwned : kind == 2 ? FAttributeValue::kShared : 0;
}

// Objects and interfaces alike: a null one removes the entry, a refused
// store drops a reference handed over with kind 1.
template <typename Kind, typename Held>
bool storeHeld(typename Kind::Array** list, typename Kind::Key key, Held* held, int32 kind, int32 marks,
               void (FAttributeValue::*setter)(Held*, uint16))
{
    // This comes before the null test, so storing null under a valid key leaves an empty container
    // in a cell that was null.
    if (list && Kind::valid(key) && !*list)
        *list = newList<typename Kind::Array>();
    if (!held) {
        const int32 index = list ? indexIn<Kind>(*list, key) : -1;
        if (index >= 0)
            (*list)->removeAt(index);
        // Removing a key that was not there still counts as success; only a null cell address or
        // an invalid key gives false.
        return list && Kind::valid(key);
    }
    auto* entry = obtain<Kind>(list, key, marks);
    if (!entry) {
        // Only kind 1 handed a reference over. With kind 0 or 2 the caller's reference is not ours
        // to drop, and the entry's own has not been added yet.
        if (kind == 1)
            held->release();
        return false;
    }
    (entry->*setter)(held, ownershipOf(kind));
    return true;
}

template <typename Kind>
CmObject* objectIn(typename Kind::Array* const* list, typename Kind::Key key, const char* className)
{
    const auto* entry = findIn<Kind>(list, key);
    CmObject* object = entry ? entry->resolveObject() : nullptr;
    // An object of the wrong class is reported like an absent one, so null alone does not prove
    // that the key is free.
    if (object && className && !object->isKindOf(className))
        return nullptr;
    return object;
}

}  // namespace

// ---- the list object --------------------------------------------------------

FAttributeList::FAttributeList(const FAttributeList& other)
{
    if (other.array)
        copyFrom(&array, other.array);
}

FAttributeList& FAttributeList::operator=(const FAttributeList& other)
{
    // Self-assignment is covered by copyFrom, which returns early when both sides name the same
    // container.
    copyFrom(&array, other.array);
    return *this;
}

FAttributeList::~FAttributeList()
{
    // A null source is copyFrom's way of releasing the container.
    copyFrom(&array, nullptr);
}

bool FAttributeList::isEmpty() const
{
    return !array || array->isEmpty();
}

// ---- by name, sorted --------------------------------------------------------

int32 FAttributeList::indexOf(CmOrderedArray* const* list, const char* name)
{
    return list ? indexIn<SortedByName>(*list, name) : -1;
}

FStringIDAttribute* FAttributeList::find(CmOrderedArray* const* list, const char* name)
{
    return findIn<SortedByName>(list, name);
}

bool FAttributeList::setInt(CmOrderedArray** list, const char* name, int64 value, int32 marks)
{
    return store<SortedByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setInt(value); });
}

bool FAttributeList::setFloat(CmOrderedArray** list, const char* name, double value, int32 marks)
{
    return store<SortedByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setFloat(value); });
}

bool FAttributeList::setString(CmOrderedArray** list, const char* name, const char* text, bool borrow, int32 marks)
{
    return store<SortedByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setString(text, borrow); });
}

bool FAttributeList::setPointer(CmOrderedArray** list, const char* name, void* pointer, int32 flag)
{
    // As marks, 3 sets both bits (transient and no-copy) and 1 sets the transient bit alone. They
    // reach only an entry created by this call.
    const int32 marks = flag ? 3 : 1;
    return store<SortedByName>(list, name, marks, [&](FAttributeValue& entry) {
        // An entry made earlier for another kind gets the mark now: pointers
        // must never be archived or gathered into other attribute sets.
        entry.flags |= FAttributeValue::kTransient;
        entry.setPointer(pointer);
    });
}

bool FAttributeList::setObject(CmOrderedArray** list, const char* name, CmObject* object, int32 kind, int32 marks)
{
    return storeHeld<SortedByName, CmObject>(list, name, object, kind, marks, &FAttributeValue::setObject);
}

bool FAttributeList::setUnknown(CmOrderedArray** list, const char* name, FUnknown* unknown, int32 kind, int32 marks)
{
    return storeHeld<SortedByName, FUnknown>(list, name, unknown, kind, marks, &FAttributeValue::setInterface);
}

CmObject* FAttributeList::getObject(CmOrderedArray* const* list, const char* name, const char* className)
{
    return objectIn<SortedByName>(list, name, className);
}

bool FAttributeList::remove(CmOrderedArray** list, const char* name)
{
    const int32 index = indexOf(list, name);
    // A null cell address or container gives index -1, so the test on the left must come first to
    // guard the dereference.
    return index >= 0 && (*list)->removeAt(index);
}

void FAttributeList::copyFrom(CmOrderedArray** list, const CmOrderedArray* source)
{
    // Copying a container onto itself has to stop here, because removeAll below would empty the
    // source before it is read.
    if (!list || (source && source == *list))
        return;
    if (!source) {
        if (*list)
            (*list)->release();
        *list = nullptr;
        return;
    }
    if (*list)
        (*list)->removeAll();
    else
        *list = newList<CmOrderedArray>();
    const int32 count = source->getCount();
    for (int32 i = 0; i < count; ++i) {
        const FAttributeValue* entry = static_cast<const FAttributeValue*>(source->at(i));
        if (entry->getFlags() & FAttributeValue::kNoCopy)
            continue;
        CmObject* copy = entry->clone();
        // An accepted clone belongs to the list; a refused one still carries its creator's
        // reference, which is released here.
        if (!(*list)->add(copy))
            copy->release();
    }
}

// ---- by name, in insertion order --------------------------------------------

int64 FAttributeList::walkedEntries()
{
    // The total is never reset, so a measurement is the difference between a call before the work
    // and one after it.
    return walked;
}

FStringIDAttribute* FAttributeList::find(CmArray* const* list, const char* name)
{
    return findIn<InsertionByName>(list, name);
}

bool FAttributeList::setInt(CmArray** list, const char* name, int64 value, int32 marks)
{
    // Setting an existing name keeps its place in the order, since obtain returns the same entry
    // and only the value changes. A new name first walks the whole list: ten new names in a fresh
    // list compare 0 + 1 + ... + 9 = 45 entries.
    return store<InsertionByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setInt(value); });
}

bool FAttributeList::setFloat(CmArray** list, const char* name, double value, int32 marks)
{
    return store<InsertionByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setFloat(value); });
}

bool FAttributeList::setString(CmArray** list, const char* name, const char* text, bool borrow, int32 marks)
{
    return store<InsertionByName>(list, name, marks, [&](FAttributeValue& entry) { entry.setString(text, borrow); });
}

bool FAttributeList::setObject(CmArray** list, const char* name, CmObject* object, int32 kind, int32 marks)
{
    return storeHeld<InsertionByName, CmObject>(list, name, object, kind, marks, &FAttributeValue::setObject);
}

CmObject* FAttributeList::getObject(CmArray* const* list, const char* name, const char* className)
{
    return objectIn<InsertionByName>(list, name, className);
}

// ---- by identifier, sorted ----------------------------------------------------

FIntIDAttribute* FAttributeList::find(CmOrderedArray* const* list, uint32 id)
{
    return findIn<SortedById>(list, id);
}

bool FAttributeList::setInt(CmOrderedArray** list, uint32 id, int64 value, int32 marks)
{
    return store<SortedById>(list, id, marks, [&](FAttributeValue& entry) { entry.setInt(value); });
}

bool FAttributeList::setFloat(CmOrderedArray** list, uint32 id, double value, int32 marks)
{
    return store<SortedById>(list, id, marks, [&](FAttributeValue& entry) { entry.setFloat(value); });
}

bool FAttributeList::setString(CmOrderedArray** list, uint32 id, const char* text, bool borrow, int32 marks)
{
    return store<SortedById>(list, id, marks, [&](FAttributeValue& entry) { entry.setString(text, borrow); });
}

bool FAttributeList::setObject(CmOrderedArray** list, uint32 id, CmObject* object, int32 kind, int32 marks)
{
    // The key check passes for every id, so a null object gives true whenever the cell address is
    // not null, whether or not an entry was removed.
    return storeHeld<SortedById, CmObject>(list, id, object, kind, marks, &FAttributeValue::setObject);
}
