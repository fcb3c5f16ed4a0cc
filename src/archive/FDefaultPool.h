#pragma once
#include "archive/IDefaultPool.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class FAttributes;

// The IDefaultPool2 face of a settings pool. The global pool is a static
// object, so counting through this face does nothing and answers 1; the pool
// answers its queries.
class FDefaultPoolFace : public IDefaultPool2
{
public:
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

protected:
    ~FDefaultPoolFace() = default;
};

// The store of settings that outlive a run: settings groups (FDefaults) by
// name and version, saved with the settings document. Components reach it
// through its IDefaultPool2 face, answered for both pool identifiers. A copy
// (clone) holds copies of the groups and the same auto-savers. Main thread.
class FDefaultPool : public CmObject, public FDefaultPoolFace
{
    CM_CLASS(FDefaultPool, CmObject)

public:
    FDefaultPool();
    FDefaultPool(const FDefaultPool& other);
    FDefaultPool& operator=(const FDefaultPool&) = delete;
    ~FDefaultPool() override;

    // Counting through the object itself is CmObject's.
    using CmObject::addRef;
    using CmObject::release;
    // Both pool identifiers answer the IDefaultPool2 face, through the object
    // or through the face.
    int32 queryInterface(const uint8* iid, void** obj) override;

    // The IDefaultPool2 face.
    // TODO: these forward to the pool's group operations, which come with the
    // settings issue (with the document, the hooks and the auto-savers); until
    // then they store nothing and answer false or null.
    bool setInt(const char* group, const char* key, int32 value) override;
    bool getInt(const char* group, const char* key, int32* value) override;
    bool setFloat(const char* group, const char* key, double value) override;
    bool getFloat(const char* group, const char* key, double* value) override;
    bool setString(const char* group, const char* key, const char* text) override;
    const char* getString(const char* group, const char* key) override;
    bool setObject(const char* group, const char* key, FUnknown* object) override;
    FUnknown* getObject(const char* group, const char* key) override;

    CmLinkedList& getGroups() { return groups; }
    const CmLinkedList& getAutoSavers() const { return autoSavers; }
    bool isLoaded() const { return loaded; }
    bool isLocked() const { return locked; }
    int32 getLegacyVersion() const { return legacyVersion; }

private:
    CmLinkedList groups;      // owns its FDefaults
    CmLinkedList autoSavers;  // not owned: auto-savers live as long as the program
    // TODO: the settings pool's document comes with the settings issue; the
    // auto-savers' stored state waits there (one reference) until loading ends.
    [[maybe_unused]] FAttributes* pendingAutoSavers = nullptr;
    bool loaded = false;
    bool locked = false;
    int32 legacyVersion = -1;
};
