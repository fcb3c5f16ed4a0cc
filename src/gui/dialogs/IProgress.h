#pragma once
#include "core/FUnknown.h"

// The progress interface the host offers to components (through the
// host-class table): each request makes an object that runs one progress
// dialog at a time for the component. Kinds of start: 1 a dialog with the
// remaining time, 2 a multi-step dialog, 3 an indeterminate bar. Results:
// kResultOk, kResultUnknown (unknown kind, or an operation the running kind
// lacks), kResultBusy (the application is quitting or a dialog runs),
// kResultNoDialog. The stop flag is the component's; the dialog sets it to
// false as it starts and to true when the user cancels. Main thread.
class IProgress : public FUnknown
{
public:
    static constexpr int32 kResultOk = 0;
    static constexpr int32 kResultUnknown = 1;
    static constexpr int32 kResultBusy = 4;
    static constexpr int32 kResultNoDialog = 5;

    virtual int32 start(int32 kind, const char* title, bool* stopFlag) = 0;
    virtual int32 setMin(int32 value) = 0;
    virtual int32 setMax(int32 value) = 0;
    virtual int32 setValue(int32 value) = 0;
    virtual int32 setText(const char* text) = 0;
    virtual int32 setSubMax(int32 value) = 0;
    virtual int32 advanceSub(int32 delta) = 0;
    virtual int32 setSubText(const char* text) = 0;
    virtual int32 show() = 0;
    virtual int32 finish() = 0;

    static const FUID iid;

protected:
    ~IProgress() = default;
};
