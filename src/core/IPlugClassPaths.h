#pragma once
#include "core/FUnknown.h"

// Optional companion of a module factory handed to the component registry: it
// tells the file path and sub-path that a class was loaded from.
// Called on the main thread.
class IPlugClassPaths : public FUnknown
{
public:
    // TODO: operations come with the component registry

    static const FUID iid;

protected:
    ~IPlugClassPaths() = default;
};
