#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class IWindow;
class IValue;

// Receives a text (the name of the value handed out by IDesktop2::findValue).
class ITextReceiver
{
public:
    virtual void setText(const char* text) = 0;

protected:
    ~ITextReceiver() = default;
};

// What components may ask of the desktop: the value of the control under the
// mouse and the active windows. Obtained from the host-class table.
class IDesktop : public FUnknown
{
public:
    virtual IValue* getFocusValue() = 0;
    virtual IWindow* getActiveWindow() = 0;
    virtual IWindow* getActivePanel() = 0;

    static const FUID iid;

protected:
    ~IDesktop() = default;
};

// The second desktop face: adds findValue (0 ok, 1 nothing under the mouse).
class IDesktop2 : public IDesktop
{
public:
    virtual int32 findValue(IValue** value, ITextReceiver* name) = 0;

    static const FUID iid;

protected:
    ~IDesktop2() = default;
};
