#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class IPlugView;

// A component that describes its views in the skin description language:
// for view number index, the controller object (an IPlugController, with a
// reference for the caller) and the description: with a name buffer of 128
// bytes the template name and in *size the text's size (its terminating zero
// included); with a text buffer the text. 0 on success.
class IPlugGuiProvider : public FUnknown
{
public:
    virtual int32 getController(int32 index, FUnknown** out) = 0;
    virtual int32 getDescription(int32 index, char* name, char* text, int32* size) = 0;

    static const FUID iid;

protected:
    ~IPlugGuiProvider() = default;
};

// A component that makes its own editor view for view number index: its
// rectangle (0 on success) and the view, with a reference for the caller.
class IPlugEditorProvider : public FUnknown
{
public:
    virtual int32 getViewRect(int32 index, int32* rect) = 0;
    virtual int32 createView(int32 index, int32* rect, IPlugView** out) = 0;

    static const FUID iid;

protected:
    ~IPlugEditorProvider() = default;
};

// A component's resources by path. The host calls only readResource: with
// no buffer the size in bytes goes to *size; with one the resource is copied
// into it (at most *size bytes). 0 on success.
class IPlugResources : public FUnknown
{
public:
    virtual int32 reserved1() = 0;
    virtual int32 reserved2() = 0;
    virtual int32 readResource(const char* path, void* buffer, int32* size) = 0;

    static const FUID iid;

protected:
    ~IPlugResources() = default;
};
