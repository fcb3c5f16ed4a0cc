#pragma once
#include "core/CmObject.h"
#include "gui/bitmaps/IWindowShape.h"

// The plain rectangular window shape: applying it gives a window back its
// ordinary outline; a size change needs nothing. Reference counted through
// CmObject. Main thread only.
// TODO: the bitmaps issue adds the shapes made from images.
class UWindowShape : public CmObject, public IWindowShape
{
    CM_CLASS(UWindowShape, CmObject)

public:
    UWindowShape() = default;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    void applyTo(UWindow* window) override;
    void onWindowResized(UWindow*) override {}
};
