#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "skin/ISkinDependent.h"

class FNPath;
class UBitmap;

// A numbered list of bitmaps with one selected (none after construction
// unless a constructor selects). The collection holds one reference on each
// bitmap. Reference counted; main thread only.
class UBitmapCollection : public CmObject
{
    CM_CLASS(UBitmapCollection, CmObject)

public:
    UBitmapCollection();
    // Holds bitmap (its reference passes to the collection), selected.
    explicit UBitmapCollection(UBitmap* bitmap);
    // Bundle pictures (UBitmapResource) of a zero-terminated list of
    // numbers, the first selected; bundle null is the application's.
    UBitmapCollection(const int32* numbers, const FNPath* bundle);
    // Bundle pictures first .. first + count - 1, the first selected.
    UBitmapCollection(int32 first, int32 count, const FNPath* bundle);
    UBitmapCollection(const UBitmapCollection& other);
    ~UBitmapCollection() override;

    virtual bool isValid() const { return true; }
    // Appends bitmap; the caller's reference passes to the collection.
    virtual bool add(UBitmap* bitmap);
    virtual bool addResource(int32 number, const FNPath* bundle);
    // Selects the bitmap at index, or none outside the list.
    virtual bool select(int32 index);
    virtual int32 getCount() const;
    virtual UBitmap* getCurrent() const;
    // Null outside the list.
    virtual UBitmap* getAt(int32 index) const;

private:
    CmArray bitmaps;
    UBitmap* current = nullptr;
};

// A collection of the loaded skin by name, following the skin: every
// operation goes to the skin description's collection of that name, found
// at each skin change; without one it is an empty collection. The name is
// not copied: it must outlive the object.
class USkinBitmapCollection : public UBitmapCollection, public ISkinDependent
{
    CM_CLASS(USkinBitmapCollection, UBitmapCollection)

public:
    explicit USkinBitmapCollection(const char* name);
    USkinBitmapCollection(const USkinBitmapCollection& other);
    ~USkinBitmapCollection() override;

    virtual void reload();
    UBitmapCollection* getSkinCollection() const { return skinCollection; }

    bool isValid() const override { return skinCollection != nullptr; }
    bool add(UBitmap* bitmap) override;
    bool addResource(int32 number, const FNPath* bundle) override;
    bool select(int32 index) override;
    int32 getCount() const override;
    UBitmap* getCurrent() const override;
    UBitmap* getAt(int32 index) const override;

    void skinChanged() override { reload(); }

private:
    UBitmapCollection* skinCollection = nullptr;
    const char* name;
};
