#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UDrawPort;
class UTransparentWindow;
class UView;

// A moving image above a view while the user drags something: a transparent
// overlay window laid over the view's window, redrawn through a callback at
// each move, so the view's own drawing is never touched. Kept by its user
// for the length of the drag: made (the overlay shown, nothing drawn),
// shown, moved with the mouse, hidden, released (which takes the overlay and
// its image away). The ports given to moveTo, show and hide are accepted for
// the callers' convenience; the sprite draws through a port of its own, in
// the host view's coordinates and clipped to its visible part. Main thread.
class USprite : public CmObject
{
    CM_CLASS(USprite, CmObject)

public:
    using DrawCallback = void (*)(UDrawPort& port, USprite& sprite);

    // No overlay, empty rectangles.
    USprite() = default;
    // grabPoint is the point of the rectangle the mouse holds.
    USprite(UView* host, const URect& rect, int32 value, DrawCallback draw, const UPoint& grabPoint, void* userData);
    // Shares the overlay, with a reference of its own.
    USprite(const USprite& other);
    USprite& operator=(const USprite&) = delete;
    ~USprite() override;

    // Nothing when the position is the current one; a shown sprite is drawn
    // again at the new place.
    virtual void moveTo(UDrawPort& port, const UPoint& position);
    virtual void show(UDrawPort& port, const URect& rect);
    // The image stays on the overlay until the next show clears it.
    virtual void hide(UDrawPort& port);

    // The same without a port of the caller's.
    void moveTo(const UPoint& position);
    void show();
    void hide();

    const URect& getRect() const { return rect; }
    void setSize(const UPoint& size);
    void setBounds(const URect& limit) { bounds = limit; }
    const URect& getBounds() const { return bounds; }
    // moveTo without drawing.
    void setPosition(const UPoint& where);
    const UPoint& getPosition() const { return position; }
    const UPoint& getHotSpot() const { return hotSpot; }
    void setDrawCallback(DrawCallback draw) { drawCallback = draw; }
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }
    int32 getValue() const { return value; }
    bool isVisible() const { return visible; }
    UView* getHostView() const { return hostView; }
    UTransparentWindow* getOverlay() const { return overlay; }

    // When the rectangles overlap and do not start at the same corner: the
    // two parts of the old one outside the new one (a strip across its full
    // width, a strip beside the new one) and the overlap; otherwise two empty
    // strips and the old rectangle as the overlap.
    static void splitRects(const URect& oldRect, const URect& newRect, URect& strip1, URect& strip2, URect& overlap);

private:
    DrawCallback drawCallback = nullptr;
    URect rect;
    URect bounds{-1000000, -1000000, 1000000, 1000000};
    UPoint hotSpot;
    UPoint position;
    bool visible = false;
    UTransparentWindow* overlay = nullptr;
    UView* hostView = nullptr;
    void* userData = nullptr;
    int32 value = 0;
};
