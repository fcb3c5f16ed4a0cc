#pragma once
#include "archive/FIntIDAttribute.h"
#include "archive/FStringIDAttribute.h"
#include "core/FTypes.h"

class CmArray;
class CmOrderedArray;

// Keyed lists of attribute values, reached through a cell: a pointer to the
// container, null until the first store. Three kinds exist:
//   - by name, sorted (CmOrderedArray of FStringIDAttribute): settings groups,
//     messages and the lists handed to components; found by binary search;
//   - by name, in insertion order (CmArray of FStringIDAttribute);
//   - by identifier, sorted as unsigned numbers (CmOrderedArray of FIntIDAttribute).
// The static operations take the cell's address; a container they create has
// capacity 0, growth step 10 and owns its entries. Names match exactly
// (case-sensitive); a null name finds and stores nothing. marks (bit 0
// transient, bit 1 no-copy) go to entries a store creates; an existing
// entry keeps its own. Object kinds: 0 plain pointer, 1 the entry takes over
// the caller's reference, 2 the entry adds a reference of its own.
// An FAttributeList object is such a cell that releases its container when
// it dies; copying it clones every entry without the no-copy mark.
// No locks: one thread at a time, as the owner.
class FAttributeList
{
public:
    FAttributeList() = default;
    FAttributeList(const FAttributeList& other);
    FAttributeList& operator=(const FAttributeList& other);
    ~FAttributeList();

    CmOrderedArray** cell() { return &array; }
    CmOrderedArray* const* cell() const { return &array; }
    bool isEmpty() const;

    // ---- by name, sorted -------------------------------------------------
    static FStringIDAttribute* find(CmOrderedArray* const* list, const char* name);
    static int32 indexOf(CmOrderedArray* const* list, const char* name);

    // Each replaces the value of the named entry, creating the list and the
    // entry when absent; true (false only for a null name).
    static bool setInt(CmOrderedArray** list, const char* name, int64 value, int32 marks = 0);
    static bool setFloat(CmOrderedArray** list, const char* name, double value, int32 marks = 0);
    // With borrow the entry keeps the caller's pointer, which must outlive it.
    static bool setString(CmOrderedArray** list, const char* name, const char* text, bool borrow = false,
                          int32 marks = 0);
    // A pointer entry is always transient (0x40), and no-copy too (0xC0) for
    // a non-zero flag; the pointer is never released.
    static bool setPointer(CmOrderedArray** list, const char* name, void* pointer, int32 flag = 0);
    // Creates the list even when nothing is stored. A null object removes the
    // entry. With kind 1 the reference passes even when the call fails (the
    // object is released then).
    static bool setObject(CmOrderedArray** list, const char* name, CmObject* object, int32 kind, int32 marks = 0);
    // As setObject, for a foreign interface (kinds as for objects).
    static bool setUnknown(CmOrderedArray** list, const char* name, FUnknown* unknown, int32 kind, int32 marks = 0);
    // The object under the name (for an interface value the framework object
    // behind it), when it is of className (any class for null); lent.
    static CmObject* getObject(CmOrderedArray* const* list, const char* name, const char* className = nullptr);

    // Removes and releases the named entry; false when there is none.
    static bool remove(CmOrderedArray** list, const char* name);

    // Empties the list, then adds a clone of every source entry without the
    // no-copy mark. A null source releases the list and nulls the pointer.
    static void copyFrom(CmOrderedArray** list, const CmOrderedArray* source);

    // ---- by name, in insertion order -------------------------------------
    // Such a list is searched by walking it; this counts the entries the
    // walks of the calling thread compared, so that tests can tell a walk
    // per value (work that grows with the square of the values) from work
    // in proportion.
    static int64 walkedEntries();
    static FStringIDAttribute* find(CmArray* const* list, const char* name);
    static bool setInt(CmArray** list, const char* name, int64 value, int32 marks = 0);
    static bool setFloat(CmArray** list, const char* name, double value, int32 marks = 0);
    static bool setString(CmArray** list, const char* name, const char* text, bool borrow = false, int32 marks = 0);
    static bool setObject(CmArray** list, const char* name, CmObject* object, int32 kind, int32 marks = 0);
    static CmObject* getObject(CmArray* const* list, const char* name, const char* className = nullptr);

    // ---- by identifier, sorted -------------------------------------------
    static FIntIDAttribute* find(CmOrderedArray* const* list, uint32 id);
    static bool setInt(CmOrderedArray** list, uint32 id, int64 value, int32 marks = 0);
    static bool setFloat(CmOrderedArray** list, uint32 id, double value, int32 marks = 0);
    static bool setString(CmOrderedArray** list, uint32 id, const char* text, bool borrow = false, int32 marks = 0);
    static bool setObject(CmOrderedArray** list, uint32 id, CmObject* object, int32 kind, int32 marks = 0);

private:
    CmOrderedArray* array = nullptr;
};
