#pragma once
#include "core/CmObject.h"
#include "gui/values/IController.h"

class IValue;

// The component face of a framework controller: a component asks it for the
// controller's values by name.
class IHostController : public FUnknown
{
public:
    // The value of that name as a component sees it (toIValue), with a
    // reference for the caller; null when the controller has none.
    virtual IValue* getValue(const char* name) = 0;

    static const FUID iid;

protected:
    ~IHostController() = default;
};

// The base of the framework's controllers: one object that is a CmObject, an
// IController and an IHostController. The IController operations addRef,
// release, getObject and notify act on the object itself (getObject answers
// it; notify is CmObject::notify, so subclasses handle messages by
// overriding that), so a controller is counted once whichever face holds
// it. queryInterface answers IHostController (adding a reference) and passes
// other identifiers to CmObject. Only subclasses are made: clone is theirs
// to give. Main thread.
class FController : public CmObject, public IController, public IHostController
{
public:
    FController() = default;
    FController(const FController& other) : CmObject(other), IController(), IHostController() {}
    ~FController() override = default;

    const char* getClassName() const override { return "FController"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;

    // FUnknown and IController, one implementation for every face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // IController
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override { return CmObject::notify(message); }
    UValue* findValue(const char* name) override;

    // The value of that name through toIValue (a reference for the caller);
    // null when none.
    virtual IValue* getIValue(const char* name);

    // IHostController
    IValue* getValue(const char* name) override { return getIValue(name); }
};
