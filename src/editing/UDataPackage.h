#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

// A package of objects: the ordered list that carries copied and dragged
// data. add takes a reference of the package's own; getItem answers an item
// as an object of a wanted class, converted through the converter
// (UConverter) when the item is of another class. Main thread.
// TODO: drag sources and the package's promise of data come with the editing
// tools.
class UDataPackage : public CmObject
{
    CM_REGISTERED_CLASS(UDataPackage, CmObject)

public:
    UDataPackage();
    UDataPackage(const UDataPackage& other);

    // Appends the object with a reference of the package's own; false for null.
    virtual bool add(CmObject* object);
    // Removes (and releases) every object.
    virtual void clear();
    int32 getCount() const;
    // The item as an object of the class (kind of), with one reference for
    // the caller: the item itself when it is one, else a converted copy;
    // null when the index is outside or no converter can make one.
    CmObject* getItem(int32 index, const char* className) const;

protected:
    CmLinkedList objects;  // shared: one reference each
};
