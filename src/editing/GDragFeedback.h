#pragma once
#include "core/FString.h"
#include "editing/IDragFeedback.h"
#include "gui/graphics/UOverlayDrawing.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"

class GViewer;
class UDataPackage;
class UDrawPort;

// What a drag shows over an editing viewer: a dotted frame where the
// dragged objects would land, the viewer's drag text in a box beside the
// mouse, and, when asked, the viewer's cross-hair at the landing point. It
// also knows the grab offset between the mouse and the dragged objects'
// top-left corner, which a drop takes off its points. The frame and the
// text box are drawn through an overlay drawing over the viewer, and what
// is on the screen never reaches outside the viewer's visible part. The
// drag package owns it once set. Main thread only.
class GDragFeedback : public IDragFeedback
{
public:
    // Option: the drag moves the viewer's cross-hair.
    static constexpr int32 kMovesCrossHair = 0x1;
    // The margins of the text box: beside the text, and between the box
    // and the mouse.
    static constexpr int32 kTextMargin = 5;
    static constexpr int32 kTextLift = 3;

    // package is the drag the feedback is made for; a drag that started in
    // the viewer takes its dragged rectangle from the viewer's selection.
    GDragFeedback(GViewer* viewer, UDataPackage* package, int32 options = 0);
    GDragFeedback(const GDragFeedback&) = delete;
    GDragFeedback& operator=(const GDragFeedback&) = delete;
    ~GDragFeedback() override;

    void show(UDragPack* drag, UView* view) override;
    void hide(UDragPack* drag, UView* view) override;
    void move(UDragPack* drag, UView* view, const UPoint& global) override;

    // The frame at the landing point (viewer coordinates); drawn when draw
    // is set.
    virtual void getFrameRect(UDataPackage* package, URect& out, bool draw);
    // The landing point for a mouse point in global coordinates; true when
    // it differs from the current one.
    virtual bool computePosition(UDataPackage* package, const UPoint& global, UPoint& out);
    // The text box beside the mouse; false without text.
    bool getTextRect(URect& out) const;
    // Draws the text box (draw set) or redraws the view under it.
    void drawText(UDataPackage* package, UView* view, bool draw);
    // A port from the overlay drawing for the view, or for the viewer when
    // null; the caller releases it.
    UDrawPort* getOverlayPort(UView* view);
    // Erases a rectangle drawn through the overlay drawing on the view.
    void eraseOverlay(const URect& rect, bool redrawNow, UView* view);

    const UPoint& getGrabOffset() const { return grabOffset; }
    const UPoint& getExtent() const { return extent; }
    const UPoint& getPosition() const { return position; }
    const UPoint& getMouse() const { return mouse; }
    const URect& getDrawnArea() const { return drawnArea; }
    const FString& getText() const { return text; }
    int32 getOptions() const { return options; }
    GViewer* getViewer() const { return viewer; }
    UDataPackage* getPackage() const { return package; }
    UOverlayDrawing& getOverlay() { return overlay; }

private:
    // The viewer's visible rectangle, empty when none.
    URect visibleRect() const;
    static void joinRect(URect& into, const URect& rect);

    GViewer* viewer;
    UDataPackage* package;
    UPoint grabOffset;
    UPoint extent;
    UPoint position;
    UPoint mouse;
    URect drawnArea{0, 0, 0, 0};
    FString text;
    int32 options;
    UOverlayDrawing overlay;
    bool fromViewer = false;
};
