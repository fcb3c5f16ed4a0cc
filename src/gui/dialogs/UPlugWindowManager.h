#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUID.h"
#include "gui/dialogs/UWindowFactory.h"

class IWindow;

// A component's window factory: it names its windows' state key, tells its
// layout windows and makes new windows. The host reaches it only after it
// answered this interface's identifier.
class IWindowFactory : public FUnknown
{
public:
    virtual const char* getName() = 0;
    // 0 when the window is one of the component's layout windows.
    virtual int32 isLayoutWindow(IWindow* window, int32 context) = 0;
    // A new window's interface, or null.
    virtual FUnknown* createWindow(int32 context) = 0;

    static const FUID iid;

protected:
    ~IWindowFactory() = default;
};

// The window manager offered to components: they register their window
// factories, which then take part in layouts like the host's own.
class IWindowManager : public FUnknown
{
public:
    // 0 when registered; 1 for a factory that is not an IWindowFactory.
    virtual int32 registerFactory(FUnknown* factory) = 0;
    // 0 when it was registered and is now removed, 1 otherwise.
    virtual int32 unregisterFactory(FUnknown* factory) = 0;

    static const FUID iid;

protected:
    ~IWindowManager() = default;
};

// The host's IWindowManager: every call goes to the global window manager.
// A new one is handed to each component that asks. Main thread.
class UPlugWindowManager : public IWindowManager, public CmObject
{
public:
    UPlugWindowManager() = default;
    UPlugWindowManager(const UPlugWindowManager& other) : IWindowManager(), CmObject(other) {}
    UPlugWindowManager& operator=(const UPlugWindowManager&) = delete;

    const char* getClassName() const override { return "UPlugWindowManager"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 registerFactory(FUnknown* factory) override;
    int32 unregisterFactory(FUnknown* factory) override;

    // Offers IWindowManager through the host-class table.
    static void offerService();
};

// Wraps a component's IWindowFactory as a window factory of the host; holds
// one reference on it. Main thread.
class UPlugWindowFactory : public UWindowFactory
{
public:
    // Takes a reference of its own on the component's factory.
    explicit UPlugWindowFactory(IWindowFactory* factory);
    UPlugWindowFactory(const UPlugWindowFactory& other);
    UPlugWindowFactory& operator=(const UPlugWindowFactory&) = delete;
    ~UPlugWindowFactory() override;

    const char* getClassName() const override { return "UPlugWindowFactory"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    const char* getFactoryID() override;
    bool isFactoryOf(UWindow* window) override;
    bool isLayoutWindow(UWindow* window, int32 context) override;
    UWindow* createWindow(int32 context) override;
    bool saveWindowState(UWindow* window, FAttributes& state, int32 context) override;

    IWindowFactory* getComponentFactory() const { return component; }

private:
    IWindowFactory* component = nullptr;
};
