#pragma once
#include "editing/GManipulator.h"

// Stretches a rubber line from the press to the mouse, kept inside the
// visible part (and a limit when one is set), and hands both ends, left one
// first, to the viewer as an "Edit" "LineManipulation" action.
class GLineManipulator : public GManipulator
{
    CM_CLASS(GLineManipulator, GManipulator)

public:
    GLineManipulator() = default;
    GLineManipulator(GViewer* view, const UPoint& point);
    GLineManipulator& operator=(const GLineManipulator&) = delete;

    bool track() override;
    bool finish() override;
    // When true the end keeps the start's horizontal coordinate.
    virtual bool isVerticalOnly();

    // The end with the smaller horizontal coordinate (the start on a tie),
    // and the other one.
    UPoint getLeftPoint() const;
    UPoint getRightPoint() const;
    const UPoint& getEndPoint() const { return endPoint; }
    const UPoint& getOffset() const { return offset; }
    void setOffset(const UPoint& point) { offset = point; }
    const URect& getLimit() const { return limit; }
    // A limit with a positive width or height keeps the end inside it.
    void setLimit(const URect& rect) { limit = rect; }

protected:
    GLineManipulator(const GLineManipulator& other) = default;

private:
    UPoint endPoint;
    UPoint offset;
    URect limit{0, 0, 0, 0};
};
