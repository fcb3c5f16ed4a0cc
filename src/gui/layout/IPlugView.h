#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

// The editor views components and the host exchange. Results: 0 success,
// 1 false or refused, 2 invalid argument, 4 nothing to act on (not
// attached, or no view). The native parent window is the window's handle
// for other programs (the X11 window id under X11).

// Left, top, right, bottom.
struct PlugViewRect
{
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
};

class IPlugView : public FUnknown
{
public:
    // The view creates its native views inside the parent window.
    virtual int32 attachToWindow(void* parent) = 0;
    virtual int32 detach() = 0;
    virtual int32 idle() = 0;
    virtual int32 wheel(float distance) = 0;
    // The bytes of a key (character, virtual key, modifiers); 0 when handled.
    virtual int32 keyDown(int32 character, int32 virtualKey, int32 modifiers) = 0;
    virtual int32 setSize(PlugViewRect* rect) = 0;

    static const FUID iid;

protected:
    ~IPlugView() = default;
};

class IPlugFrame;

class IPlugView2 : public IPlugView
{
public:
    virtual int32 setFocus(bool gained) = 0;
    // 0 when the size was given.
    virtual int32 getPreferredSize(PlugViewRect* size) = 0;
    // The host's side, referenced; null lets it go.
    virtual int32 setPlugFrame(IPlugFrame* frame) = 0;
    virtual int32 keyUp(int32 character, int32 virtualKey, int32 modifiers) = 0;

    static const FUID iid;

protected:
    ~IPlugView2() = default;
};

// The host's side of an embedded view: the view asks to be resized.
class IPlugFrame : public FUnknown
{
public:
    // 0 when done.
    virtual int32 requestResize(IPlugView* view, PlugViewRect* size) = 0;

    static const FUID iid;

protected:
    ~IPlugFrame() = default;
};
