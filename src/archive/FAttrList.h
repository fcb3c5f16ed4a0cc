#pragma once
#include "containers/CmArray.h"
#include "containers/CmTArray.h"
#include "core/CmObject.h"

class FAttributes;

// The named lists an attribute set holds as object values: integers, doubles,
// texts, nested sets or objects, each kind its own class, told apart by class
// name. A list keeps a read index: next() hands out the element there and
// advances; past the last element it answers -1 and starts over at 0, so a
// reader that runs to the end finds the list rewound. The set appends and
// reads through its own operations; these classes are what it stores.
// One thread at a time, like the set that holds them.
class FAttrList : public CmObject
{
    CM_CLASS(FAttrList, CmObject)

public:
    virtual int32 count() const = 0;

    int32 getReadIndex() const { return readIndex; }
    void rewind() { readIndex = 0; }
    // The index of the element to hand out, advancing past it; -1 past the
    // end, with the read index back at 0.
    int32 next();

protected:
    FAttrList() = default;
    // A copy starts reading from the front.
    FAttrList(const FAttrList& other) : CmObject(other) {}

    int32 readIndex = 0;
};

class FIntList : public FAttrList
{
    CM_CLASS(FIntList, FAttrList)

public:
    FIntList() = default;
    FIntList(const FIntList& other);

    int32 count() const override { return values.getCount(); }
    bool add(int64 value) { return values.add(value); }
    int64 at(int32 index) const { return values.at(index); }

private:
    CmTArray<int64> values{0, 10};
};

class FFloatList : public FAttrList
{
    CM_CLASS(FFloatList, FAttrList)

public:
    FFloatList() = default;
    FFloatList(const FFloatList& other);

    int32 count() const override { return values.getCount(); }
    bool add(double value) { return values.add(value); }
    double at(int32 index) const { return values.at(index); }

private:
    CmTArray<double> values{0, 10};
};

// Texts either copied into the list (ownsCopies: new[] arrays it frees) or
// borrowed from the caller, who then keeps them alive while the list lives.
class FStringList : public FAttrList
{
    CM_CLASS(FStringList, FAttrList)

public:
    explicit FStringList(bool ownsCopies = true) : ownsCopies(ownsCopies) {}
    FStringList(const FStringList& other);
    FStringList& operator=(const FStringList&) = delete;
    ~FStringList() override;

    int32 count() const override { return texts.getCount(); }
    bool getOwnsCopies() const { return ownsCopies; }
    // Copies the text when the list owns copies; false for null.
    bool add(const char* text);
    const char* at(int32 index) const { return texts.at(index); }
    // Replaces every borrowed text by a copy of its own.
    void makeOwnCopies();

private:
    CmTArray<char*> texts{0, 10};
    bool ownsCopies;
};

// Nested sets, owned: the list releases them with itself.
class FSubList : public FAttrList
{
    CM_CLASS(FSubList, FAttrList)

public:
    FSubList();
    FSubList(const FSubList& other);

    int32 count() const override { return sets.getCount(); }
    // Takes over the caller's reference; false (the caller keeps it) for null.
    bool add(FAttributes* set);
    FAttributes* at(int32 index) const;

private:
    CmArray sets{0, 10};
};

// Objects, owned (mode 1: the caller's reference passes on add) or only
// pointed at (mode 0).
class FObjectList : public FAttrList
{
    CM_CLASS(FObjectList, FAttrList)

public:
    explicit FObjectList(bool owned = true);
    FObjectList(const FObjectList& other);

    int32 count() const override { return objects.getCount(); }
    bool isOwning() const { return objects.getOwnership() == CmContainer::kOwned; }
    bool add(CmObject* object) { return objects.add(object); }
    CmObject* at(int32 index) const { return objects.at(index); }

private:
    CmArray objects{0, 10};
};
