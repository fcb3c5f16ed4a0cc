#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"

class GViewer;

// The cross-hair cursor of an editing viewer: two lines through the mouse
// point across the viewer. A viewer owns the one it shows; the viewers of
// an edit unit mirror it (option on for a mirrored one). Main thread only.
// TODO: the editing tools complete it: the lines drawn over the viewer in
// an overlay, their colours and the preference that switches it on.
class UCrossHairCursor : public CmObject
{
    CM_CLASS(UCrossHairCursor, CmObject)

public:
    UCrossHairCursor(GViewer* viewer, bool option) : viewer(viewer), option(option) {}
    UCrossHairCursor(const UCrossHairCursor&) = delete;
    UCrossHairCursor& operator=(const UCrossHairCursor&) = delete;

    void prepare() {}
    void show() { shown = true; }
    void hide() { shown = false; }
    void moveTo(const UPoint& where) { point = where; }
    void draw() {}

    bool isShown() const { return shown; }
    bool isMirrored() const { return option; }
    const UPoint& getPoint() const { return point; }
    GViewer* getViewer() const { return viewer; }

    // The preference switch; off until the preference exists.
    static bool isEnabled() { return enabled; }
    static void setEnabled(bool on) { enabled = on; }

private:
    GViewer* viewer;
    bool option;
    bool shown = false;
    UPoint point;
    static inline bool enabled = false;
};
