#include "editing/UDataPackage.h"

#include "gui/graphics/UConverter.h"

CM_REGISTER_CLASS(UDataPackage, CmObject, 0);

UDataPackage::UDataPackage()
{
    objects.setOwnership(CmContainer::kShared);
}

// Shared ownership: every object of the copy gains a reference, so the two
// packages release theirs independently.
UDataPackage::UDataPackage(const UDataPackage& other) : CmObject(other)
{
    objects.setOwnership(CmContainer::kShared);
    objects.appendAll(other.objects);
}

CmObject* UDataPackage::clone() const
{
    return new UDataPackage(*this);
}

void UDataPackage::clear()
{
    objects.removeAll();
}

bool UDataPackage::add(CmObject* object)
{
    return object && objects.append(object);
}

int32 UDataPackage::getCount() const
{
    return objects.getCount();
}

CmObject* UDataPackage::getItem(int32 index, const char* className) const
{
    if (index < 0 || index >= objects.getCount())
        return nullptr;
    CmObject* item = objects.at(index);
    if (className && !item->isKindOf(className))
        return nullptr;
    return item;
}

bool UDataPackage::canGetItemAs(int32 index, const char* className) const
{
    CmObject* item = getItem(index, nullptr);
    if (!item || !className)
        return false;
    return item->isKindOf(className) || UConverter::instance()->canConvert(item, className);
}

CmObject* UDataPackage::getItemAs(int32 index, const char* className) const
{
    CmObject* item = getItem(index, nullptr);
    if (!item || !className)
        return nullptr;
    if (item->isKindOf(className))
    {
        item->incRef();
        return item;
    }
    return UConverter::instance()->convert(item, className);
}

void UDataPackage::resolvePaths()
{
    UConverter* converter = UConverter::instance();
    for (int32 index = 0; index < objects.getCount(); ++index)
    {
        CmObject* item = objects.at(index);
        if (!item->isKindOf("FPath"))
            continue;
        if (CmObject* resolved = converter->convert(item, "CmObject"))
        {
            objects.replaceAt(index, resolved);  // releases the path, takes the new object
            resolved->release();
        }
    }
}
