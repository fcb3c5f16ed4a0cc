#pragma once
#include "core/FPlugClassInfo.h"
#include "core/FUnknown.h"

// Optional companion of a module factory handed to the component registry: it
// tells the file path and sub-path that a class was loaded from. Each path
// call fills the buffer (of size bytes, 1024 from the registry) with
// NUL-terminated text and answers 0 on success. The first two operations
// keep their places for modules built against this layout; the registry
// never calls them.
// Called on the main thread.
class IPlugClassPaths : public FUnknown
{
public:
    virtual int32 reservedSlot1() = 0;
    virtual int32 reservedSlot2() = 0;
    virtual int32 getClassFilePath(const FPlugClassInfo2* info, char* buffer, int32 size) = 0;
    virtual int32 getClassSubPath(const FPlugClassInfo2* info, char* buffer, int32 size) = 0;

    static const FUID iid;

protected:
    ~IPlugClassPaths() = default;
};
