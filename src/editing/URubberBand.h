#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UTransparentWindow;
class UView;

// The rectangle (or line) that follows the mouse while the user drags out a
// selection, sizes an object or draws a line. It is painted on a see-through
// overlay laid over the view's window, so showing, moving and hiding it never
// makes the view redraw; all bands of one window share that overlay (see
// TransWindowConnection). Make it hidden, show it, moveTo with every mouse
// step, hide and release it when the drag ends. Coordinates are the view's
// local ones. Copies are refused: a copy would share the overlay without
// counting it. Main thread only.
class URubberBand : public CmObject
{
    CM_CLASS(URubberBand, CmObject)

public:
    // Mode bits.
    static constexpr int32 kLine = 0x1;         // a line from (left, top) to (right, bottom)
    static constexpr int32 kMove = 0x2;         // the whole rectangle follows the mouse
    static constexpr int32 kLeftEdge = 0x4;     // the left edge follows the mouse's x
    static constexpr int32 kRightEdge = 0x8;
    static constexpr int32 kTopEdge = 0x10;
    static constexpr int32 kBottomEdge = 0x20;
    static constexpr int32 kTurnOver = 0x8000;  // a following edge may pass the opposite one
    // The drag selections' mode: right and bottom follow, turning over allowed.
    static constexpr int32 kSelectionMode = 0x8028;

    // The band of a view, starting at rect; point is the grab point.
    URubberBand(UView* view, const URect& rect, const UPoint& point, int32 mode);
    // A band over the whole desktop (global coordinates).
    URubberBand(const URect& rect, const UPoint& point, int32 mode);
    ~URubberBand() override;
    URubberBand(const URubberBand&) = delete;
    URubberBand& operator=(const URubberBand&) = delete;

    // Message 1 (a scroll value of the view's scroll view changed): the next
    // painting clears the whole overlay.
    void update(CmObject* subject, int32 message) override;

    virtual void setLimits(const URect& rect) { limits = rect; }
    virtual void setRect(const URect& rect, const UPoint& point, bool redraw);
    virtual void moveTo(const UPoint& point);
    // Paints a hidden band (clearing its area first); on a shown band it
    // only clears its area.
    virtual void show();
    virtual void hide();
    virtual void getRect(URect& out) const { out = rect; }

    int32 getMode() const { return mode & 0xFFFF; }
    bool isShown() const { return shown; }
    const URect& getLimits() const { return limits; }
    UTransparentWindow* getOverlay() const { return overlay; }
    UView* getView() const { return view; }

private:
    void observeScrollValues(bool on);
    void paint(const URect& area);

    UView* view = nullptr;
    URect rect;
    URect limits{-2147483647, -2147483647, 2147483647, 2147483647};
    UPoint anchorOffset;
    UPoint lastPoint;
    int32 mode = 0;
    UTransparentWindow* overlay = nullptr;
    bool needsFullErase = true;
    bool shown = false;
};
