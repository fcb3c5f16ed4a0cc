#include "archive/FXmlObject.h"

#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"

// ---- FXmlObject ---------------------------------------------------------------

CmObject* FXmlObject::clone() const
{
    return nullptr;  // a record stands for one object of one archive
}

bool FXmlObject::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FXmlObject") && static_cast<const FXmlObject*>(other)->id == id;
}

// By the low 32 bits, taken as signed numbers and compared rather than
// subtracted: a difference would overflow and order the records in a circle.
int32 FXmlObject::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FXmlObject"))
        return CmObject::compare(other);
    const auto mine = static_cast<int32>(static_cast<uint32>(id));
    const auto theirs = static_cast<int32>(static_cast<uint32>(static_cast<const FXmlObject*>(other)->id));
    return mine == theirs ? 0 : mine > theirs ? 1 : -1;
}

uint32 FXmlObject::hash(uint32 tableSize) const
{
    return tableSize ? static_cast<uint32>((static_cast<uint64>(id) >> 4) % tableSize) : 0;
}

// ---- FXmlInstance -------------------------------------------------------------

FXmlInstance::FXmlInstance(int64 id, FAttributes* pending, const char* className)
    : FXmlObject(id), pendingAttributes(pending), className(className)
{
}

FXmlInstance::~FXmlInstance()
{
    if (object)
        object->release();
    if (pendingAttributes)
        pendingAttributes->release();
}

// A copy of a set must not lose its archived objects: the copy has the same
// id and class, its own copy of the pending attributes, and shares an object
// already built.
CmObject* FXmlInstance::clone() const
{
    auto* pending = pendingAttributes ? static_cast<FAttributes*>(pendingAttributes->clone()) : nullptr;
    auto* copy = new FXmlInstance(id, pending, className.text());
    if (object) {
        object->addRef();
        copy->object = object;
    }
    return copy;
}

CmObject* FXmlInstance::getObject()
{
    if (object || !pendingAttributes)
        return object;
    // The attributes leave before the object restores from them, so that an
    // attribute leading back to this instance finds nothing to build instead
    // of building again without end.
    FAttributes* pending = pendingAttributes;
    pendingAttributes = nullptr;
    FClassRegistry* registry = FClassRegistry::instance();
    CmObject* built = registry ? registry->createInstance(className.text()) : nullptr;
    if (built && !built->restoreAttributes(*pending)) {
        built->release();
        built = nullptr;
    }
    pending->release();
    object = built;
    return object;
}

FAttributes* FXmlInstance::getPendingAttributes()
{
    return pendingAttributes;
}

// ---- FXmlReference ------------------------------------------------------------

FXmlReference::FXmlReference(const FXmlReference& other) : FXmlObject(other.id)
{
    resolve(other.instance);
}

FXmlReference::~FXmlReference()
{
    if (instance)
        instance->release();
}

CmObject* FXmlReference::clone() const
{
    return new FXmlReference(*this);
}

void FXmlReference::resolve(FXmlInstance* target)
{
    if (target)
        target->addRef();
    if (instance)
        instance->release();
    instance = target;
}

CmObject* FXmlReference::getObject()
{
    return instance ? instance->getObject() : nullptr;
}

FAttributes* FXmlReference::getPendingAttributes()
{
    return instance ? instance->getPendingAttributes() : nullptr;
}

FAttributes* FXmlReference::getAttributes()
{
    return instance ? instance->getAttributes() : nullptr;
}
