#pragma once
#include "editing/GManipulator.h"

class URubberBand;

// Selects by rectangle: a rubber band follows the mouse from the press, and
// finishing adds the objects inside it to the viewer's selection, or with
// the command key toggles each of them. The user-cancel keys end it without
// a change. A copy gets a band of its own over the same rectangle, so no
// band is ever released twice.
class GSelectManipulator : public GManipulator
{
    CM_CLASS(GSelectManipulator, GManipulator)

public:
    GSelectManipulator() = default;
    GSelectManipulator(GViewer* view, const UPoint& point, CmObject* context);
    ~GSelectManipulator() override;
    GSelectManipulator& operator=(const GSelectManipulator&) = delete;

    bool track() override;
    bool finish() override;
    // The band's current rectangle; rect is left alone without a band.
    virtual void getRect(URect& rect) const;

    URubberBand* getBand() const { return band; }

protected:
    GSelectManipulator(const GSelectManipulator& other);

private:
    URubberBand* band = nullptr;
};
