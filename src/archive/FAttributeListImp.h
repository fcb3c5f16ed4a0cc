#pragma once
#include "archive/IAttributeList.h"
#include "core/CmObject.h"

class CmBuffer;
class CmOrderedArray;

// The IAttributeList2 face over a name-sorted attribute list (see
// FAttributeList). Made with a caller's cell it works on that list and leaves
// it to the caller, who keeps it alive; made without one it keeps a list of
// its own and frees it when the last reference goes. Queries for either
// attribute-list identifier answer the IAttributeList2 face with a reference.
// create() is the provider for components. One thread at a time.
class FAttributeListImp : public CmObject, public IAttributeList2
{
    CM_CLASS(FAttributeListImp, CmObject)

public:
    explicit FAttributeListImp(CmOrderedArray** cell = nullptr);
    FAttributeListImp(const FAttributeListImp&) = delete;
    FAttributeListImp& operator=(const FAttributeListImp&) = delete;
    ~FAttributeListImp() override;

    // A new empty list with one reference, as its IAttributeList2 face.
    static IAttributeList2* create();

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    bool setInt(const char* name, int64 value) override;
    int64 getInt(const char* name) override;
    bool queryInt(const char* name, int64* value) override;
    bool setFloat(const char* name, double value) override;
    double getFloat(const char* name) override;
    bool queryFloat(const char* name, double* value) override;
    bool setString(const char* name, const char* text) override;
    const char* getString(const char* name) override;
    bool contains(const char* name) override;
    bool remove(const char* name) override;
    bool isEmpty() override;
    int32 copyTo(IAttributeList* other) override;

    bool setBinary(const char* name, const void* data, int32 size) override;
    bool queryBinary(const char* name, const void** data, int32* size) override;
    const void* getBinary(const char* name, uint32 minimumSize) override;
    bool setObject(const char* name, FUnknown* object) override;
    FUnknown* getObject(const char* name) override;

private:
    CmBuffer* bufferOf(const char* name);

    CmOrderedArray** cell;
    bool ownsCell;
};
