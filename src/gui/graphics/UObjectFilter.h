#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// One entry of the object converter (UConverter): turns an object of its
// source class into a new object of its target class. Subclasses override
// canConvert and convert; the base converts nothing. Filters are added to the
// converter at start-up and only read afterwards; convert runs on the thread
// that asks the converter, so a filter keeps no state between calls.
class UObjectFilter : public CmObject
{
    CM_REGISTERED_CLASS(UObjectFilter, CmObject)

public:
    UObjectFilter();
    UObjectFilter(const char* sourceClass, const char* targetClass);

    virtual const FString& getSourceClass() const;
    virtual const FString& getTargetClass() const;
    virtual bool canConvert(CmObject* object);
    // A new object with one reference for the caller, or null.
    virtual CmObject* convert(CmObject* object);

private:
    FString sourceClass;
    FString targetClass;
};
