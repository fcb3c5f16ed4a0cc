/*
 * Implements the list values of an attribute set, where the main concern is who frees the
 * elements. Numbers are held by value, texts are copied or borrowed as one flag says, and nested
 * sets and objects follow the ownership set on their container. The concrete clone() methods go
 * through the copy constructors, so the copying rules live there.
 */
#include "archive/FAttrList.h"

#include <cstring>

#include "archive/FAttributes.h"

namespace {

char* copyOf(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

// ---- FAttrList ----------------------------------------------------------------

CmObject* FAttrList::clone() const
{
    return nullptr;  // only the concrete kinds can be copied
}

int32 FAttrList::next()
{
    // With two elements, successive calls give 0, 1, -1 and then 0 again; an empty list gives -1
    // at once.
    if (readIndex < 0 || readIndex >= count()) {
        readIndex = 0;
        return -1;
    }
    return readIndex++;
}

// ---- FIntList, FFloatList -----------------------------------------------------

FIntList::FIntList(const FIntList& other) : FAttrList(other), values(other.values) {}

CmObject* FIntList::clone() const
{
    return new FIntList(*this);
}

FFloatList::FFloatList(const FFloatList& other) : FAttrList(other), values(other.values) {}

CmObject* FFloatList::clone() const
{
    return new FFloatList(*this);
}

// ---- FStringList --------------------------------------------------------------

// A copy of an owning list owns copies of its own; a borrowing one borrows
// the same texts.
FStringList::FStringList(const FStringList& other) : FAttrList(other), ownsCopies(other.ownsCopies)
{
    for (int32 i = 0; i < other.count(); ++i)
        texts.add(ownsCopies ? copyOf(other.at(i)) : other.texts.at(i));
}

FStringList::~FStringList()
{
    if (ownsCopies)
        for (int32 i = 0; i < texts.getCount(); ++i)
            delete[] texts.at(i);
}

CmObject* FStringList::clone() const
{
    return new FStringList(*this);
}

bool FStringList::add(const char* text)
{
    if (!text)
        return false;
    // The cast only fits a borrowed text into the element type; the list never writes through it.
    char* stored = ownsCopies ? copyOf(text) : const_cast<char*>(text);
    if (texts.add(stored))
        return true;
    // A refused copy has no other holder, so it must be freed here; a borrowed text stays the
    // caller's.
    if (ownsCopies)
        delete[] stored;
    return false;
}

void FStringList::makeOwnCopies()
{
    if (ownsCopies)
        return;
    for (int32 i = 0; i < texts.getCount(); ++i)
        texts.at(i) = copyOf(texts.at(i));
    // The flag changes only after the last text is replaced, because from then on the destructor
    // calls delete[] on every element.
    ownsCopies = true;
}

// ---- FSubList, FObjectList ----------------------------------------------------

FSubList::FSubList()
{
    sets.setOwnership(CmContainer::kOwned);
}

// The array's copy clones the sets it owns.
FSubList::FSubList(const FSubList& other) : FAttrList(other), sets(other.sets) {}

CmObject* FSubList::clone() const
{
    return new FSubList(*this);
}

bool FSubList::add(FAttributes* set)
{
    return sets.add(set);
}

FAttributes* FSubList::at(int32 index) const
{
    // The cast holds because add() accepts nothing but FAttributes.
    return static_cast<FAttributes*>(sets.at(index));
}

FObjectList::FObjectList(bool owned)
{
    objects.setOwnership(owned ? CmContainer::kOwned : CmContainer::kNotOwned);
}

FObjectList::FObjectList(const FObjectList& other) : FAttrList(other), objects(other.objects) {}

CmObject* FObjectList::clone() const
{
    return new FObjectList(*this);
}
