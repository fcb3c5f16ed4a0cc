#pragma once
#include "editing/GManipulator.h"

// Follows the mouse point: optionally snapped, kept inside the view's visible
// part, scrolling the view, and locked to one axis with the command key. The
// viewer's onManipulatorMove hears every new point; there is no cancel.
class GDirectManipulator : public GManipulator
{
    CM_CLASS(GDirectManipulator, GManipulator)

public:
    // Flags.
    static constexpr int32 kScroll = 0x1;            // scroll when the point leaves the visible part
    static constexpr int32 kFreeVertical = 0x2;      // the vertical coordinate is not kept visible
    static constexpr int32 kFreeHorizontal = 0x4;    // the horizontal coordinate is not kept visible
    static constexpr int32 kSnap = 0x8;              // every point goes through the viewer's snapPoint
    static constexpr int32 kCommandAxisLock = 0x10;  // the command key locks one axis

    GDirectManipulator() = default;
    // The parameter is kept for whoever reads it; the manipulator does not.
    GDirectManipulator(GViewer* view, const UPoint& point, int32 flags, int32 parameter);
    GDirectManipulator& operator=(const GDirectManipulator&) = delete;

    bool track() override;

    int32 getFlags() const { return flags; }
    int32 getParameter() const { return parameter; }
    const UPoint& getOffset() const { return offset; }
    // Added to every mouse point.
    void setOffset(const UPoint& point) { offset = point; }

protected:
    GDirectManipulator(const GDirectManipulator& other) = default;

private:
    int32 parameter = 0;
    int32 flags = 0;
    UPoint offset;
};
