#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

// A package of objects: the ordered list that carries copied and dragged
// data between where it comes from and where it goes (the clipboard and the
// drag package derive from it). add takes a reference of the package's own;
// receivers ask getCount and take items out either as they are (getItem, no
// reference) or as an object of the class they understand (getItemAs, one
// reference for the caller, converted through UConverter when needed).
// Index 0 is the object receivers that want one object look at. Main thread.
class UDataPackage : public CmObject
{
    CM_REGISTERED_CLASS(UDataPackage, CmObject)

public:
    UDataPackage();
    UDataPackage(const UDataPackage& other);

    // Removes (and releases) every object.
    virtual void clear();
    // Appends the object with a reference of the package's own; false for null.
    virtual bool add(CmObject* object);
    virtual int32 getCount() const;
    // The object at index, without a reference and without conversion: null
    // outside the range, and null when className is given and the object is
    // not a kind of it.
    virtual CmObject* getItem(int32 index, const char* className) const;

    // Whether getItemAs would answer an object: in range and a kind of the
    // class, or convertible to it.
    bool canGetItemAs(int32 index, const char* className) const;
    // The item as an object of the class, with one reference for the caller:
    // the item itself when it is a kind of the class, else a converted
    // object; null outside the range or when no converter makes one.
    CmObject* getItemAs(int32 index, const char* className) const;
    // Replaces every path by the object the converter makes of it, at the
    // same index; paths that do not convert stay.
    void resolvePaths();

protected:
    CmLinkedList objects;  // shared: one reference each
};
