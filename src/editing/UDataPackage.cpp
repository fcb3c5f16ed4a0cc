#include "editing/UDataPackage.h"

#include "gui/graphics/UConverter.h"

CM_REGISTER_CLASS(UDataPackage, CmObject, 0);

UDataPackage::UDataPackage()
{
    objects.setOwnership(CmContainer::kShared);
}

UDataPackage::UDataPackage(const UDataPackage& other) : CmObject(other)
{
    objects.setOwnership(CmContainer::kShared);
    objects.appendAll(other.objects);
}

CmObject* UDataPackage::clone() const
{
    return new UDataPackage(*this);
}

bool UDataPackage::add(CmObject* object)
{
    return object && objects.append(object);
}

void UDataPackage::clear()
{
    objects.removeAll();
}

int32 UDataPackage::getCount() const
{
    return objects.getCount();
}

CmObject* UDataPackage::getItem(int32 index, const char* className) const
{
    if (index < 0 || index >= objects.getCount() || !className)
        return nullptr;
    CmObject* item = objects.at(index);
    if (item->isKindOf(className))
    {
        item->addRef();
        return item;
    }
    return UConverter::instance()->convert(item, className);
}
