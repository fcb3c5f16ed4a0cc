#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUID.h"

class FComponentDescription;
class FPath;

// Makes a new instance of a built-in component class for a context object
// (may be null); one reference for the caller, or null. The instance must be
// a framework object (a CmObject), since callers test its class by name.
using FComponentCreateFunction = FUnknown* (*)(CmObject* context, FComponentDescription* description);

// One component class the registry can create: its category, name, class
// identifier, cardinality and what a module's class record says about it.
// A built-in description creates through its create function; module classes
// are described by FPluginComponent. Descriptions sort by category, then
// name (an empty text after any other). The available flag comes from the
// settings when the registry adds the description and is set by every
// successful creation. Not registered with the class registry.
// Main thread.
class FComponentDescription : public CmObject
{
    CM_CLASS(FComponentDescription, CmObject)

public:
    // Number of a description that has not been asked for its number yet.
    static constexpr int32 kNoNumber = -1;

    FComponentDescription(const char* category = nullptr, const char* name = nullptr, int32 cardinality = 0,
                          FComponentCreateFunction create = nullptr, const FUID* classId = nullptr);
    FComponentDescription(const FComponentDescription& other) = default;
    FComponentDescription& operator=(const FComponentDescription&) = delete;
    ~FComponentDescription() override;

    int32 compare(const CmObject* other) const override;

    virtual const char* getName() const;
    virtual void setName(const char* newName);
    virtual const char* getCategory() const;
    virtual const FUID& getClassID() const;
    virtual int32 getCardinality() const;
    virtual const char* getVendor() const;
    virtual const char* getUrl() const;
    virtual const char* getEmail() const;
    virtual const char* getFileName() const;
    // Lent; valid until the next call.
    virtual FPath* getPath() const;
    // A new instance, one reference for the caller, or null. A built-in
    // create function's result that is no framework object is released.
    virtual CmObject* createInstance(CmObject* context);

    // From the first call on, a number shared by no other description.
    int32 getNumber();

    uint32 getClassFlags() const { return classFlags; }
    void setClassFlags(uint32 flags) { classFlags = flags; }
    const FString& getSubCategories() const { return subCategories; }
    void setSubCategories(const char* text) { subCategories = text; }
    const FString& getVersion() const { return version; }
    void setVersion(const char* text) { version = text; }
    const FString& getSdkVersion() const { return sdkVersion; }
    void setSdkVersion(const char* text) { sdkVersion = text; }
    const FString& getSubPath() const { return subPath; }
    void setSubPath(const char* text) { subPath = text; }
    FComponentCreateFunction getCreateFunction() const { return createFunction; }
    void setCardinality(int32 value) { cardinality = value; }
    void setCategory(const char* text) { category = text; }
    void setClassID(const FUID& id) { classId = id; }
    // The category as stored, for walks that compare it often.
    const FString& getCategoryText() const { return category; }
    bool isAvailable() const { return available; }
    void setAvailable(bool state) { available = state; }

protected:
    uint32 classFlags = 0;
    FString subCategories;
    FString version;
    FString sdkVersion;
    FString subPath;
    FComponentCreateFunction createFunction = nullptr;
    int32 cardinality = 0;
    FString name;
    FString category;
    FUID classId;
    int32 number = kNoNumber;
    bool available = true;
};
