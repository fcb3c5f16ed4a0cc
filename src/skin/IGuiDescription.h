#pragma once
#include "core/FUnknown.h"

class IPlugView;
class IWindow;
class UBaseView;

// The GUI-description service as components see it: a component loads a
// skin of its own (from a path, a bundle's resource or description text)
// and asks for dialogs, windows, views and plug-in views built from its
// templates, bound to its controller. Results: 0 success, 1 failure (2 from
// loadSkin for an object that is not a native path). Main thread.
class IGuiDescription : public FUnknown
{
public:
    // path: a native path object.
    virtual int32 loadSkin(FUnknown* path) = 0;
    // bundle: a native path of the bundle folder, or null for the
    // application's own resources.
    virtual int32 loadDescriptionResource(const char* name, FUnknown* bundle) = 0;
    virtual int32 loadSkinResource(const char* name, FUnknown* bundle) = 0;
    virtual int32 parseDescription(const char* text) = 0;
    virtual int32 runDialog(const char* templateName, FUnknown* controller) = 0;
    // The window's face, with a reference for the caller.
    virtual int32 createDocumentWindow(const char* templateName, FUnknown* controller, IWindow** window) = 0;
    virtual int32 createPanelWindow(const char* templateName, FUnknown* controller, IWindow** window) = 0;
    // The view with a reference for the caller.
    virtual int32 createView(const char* templateName, FUnknown* controller, UBaseView** view) = 0;
    // The bitmap's object face, with a reference for the caller.
    virtual int32 getBitmap(const char* name, FUnknown** bitmap) = 0;

    static const FUID iid;

protected:
    ~IGuiDescription() = default;
};

// The service's extension: a template's view as a plug-in view.
class IGuiDescription2 : public IGuiDescription
{
public:
    // The plug-in view with a reference for the caller.
    virtual int32 createPlugView(const char* templateName, FUnknown* controller, IPlugView** view) = 0;

    static const FUID iid;

protected:
    ~IGuiDescription2() = default;
};
