#pragma once
#include "gui/views/UView.h"

class UCrossHairCursor;

// Forwards a view's drawing and mouse events to a cross-hair cursor (one
// reference held, released by the destructor). Each call does nothing
// without a cursor. adjustPoint lets a subclass snap the mouse point. The
// operations carry the cross-hair in their names so that they stand beside
// a view's own draw, moveTo and hide.
class UCrossHairMover
{
public:
    UCrossHairMover() = default;
    // Takes over the caller's reference.
    explicit UCrossHairMover(UCrossHairCursor* cursor) : cursor(cursor) {}
    UCrossHairMover(const UCrossHairMover&) = delete;
    UCrossHairMover& operator=(const UCrossHairMover&) = delete;
    virtual ~UCrossHairMover();

    virtual void drawCrossHair(const URect& updateRect);
    virtual void moveCrossHair(const UPoint& point);
    virtual void showCrossHairAt(const UPoint& point);
    virtual void hideCrossHair();
    virtual void adjustPoint(UPoint& point);

    UCrossHairCursor* getCursor() const { return cursor; }

protected:
    UCrossHairCursor* cursor = nullptr;
};

// A view that shows a cross-hair of its own under the mouse: black solid
// lines without a mask, whatever the user's cross-hair preference says.
// Main thread only.
class UCrossHairView : public UView, public UCrossHairMover
{
    CM_CLASS(UCrossHairView, UView)

public:
    explicit UCrossHairView(const URect& frame);
    UCrossHairView(const UCrossHairView&) = delete;
    UCrossHairView& operator=(const UCrossHairView&) = delete;

    bool draw(const URect& updateRect) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
};
