#include "gui/values/UValueContainer.h"

#include <cstring>

#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "gui/values/UStringValue.h"

UValueContainer::UValueContainer()
{
    values = new CmLinkedList();
    values->setOwnership(CmContainer::kOwned);
}

UValueContainer::~UValueContainer()
{
    if (values)
        values->release();
}

CmObject* UValueContainer::clone() const
{
    return nullptr;  // a container of named values is not copied
}

UValue* UValueContainer::findValue(const char* name)
{
    if (!name || !values)
        return nullptr;
    for (int32 i = 0; i + 1 < values->getCount(); i += 2)
        if (std::strcmp(static_cast<CmString*>(values->at(i))->text(), name) == 0)
            return static_cast<UValue*>(values->at(i + 1));
    return nullptr;
}

bool UValueContainer::addValue(const char* name, UValue* value)
{
    if (!name || !value)
        return false;
    values->add(new CmString(name));
    values->add(value);
    return true;
}

UStringValue* UValueContainer::newStringValue(CmObject* owner, int32 tag, const char* name)
{
    if (!name)
        return nullptr;
    auto* value = new UStringValue;
    value->setController(owner, tag);
    addValue(name, value);
    return value;
}

int32 UValueContainer::countValues() const
{
    return values ? values->getCount() / 2 : 0;
}
