/*
 * Stores a pair of class names and supplies defaults that refuse every conversion until a subclass
 * overrides them.
 */
#include "gui/graphics/UObjectFilter.h"

CM_REGISTER_CLASS(UObjectFilter, CmObject, 0);

UObjectFilter::UObjectFilter() = default;

// Null names become empty strings, so both getters have a string to return.
UObjectFilter::UObjectFilter(const char* source, const char* target)
    : sourceClass(source ? source : ""), targetClass(target ? target : "")
{
}

CmObject* UObjectFilter::clone() const
{
    return new UObjectFilter(*this);
}

const FString& UObjectFilter::getSourceClass() const
{
    return sourceClass;
}

const FString& UObjectFilter::getTargetClass() const
{
    return targetClass;
}

bool UObjectFilter::canConvert(CmObject*)
{
    return false;
}

CmObject* UObjectFilter::convert(CmObject*)
{
    return nullptr;
}
