#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class FAttributes;

// What an attribute set holds in place of an object that was archived: an
// identifier unique within one archive (equal records have equal ids; they
// order by the id's low 32 bits and hash by the id). getObject yields the
// real object, built on first access; getPendingAttributes the stored state
// not yet turned into an object. One thread at a time, like the set.
class FXmlObject : public CmObject
{
    CM_CLASS(FXmlObject, CmObject)

public:
    int64 getID() const { return id; }

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;

    // Lent: no reference is added.
    virtual CmObject* getObject() = 0;
    virtual FAttributes* getPendingAttributes() = 0;

protected:
    explicit FXmlObject(int64 id) : id(id) {}

    int64 id;
};

// One archived object: its class name and its stored attributes until the
// first getObject creates the object by name and lets it restore itself.
// Built once: every later call, and every reference to the instance, yields
// the same object. An unknown class or a refused restore leaves the instance
// empty for good (null, not retried). An object whose attributes lead back to
// itself sees null there while it is being built. A clone has its own copy
// of the pending attributes and shares an object already built.
class FXmlInstance : public FXmlObject
{
    CM_CLASS(FXmlInstance, FXmlObject)

public:
    // Takes over the caller's reference to pending (may be null).
    FXmlInstance(int64 id, FAttributes* pending, const char* className);
    FXmlInstance(const FXmlInstance&) = delete;
    FXmlInstance& operator=(const FXmlInstance&) = delete;
    ~FXmlInstance() override;

    CmObject* getObject() override;
    FAttributes* getPendingAttributes() override;
    // The stored attributes; null once the object was built.
    FAttributes* getAttributes() { return pendingAttributes; }
    const FString& getObjectClassName() const { return className; }

private:
    CmObject* object = nullptr;
    FAttributes* pendingAttributes;
    FString className;
};

// A further occurrence of an archived object: forwards to the instance with
// the same id once resolve() linked it, and answers null until then.
class FXmlReference : public FXmlObject
{
    CM_CLASS(FXmlReference, FXmlObject)

public:
    explicit FXmlReference(int64 id) : FXmlObject(id) {}
    FXmlReference(const FXmlReference& other);
    FXmlReference& operator=(const FXmlReference&) = delete;
    ~FXmlReference() override;

    // Takes a reference of its own to the instance; the previous one goes.
    void resolve(FXmlInstance* target);
    FXmlInstance* getInstance() const { return instance; }

    CmObject* getObject() override;
    FAttributes* getPendingAttributes() override;
    FAttributes* getAttributes();

private:
    FXmlInstance* instance = nullptr;
};
