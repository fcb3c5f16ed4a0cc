#pragma once
#include "core/CmObject.h"
#include "core/IHostClasses.h"

// Returns the face of the interface it is registered for: a shared service
// (no reference added; null while the service does not exist) or a new
// object with one reference for the caller.
using FHostClassProvider = FUnknown* (*)();
// Returns an interface object for a framework object, with one reference for
// the caller.
using FWrapFunction = FUnknown* (*)(CmObject* object);

// One offer of the host-class table: an interface identifier and its provider.
// Equal to another entry with the same identifier.
class FHostClassEntry : public CmObject
{
    CM_CLASS(FHostClassEntry, CmObject)

public:
    FHostClassEntry(const FUID& interfaceId, FHostClassProvider function) : iid(interfaceId), provider(function) {}

    bool isEqual(const CmObject* other) const override;

    const FUID& getIID() const { return iid; }
    FHostClassProvider getProvider() const { return provider; }

private:
    FUID iid;
    FHostClassProvider provider;
};

// One wrapper: the class name it applies to (kept by pointer: a literal) and
// its wrap function.
class FWrapperEntry : public CmObject
{
    CM_CLASS(FWrapperEntry, CmObject)

public:
    FWrapperEntry(const char* name, FWrapFunction function) : className(name), wrap(function) {}

    const char* getWrappedClassName() const { return className; }
    FWrapFunction getWrapFunction() const { return wrap; }

private:
    const char* className;
    FWrapFunction wrap;
};

// The host-class table: what the host offers to components by interface
// identifier (addClass, findClass, and getClass for components), and the
// wrapper table that turns a framework object into an interface object by its
// class (addWrapper, wrapObject; a wrapper for a class serves its subclasses
// unless one of them has its own). Both tables are global; the first
// registration of an identifier or class wins. Units register from start-up
// functions (addStartupFunction), which the application object runs once.
// FHostClasses has no state: the host context derives from it to offer
// getClass. Main thread only: no locks; registration ends before other
// threads ask.
class FHostClasses : public IHostClasses
{
public:
    // Stores the provider's result in obj: kResultOk when it is not null,
    // kResultFalse when it is, kInvalidArgument for a null identifier or obj.
    int32 getClass(const uint8* iid, void** obj) override;

    // False for a null provider.
    static bool addClass(const FUID& iid, FHostClassProvider provider);
    // The provider's result for the first entry with the identifier, or null.
    static FUnknown* findClass(const uint8* iid);

    // False for a null class name or wrap function.
    static bool addWrapper(const char* className, FWrapFunction wrap);
    // The wrapper of the object's class, or of its nearest registered
    // ancestor that has one, applied to the object; null when none applies.
    static FUnknown* wrapObject(CmObject* object);

protected:
    ~FHostClasses() = default;
};

using FStartupFunction = void (*)();

// Appends to the start-up function list, made on first use. Units call it
// from their static initialisers; nothing runs yet.
void addStartupFunction(FStartupFunction function);
// Calls the listed functions in registration order (also those that they add
// themselves), then deletes the list. The application object calls it once.
void runStartupFunctions();
// Deletes the list without running it (shut-down).
void deleteStartupList();
