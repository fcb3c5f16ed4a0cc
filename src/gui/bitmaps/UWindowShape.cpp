#include "gui/bitmaps/UWindowShape.h"

constinit const FUID IWindowShape::iid(0x5A1E0C3B, 0x6F2D4E81, 0x9B47C2D0, 0x31E8A6F4);

CmObject* UWindowShape::clone() const
{
    return new UWindowShape;
}

int32 UWindowShape::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IWindowShape::iid.equals(iid))
    {
        addRef();
        *obj = static_cast<IWindowShape*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

void UWindowShape::applyTo(UWindow*)
{
    // Native windows here are rectangles already: nothing to restore.
    // TODO: the display issue gives windows non-rectangular outlines.
}
