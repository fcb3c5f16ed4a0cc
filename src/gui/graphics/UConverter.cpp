#include "gui/graphics/UConverter.h"

#include <memory>

#include "containers/CmLinkedList.h"
#include "core/FClassRegistry.h"
#include "gui/graphics/UObjectFilter.h"

CM_REGISTER_CLASS(UConverter, CmObject, 0);

UConverter::UConverter() : converters(new CmLinkedList)
{
    converters->setOwnership(CmContainer::kOwned);
}

UConverter::UConverter(const UConverter& other) : CmObject(other), converters(new CmLinkedList)
{
    // An owning list copies its elements as clones.
    converters->setOwnership(CmContainer::kOwned);
    converters->copyFrom(*other.converters);
}

UConverter::~UConverter()
{
    converters->release();
}

CmObject* UConverter::clone() const
{
    return new UConverter(*this);
}

UConverter* UConverter::instance()
{
    // Made on first use so that filters registered by other units' start-up
    // code never meet an unbuilt registry; released at exit.
    static const std::unique_ptr<UConverter, void (*)(UConverter*)> global(new UConverter,
                                                                          [](UConverter* c) { c->release(); });
    return global.get();
}

void UConverter::addConverter(UObjectFilter* filter)
{
    if (filter)
        converters->append(filter);
}

bool UConverter::removeConverter(UObjectFilter* filter)
{
    return filter && converters->remove(filter);
}

CmIterator* UConverter::newConverterIterator() const
{
    return converters->newIterator();
}

bool UConverter::qualifies(UObjectFilter* filter, CmObject* object, const char* targetClass) const
{
    if (!object->isA(filter->getSourceClass().text()))
        return false;
    const FClass* target = FClassRegistry::instance() ? FClassRegistry::instance()->findClass(filter->getTargetClass().text())
                                                      : nullptr;
    return target && target->isKindOf(targetClass) && filter->canConvert(object);
}

UObjectFilter* UConverter::findConverter(CmObject* object, const char* targetClass) const
{
    if (!object || !targetClass)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(converters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (qualifies(filter, object, targetClass))
            return filter;
    }
    return nullptr;
}

bool UConverter::canConvert(CmObject* object, const char* targetClass) const
{
    return findConverter(object, targetClass) != nullptr;
}

CmObject* UConverter::convert(CmObject* object, const char* targetClass) const
{
    if (!object || !targetClass)
        return nullptr;
    const std::unique_ptr<CmIterator> walk(converters->newIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (!qualifies(filter, object, targetClass))
            continue;
        // A filter that passes the test but gives nothing leaves the turn to
        // the next one.
        if (CmObject* result = filter->convert(object))
            return result;
    }
    return nullptr;
}
