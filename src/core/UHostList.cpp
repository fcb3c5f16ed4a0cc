/*
 * Keeps a counted reference for each entry of an interface array: adding takes one, removing gives
 * one back, and destruction gives back the rest. A start-up function registers a creator that
 * makes a new list for each call. Identifiers other than the list's own go to CmObject.
 */
#include "core/UHostList.h"

#include "core/FHostClasses.h"

constinit const FUID IList::iid(0x8E8562D8, 0x67F54576, 0x817561CF, 0xC2B134E3);

CM_REGISTER_CLASS(UHostList, CmObject, 0);

namespace {

struct Registration
{
    Registration()
    {
        addStartupFunction([] {
            FHostClasses::addClass(IList::iid, []() -> FUnknown* { return static_cast<IList*>(new UHostList); });
        });
    }
} gRegistration;

}  // namespace

UHostList::UHostList() : elements(0, 10) {}

UHostList::UHostList(const UHostList& other) : IList(), CmObject(other), elements(0, 10)
{
    // The array starts empty and is filled one by one, because copied pointers alone would leave
    // two lists releasing one reference.
    for (int32 i = 0; i < other.elements.getCount(); ++i) {
        FUnknown* element = other.elements.at(i);
        element->addRef();
        elements.add(element);
    }
}

UHostList::~UHostList()
{
    for (int32 i = 0; i < elements.getCount(); ++i)
        elements.at(i)->release();
}

CmObject* UHostList::clone() const
{
    return new UHostList(*this);
}

int32 UHostList::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IList::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IList*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UHostList::getCount()
{
    return elements.getCount();
}

FUnknown* UHostList::getAt(int32 index)
{
    return index >= 0 && index < elements.getCount() ? elements.at(index) : nullptr;
}

int32 UHostList::add(FUnknown* element)
{
    if (!element)
        return 2;
    // Taken before storing and given back if the array refuses the element.
    element->addRef();
    if (!elements.add(element)) {
        element->release();
        return 1;
    }
    return 0;
}

int32 UHostList::remove(FUnknown* element)
{
    // The array takes out the first equal element only.
    if (!element || !elements.remove(element))
        return 1;
    // An element added twice keeps one entry and one reference after this.
    element->release();
    return 0;
}
