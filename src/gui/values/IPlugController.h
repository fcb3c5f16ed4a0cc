#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class IAttributes;
class IParameter;
class IPlugView;
class IViewNode;

// A component's controller object, and what a host value standing for one
// of its parameters answers too: the parameter by name (no reference added;
// 0 found, 1 not, out null) and the notice that the parameter changed (0).
class IPlugController : public FUnknown
{
public:
    virtual int32 getParameter(const char* name, IParameter** out) = 0;
    virtual int32 parameterChanged() = 0;

    static const FUID iid;

protected:
    ~IPlugController() = default;
};

// Optional on a parameter: the host registers for change calls.
class IParameterConnection : public FUnknown
{
public:
    // From now on the parameter calls controller->parameterChanged().
    virtual void connect(IPlugController* controller) = 0;
    virtual void disconnect(IPlugController* controller) = 0;

    static const FUID iid;

protected:
    ~IParameterConnection() = default;
};

// Optional on a parameter. The host calls only setFlag (flag 1: changes on).
class IParameterFlags : public FUnknown
{
public:
    virtual int32 reserved1() = 0;
    virtual int32 reserved2() = 0;
    virtual void setFlag(int32 flag, bool state) = 0;

    static const FUID iid;

protected:
    ~IParameterFlags() = default;
};

// The optional interfaces of a component's controller object that the
// host's plug-in controller asks. Rectangles are int[4] left, top, right,
// bottom in pixels.

// 0 when the named condition holds.
class IPlugConditions : public FUnknown
{
public:
    virtual int32 checkCondition(const char* name) = 0;

    static const FUID iid;

protected:
    ~IPlugConditions() = default;
};

// Custom views of the skin description as component views (with a
// reference for the caller); also conditions, 0 when one holds.
class IPlugViewFactory : public FUnknown
{
public:
    virtual int32 createView(const char* name, int32* rect, IPlugView** out) = 0;
    virtual int32 checkCondition(const char* name) = 0;

    static const FUID iid;

protected:
    ~IPlugViewFactory() = default;
};

// Custom views from the description node itself: inout holds the node on
// the way in; the component may put a view (a host view, or one answering
// IPlugView) back there, with a reference for the caller.
class IPlugViewNodeFactory : public FUnknown
{
public:
    virtual int32 createView(const char* name, int32* rect, IViewNode** inout) = 0;

    static const FUID iid;

protected:
    ~IPlugViewNodeFactory() = default;
};

// A sub-controller object by name, with a reference for the caller; 0 found.
class IPlugSubControllers : public FUnknown
{
public:
    virtual int32 getController(const char* name, FUnknown** out) = 0;

    static const FUID iid;

protected:
    ~IPlugSubControllers() = default;
};

// The component's state for presets: its class identifier (16 bytes, as
// FUID stores them) and its state as attributes (0 on success).
class IPlugPersistence : public FUnknown
{
public:
    virtual void getClassID(uint8* id) = 0;
    virtual int32 saveState(IAttributes* attributes) = 0;
    virtual int32 loadState(IAttributes* attributes) = 0;

    static const FUID iid;

protected:
    ~IPlugPersistence() = default;
};

// Commands: 0 handled, 4 refused, anything else not handled.
class IPlugCommandHandler : public FUnknown
{
public:
    virtual int32 interpretCommand(const char* category, const char* name, bool checkOnly) = 0;

    static const FUID iid;

protected:
    ~IPlugCommandHandler() = default;
};

// The dialog's Apply: 4 refused, anything else done.
class IPlugApplyHandler : public FUnknown
{
public:
    virtual int32 apply() = 0;

    static const FUID iid;

protected:
    ~IPlugApplyHandler() = default;
};
