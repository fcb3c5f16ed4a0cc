#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class UWindow;

// A window's shape, an interface object components may hold too: apply is
// called when a window installs the shape, update after the window's size
// changed. A window holds one reference on its shape.
class IWindowShape : public FUnknown
{
public:
    virtual void apply(UWindow* window) = 0;
    virtual void update(UWindow* window) = 0;

    static const FUID iid;

protected:
    ~IWindowShape() = default;
};
