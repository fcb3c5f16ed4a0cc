#pragma once
#include "core/CmObject.h"
#include "gui/values/IController.h"

// The face a controller shows to components: a marker interface whose
// identifier tells that the object is a framework controller. It carries no
// data and no operations of its own beyond FUnknown's.
class IHostController : public FUnknown
{
public:
    IHostController() = default;

    static const FUID iid;

protected:
    ~IHostController() = default;
};

// The base of the framework's controllers: one object that is a CmObject, an
// IController and an IHostController. The IController operations addRef,
// release, getObject and notify act on the object itself (getObject answers
// this), so a controller is counted once whichever face it is held by.
// queryInterface answers IHostController (adding a reference) and passes
// other identifiers to CmObject. findValue answers null; derived controllers
// offer their values by overriding it. Main thread.
class FController : public CmObject, public IController, public IHostController
{
    CM_REGISTERED_CLASS(FController, CmObject)

public:
    FController() = default;
    FController(const FController& other) : CmObject(other), IController(), IHostController() {}
    ~FController() override = default;

    // FUnknown and IController, one implementation for every face.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    // IController
    CmObject* getObject() override { return this; }
    int32 notify(FMessage* message) override { return CmObject::notify(message); }
    UValue* findValue(const char* name) override;
};
