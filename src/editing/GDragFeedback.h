#pragma once
#include "editing/IDragFeedback.h"

class GViewer;
class UDataPackage;

// What a drag shows over an editing viewer, and the grab offset between the
// mouse and the dragged objects that a drop takes off its points. The drag
// package owns it once set. Main thread only.
// TODO: the editing tools complete it: the dragged objects' frames drawn in
// an overlay, the drag text, snapping and the grab offset taken from the
// selection's bounds; until then the offset is none.
class GDragFeedback : public IDragFeedback
{
public:
    // Option: the drag moves the viewer's cross-hair.
    static constexpr int32 kMovesCrossHair = 0x1;

    GDragFeedback(GViewer* viewer, UDataPackage* package, int32 options = 0)
        : viewer(viewer), package(package), options(options)
    {
    }

    void show(UDragPack* drag, UView* view) override;
    void hide(UDragPack* drag, UView* view) override;
    void move(UDragPack* drag, UView* view, const UPoint& global) override;

    const UPoint& getGrabOffset() const { return grabOffset; }
    int32 getOptions() const { return options; }
    GViewer* getViewer() const { return viewer; }
    UDataPackage* getPackage() const { return package; }

private:
    GViewer* viewer;
    UDataPackage* package;
    int32 options;
    UPoint grabOffset;
};
