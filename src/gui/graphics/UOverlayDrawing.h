#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class UDrawPort;
class UTransparentWindow;
class UView;

// Feedback drawing over a view without touching the view: the first getPort
// lays a UTransparentWindow over the view's window and every port it hands
// out draws in the view's local coordinates onto that overlay, clipped to the
// view's visible part. restore erases a rectangle, flush everything marked
// through addDirty (frameRect, drawInsertMark and drawLabel mark what they
// draw). Embed one by value in a feedback object: getPort (release the port
// after each step), restore or flush, then let the drawing go; it releases
// its overlay. Main thread only.
class UOverlayDrawing : public CmObject
{
    CM_CLASS(UOverlayDrawing, CmObject)

public:
    UOverlayDrawing() = default;
    ~UOverlayDrawing() override;
    UOverlayDrawing(const UOverlayDrawing&) = delete;
    UOverlayDrawing& operator=(const UOverlayDrawing&) = delete;

    // Only mode 0 (the overlay window) exists: any value stores 0.
    void setMode(int32 mode);
    int32 getMode() const { return mode; }
    // Replaces the overlay (null: none); the drawing holds one reference.
    void setWindow(UTransparentWindow* window);
    UTransparentWindow* getWindow() const { return window; }
    const URect& getDirty() const { return dirty; }

    // A new port drawing in the view's coordinates onto the overlay; null for
    // a null view. The caller releases it.
    UDrawPort* getPort(UView* view);
    // Erases a rectangle (view coordinates) from the overlay; redraw has no
    // effect on the overlay.
    void restore(const URect& rect, UView* view, bool redraw);
    // Adds a rectangle (port coordinates) to the dirty rectangle (device coordinates).
    void addDirty(UDrawPort* port, const URect& rect);
    // Erases everything added since the last flush.
    void flush(UView* view, bool redraw);
    void frameRect(UDrawPort* port, const URect& rect);
    void drawInsertMark(UDrawPort* port, const URect& rect);
    void drawLabel(UDrawPort* port, const char* text, const UPoint& point);

    // Forgets an overlay that is destroyed (message 2).
    void update(CmObject* subject, int32 message) override;

private:
    int32 mode = 0;
    UTransparentWindow* window = nullptr;
    URect dirty{0, 0, 0, 0};
};
