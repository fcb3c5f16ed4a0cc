#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class UWindow;

// A window's outline: applyTo gives the window that shape, onWindowResized
// is told after the window's size changed. A window holds one reference to
// its shape.
class IWindowShape : public FUnknown
{
public:
    virtual void applyTo(UWindow* window) = 0;
    virtual void onWindowResized(UWindow* window) = 0;

    static const FUID iid;

protected:
    ~IWindowShape() = default;
};
