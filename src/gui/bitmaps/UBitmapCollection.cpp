/*
 * Keeps bitmaps in an array that owns one reference on each, and remembers the selected one as a
 * bare pointer to a bitmap in that array. The filling constructors go through add or addResource
 * and then select the first entry. The skin variant leaves its inherited list unused and forwards
 * to a collection that reload looks up by name, so it answers as empty until reload has found one.
 */
#include "gui/bitmaps/UBitmapCollection.h"

#include "gui/bitmaps/UBitmapResource.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

CmObject* UBitmapCollection::clone() const
{
    return new UBitmapCollection(*this);
}

UBitmapCollection::UBitmapCollection() : bitmaps(5, 5)
{
    bitmaps.setOwnership(CmContainer::kOwned);
}

UBitmapCollection::UBitmapCollection(UBitmap* bitmap) : UBitmapCollection()
{
    add(bitmap);
    select(0);
}

UBitmapCollection::UBitmapCollection(const int32* numbers, const FNPath* bundle) : UBitmapCollection()
{
    // A null list or a leading zero adds nothing; {3, 7, 0} adds pictures 3 and 7.
    for (const int32* number = numbers; number && *number; ++number)
        addResource(*number, bundle);
    select(0);
}

UBitmapCollection::UBitmapCollection(int32 first, int32 count, const FNPath* bundle) : UBitmapCollection()
{
    for (int32 i = 0; i < count; ++i)
        addResource(first + i, bundle);
    select(0);
}

UBitmapCollection::UBitmapCollection(const UBitmapCollection& other) : CmObject(other), bitmaps(5, 5)
{
    // No caller hands over references here, so the array is shared only while the other's bitmaps
    // go in, and owned again afterwards. Both collections then list the same bitmap objects, which
    // is why the other's current pointer can be taken over as it is.
    bitmaps.setOwnership(CmContainer::kShared);
    for (int32 i = 0; i < other.bitmaps.getCount(); ++i)
        bitmaps.add(other.bitmaps.at(i));
    bitmaps.setOwnership(CmContainer::kOwned);
    current = other.current;
}

UBitmapCollection::~UBitmapCollection() = default;

bool UBitmapCollection::add(UBitmap* bitmap)
{
    return bitmaps.add(bitmap);
}

bool UBitmapCollection::addResource(int32 number, const FNPath* bundle)
{
    return add(new UBitmapResource(number, bundle));
}

bool UBitmapCollection::select(int32 index)
{
    // The bitmap is remembered rather than its index, so later additions leave the selection
    // alone.
    current = getAt(index);
    return true;
}

int32 UBitmapCollection::getCount() const
{
    return bitmaps.getCount();
}

UBitmap* UBitmapCollection::getCurrent() const
{
    return current;
}

UBitmap* UBitmapCollection::getAt(int32 index) const
{
    return static_cast<UBitmap*>(bitmaps.at(index));
}

// ---- the skin's collections -------------------------------------------------

CmObject* USkinBitmapCollection::clone() const
{
    return new USkinBitmapCollection(*this);
}

USkinBitmapCollection::USkinBitmapCollection(const char* collectionName) : name(collectionName) {}

USkinBitmapCollection::USkinBitmapCollection(const USkinBitmapCollection& other)
    : UBitmapCollection(other), ISkinDependent(other), skinCollection(other.skinCollection), name(other.name)
{
    // The destructor releases once per object, so the copy needs a reference of its own.
    if (skinCollection)
        skinCollection->addRef();
}

USkinBitmapCollection::~USkinBitmapCollection()
{
    if (skinCollection)
        skinCollection->release();
}

void USkinBitmapCollection::reload()
{
    UIWizard* wizard = UIWizard::getGlobal();
    // Without a wizard, the collection found earlier stays in use.
    if (!wizard)
        return;
    if (skinCollection)
        skinCollection->release();
    skinCollection = wizard->getDescription()->getCollection(name);
    if (skinCollection)
        skinCollection->addRef();
}

bool USkinBitmapCollection::add(UBitmap* bitmap)
{
    if (skinCollection)
        return skinCollection->add(bitmap);
    // The caller's reference was meant for the collection.
    if (bitmap)
        bitmap->release();
    return false;
}

bool USkinBitmapCollection::addResource(int32 number, const FNPath* bundle)
{
    return skinCollection && skinCollection->addResource(number, bundle);
}

bool USkinBitmapCollection::select(int32 index)
{
    // The selection lives in the skin's collection, so a change here shows for everyone who uses
    // that collection.
    return skinCollection && skinCollection->select(index);
}

int32 USkinBitmapCollection::getCount() const
{
    return skinCollection ? skinCollection->getCount() : 0;
}

UBitmap* USkinBitmapCollection::getCurrent() const
{
    return skinCollection ? skinCollection->getCurrent() : nullptr;
}

UBitmap* USkinBitmapCollection::getAt(int32 index) const
{
    return skinCollection ? skinCollection->getAt(index) : nullptr;
}
