#pragma once
#include "core/CmObject.h"

class FModuleBase;

// Stands for a component's object (a plain FUnknown) wherever a framework
// object is expected: in containers, attribute trees and archives. The
// wrapper holds one reference to the object, taken over from its creator,
// and answers queryInterface with the object's own answers. For an object
// made by a loaded module it also names that module (the owner), which it
// tells when the wrapper is made and when it dies, so that the module knows
// its code is still in use; the owner itself is not counted.
// Persistence stores the component's class identifier and the state the
// component writes through IPersistentState; restoring makes a new instance
// of that class through the component registry. Two wrappers are equal when
// they wrap the same object. addRef/release count the wrapper only; any
// thread may call them, everything else belongs to the main thread.
class CmDelegatingUnknown : public CmObject
{
    CM_REGISTERED_CLASS(CmDelegatingUnknown, CmObject)

public:
    CmDelegatingUnknown() = default;
    // Takes over one reference the caller holds on object (none is added).
    explicit CmDelegatingUnknown(FUnknown* object, FModuleBase* owner = nullptr);
    // Wraps the same object with a reference of its own; no owner.
    CmDelegatingUnknown(const CmDelegatingUnknown& other);
    CmDelegatingUnknown& operator=(const CmDelegatingUnknown&) = delete;
    ~CmDelegatingUnknown() override;

    // Forwarded to the wrapped object; without one: null and -1.
    int32 queryInterface(const uint8* iid, void** obj) override;

    bool isEqual(const CmObject* other) const override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The wrapped object, lent (no reference added); may be null.
    FUnknown* getObject() const { return object; }
    FModuleBase* getOwner() const { return owner; }

private:
    // Replaces the wrapped object by a new unwrapped instance of the class
    // with that identifier (null when no module offers it).
    void recreate(const uint8* classId);

    FUnknown* object = nullptr;
    FModuleBase* owner = nullptr;
};
