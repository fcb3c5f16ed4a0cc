#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class IDrawContext;
class IScheme;
class UFont;

// A view of the host's view tree that a component's own view object draws
// in (made through the host-class table). Rectangles are int[4] left, top,
// right, bottom and points int[2] h, v, in the host view's coordinates.
class IHostView : public FUnknown
{
public:
    // The component's view object (an IHostedView, optionally IPlugView and
    // IPlugView2); the host view holds a reference. Null hosts nothing.
    virtual void setPlugView(FUnknown* view) = 0;
    // Null: the whole view.
    virtual void invalidateRect(const int32* rect) = 0;
    virtual void redrawRect(const int32* rect) = 0;
    // Bit 1 the left button, 2 and 4 the others; also stored in *out.
    virtual int32 getMouseButtons(int32* out) = 0;
    virtual void getMousePosition(int32* x, int32* y) = 0;
    // The host view's colour scheme, without an added reference.
    virtual void getScheme(IScheme** out) = 0;

    static const FUID iid;

protected:
    ~IHostView() = default;
};

class IHostView2 : public FUnknown
{
public:
    // Converts the point in place; 0.
    virtual int32 localToWindow(int32* point) = 0;
    virtual int32 localToGlobal(int32* point) = 0;

    static const FUID iid;

protected:
    ~IHostView2() = default;
};

// The host's colours (0x00RRGGBB), metrics and fonts by name: 0 when the
// name is known, 1 when not.
class IScheme : public FUnknown
{
public:
    virtual int32 getColor(const char* name, int32* rgb) = 0;
    virtual int32 getMetric(const char* name, int32* out) = 0;
    // The scheme's own font (no reference added), for IDrawContext.
    virtual int32 getFont(const char* name, FUnknown** out) = 0;

    static const FUID iid;

protected:
    ~IScheme() = default;
};

// The component's view object as the host view uses it: never asked for,
// the object given to setPlugView is taken as one.
class IHostedView : public FUnknown
{
public:
    virtual void draw(IDrawContext* context, const int32* updateRect) = 0;
    // Modifiers: 1 shift, 2 option, 4 command, 8 control. 0 when handled.
    virtual int32 onMouseDown(int32 x, int32 y, int32 modifiers) = 0;

protected:
    ~IHostedView() = default;
};
