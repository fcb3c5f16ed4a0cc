#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UView;
class UWindow;

// Moves and resizes windows with the mouse where the system does not: windows
// without a title bar (the splash, frameless skin windows). A click on the
// background of a window of style 0x8000 starts a move that follows the drag
// events the window receives (beginMove, trackMove, endMove); a click within
// `margin` of an edge of a frameless resizable window (style 0x10000001, no
// native grow box, not maximized) runs a modal resize loop until the buttons
// are up (resize). drag is the splash's own modal move. One mover serves the
// application (getMover); the application object makes it when its event
// loop starts and deletes it at shut-down. disable keeps moves from starting
// while the system resizes a window itself. Main thread.
class UWindowMover : public CmObject
{
    CM_CLASS(UWindowMover, CmObject)

public:
    static constexpr int32 kEnabled = 0x1;
    static constexpr int32 kMoving = 0x2;

    UWindowMover();
    ~UWindowMover() override;
    UWindowMover(const UWindowMover&) = delete;
    UWindowMover& operator=(const UWindowMover&) = delete;

    // The application's mover, or null; set replaces it (no reference).
    static UWindowMover* getMover();
    static void setMover(UWindowMover* mover);

    // Whether the mover resizes this window (the point is not looked at).
    virtual bool canResize(UWindow* window, const UPoint& point);
    // A click in the window that its views left: a resize from an edge or a
    // move of a style-0x8000 window; true when one ran or started.
    virtual bool onMouseDown(UWindow* window);
    virtual void beginMove(UWindow* window);
    // The window follows the mouse, kept inside the desktop.
    virtual void trackMove(UWindow* window);
    virtual void endMove(UWindow* window);
    // Resizes by the edges given (-1 left or top, 1 right or bottom, 0 none)
    // until the mouse buttons are up; the cancel keys put the start frame
    // back. False for no direction.
    virtual bool resize(UWindow* window, int32 directionX, int32 directionY);
    // Each answers whether the mover was enabled before.
    virtual bool disable();
    virtual bool enable();

    // The edges a point of the view (its own coordinates) lies on.
    void getResizeDirection(UView* view, const UPoint& point, int32& x, int32& y) const;
    // The frame a resize from `start` gives for a mouse travel of `delta`;
    // limits hold minimum width and height, maximum width and height (a
    // maximum of 0 or less is none).
    static URect resizedFrame(const URect& start, const URect& limits, int32 directionX, int32 directionY,
                              const UPoint& delta);

    bool isEnabled() const { return (flags & kEnabled) != 0; }
    bool isMoving() const { return (flags & kMoving) != 0; }
    const UPoint& getMargin() const { return margin; }

    // Moves the window until the button goes up; false when no drag ran.
    virtual bool drag(UWindow* window);
    // The longest drag (seconds) when no button-up arrives.
    static constexpr double kLongestDrag = 30.0;

private:
    UPoint offset;
    UPoint margin{5, 5};
    int32 flags = kEnabled;
};
