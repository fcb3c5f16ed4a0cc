/*
 * Keeps two lists of named objects beside a stream, filled by name before a write and queried by
 * name after a read. Both list pointers stay null until the first store, and the lookups accept
 * that state.
 */
#include "archive/FAttributeArchiveBase.h"

#include "archive/FAttributeList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"

FAttributeArchiveBase::FAttributeArchiveBase(FStream* stream, bool mode) : stream(stream), mode(mode) {}

FAttributeArchiveBase::~FAttributeArchiveBase()
{
    if (rootObjects)
        rootObjects->release();
    if (rootReferences)
        rootReferences->release();
}

bool FAttributeArchiveBase::addRootReference(const char* name, CmObject* object)
{
    // Kind 0 stores a plain pointer, so releasing the list later leaves the object alone.
    return FAttributeList::setObject(&rootReferences, name, object, 0);
}

bool FAttributeArchiveBase::addRootObject(const char* name, CmObject* object)
{
    return FAttributeList::setObject(&rootObjects, name, object, 0);
}

bool FAttributeArchiveBase::restoreRootObject(const char* name, CmObject* object)
{
    if (!object)
        return false;
    FStringIDAttribute* entry = FAttributeList::find(&rootObjects, name);
    CmObject* held = entry ? entry->resolveObject() : nullptr;
    if (!held || !held->isA("FAttributes"))
        return false;
    return object->restoreAttributes(*static_cast<FAttributes*>(held));
}

CmObject* FAttributeArchiveBase::getRootReference(const char* name, const char* className)
{
    FStringIDAttribute* entry = FAttributeList::find(&rootReferences, name);
    CmObject* object = entry ? entry->resolveObject() : nullptr;
    // The wrapper is replaced by the object it holds before the class test, which would otherwise
    // judge the wrapper. A wrapper that yields null ends in the null return below.
    if (object && object->isKindOf("FXmlObject"))
        object = static_cast<FXmlObject*>(object)->getObject();
    if (!object || (className && !object->isKindOf(className)))
        return nullptr;
    object->addRef();
    return object;
}

bool FAttributeArchiveBase::isClassAllowed(const char* className) const
{
    if (!className)
        return false;
    return !classFilter || classFilter(className);
}
