#pragma once
#include "core/FUnknown.h"

// A task that wants a share of the main thread: the controller's idle step
// calls onIdle about every 10 ms. Register it with IPlatform::addIdleTask
// (any thread); it runs on the main thread.
class IIdleHandler : public FUnknown
{
public:
    virtual void onIdle() = 0;

protected:
    ~IIdleHandler() = default;
};

// The platform services of the application controller as components see
// them. Results of the operations that answer a code: 0 success, 2 invalid
// argument or not found, 4 wrong state. The controller lives as long as the
// application: addRef and release through these faces count nothing.
// Main thread, except sleep and getCurrentTicks (any thread) and the idle
// tasks (registered from any thread).
class IPlatform : public FUnknown
{
public:
    // Runs the idle step and reads the modifier keys; long work calls it to
    // keep the interface alive. Answers 1.
    virtual int32 updateModifiers() = 0;
    virtual int32 addIdleTask(IIdleHandler* task) = 0;
    virtual int32 removeIdleTask(IIdleHandler* task) = 0;
    virtual void setBusyCursor(bool state) = 0;
    virtual bool isBusyCursor() = 0;
    virtual void showCursor(bool state) = 0;
    // A window that blocks the application: a progress dialog with the text,
    // or the window given to runModalDialog, until enableApplication.
    virtual int32 disableApplication(const char* text) = 0;
    virtual int32 runModalDialog(FUnknown* window) = 0;
    virtual int32 enableApplication() = 0;
    virtual bool isModal() = 0;
    virtual void sleep(int32 milliseconds) = 0;
    // Milliseconds of the 60 Hz tick count, wrapping at 2^32.
    virtual uint32 getCurrentTicks() = 0;

    static const FUID iid;

protected:
    ~IPlatform() = default;
};

class IPlatform2 : public IPlatform
{
public:
    virtual bool isQuitRequested() = 0;
    virtual bool isActive() = 0;
    virtual bool isMainThread() = 0;
    // The user asked to cancel (Escape or Command-period waiting).
    virtual bool isUserCancel() = 0;
    // 1 shift, 2 option, 4 command, 8 control.
    virtual int32 getKeyModifiers() = 0;
    virtual bool isDoubleClick() = 0;
    virtual bool isDragStarted() = 0;

    static const FUID iid;

protected:
    ~IPlatform2() = default;
};
