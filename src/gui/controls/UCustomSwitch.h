#pragma once
#include "gui/controls/USwitch.h"

// A switch whose face a caller's function draws, over the film strip when
// there is one: it gets a port of the view, the local rectangle, whether
// the switch shows pressed and the bound value. Without a function only
// the strip is drawn. Main thread.
class UCustomSwitch : public USwitch
{
    CM_CLASS(UCustomSwitch, USwitch)

public:
    using DrawFunction = void (*)(UDrawPort* port, URect* rect, bool pressed, UValue* value);

    UCustomSwitch(const URect& frame, UValue* value, DrawFunction draw, int32 style, CmObject* image);
    UCustomSwitch(const URect& frame, DrawFunction draw, int32 style, CmObject* image);

    void setDrawFunction(DrawFunction function) { drawFunction = function; }
    DrawFunction getDrawFunction() const { return drawFunction; }

    bool draw(const URect& rect) override;

private:
    DrawFunction drawFunction = nullptr;
};
