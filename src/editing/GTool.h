#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"

class GManipulator;
class GViewer;
class UCursor;

// An editing tool: what a click in an editing viewer does. The viewer asks
// its tool for a manipulation at each mouse press (createManipulator), for
// the cursor over a point, tells it of hovering and of the modifier keys
// held, and lets it finish a tracked manipulation. A tool works in one
// viewer at a time (setView, not counted). Main thread only.
// TODO: the editing tools complete it: the select, size, draw and line
// tools, their options, cursors and settings.
class GTool : public CmObject
{
    CM_CLASS(GTool, CmObject)

public:
    // Flag: the tool shows the cross-hair cursor.
    static constexpr int32 kUsesCrossHair = 0x8;

    GTool() = default;
    GTool(int32 flags, int32 selectionKinds) : flags(flags), selectionKinds(selectionKinds) {}

    virtual GManipulator* createManipulator(GViewer* viewer, const UPoint& point);
    // With one reference for the caller; null for the arrow.
    virtual UCursor* getCursor(const UPoint& point);
    virtual void onHover(const UPoint& point, bool inside);
    // Finishes a tracked manipulation; by default the manipulator does.
    virtual bool finish(GManipulator* manipulator);

    int32 getModifiers() const { return modifiers; }
    void setModifiers(int32 bits) { modifiers = bits; }
    GViewer* getView() const { return view; }
    void setView(GViewer* viewer) { view = viewer; }
    int32 getFlags() const { return flags; }
    bool usesCrossHair() const { return (flags & kUsesCrossHair) != 0; }
    // The selection kinds the tool works on; 0 for any.
    int32 getSelectionKinds() const { return selectionKinds; }

private:
    int32 modifiers = 0;
    GViewer* view = nullptr;
    int32 flags = 0;
    int32 selectionKinds = 0;
};
