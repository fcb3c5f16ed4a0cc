#pragma once
#include "editing/GTool.h"

class GSelection;

// The tool that selects: a click selects the object under the mouse (shift
// toggles it, command toggles or drags, option clicks or drags), dragging a
// selected object drags the selection, a press on empty space starts a
// rubber band, and a double click asks the window to open the object
// ("Edit" "Open"). Its command name is also the name of its edit-modifier
// category.
class GSelectTool : public GTool
{
    CM_CLASS(GSelectTool, GTool)

public:
    static constexpr const char* kCommandName = "Select Tool";

    explicit GSelectTool(GViewer* viewer = nullptr, bool crossHair = false);
    // A copy works in no viewer until it is given one.
    GSelectTool(const GSelectTool& other);
    GSelectTool& operator=(const GSelectTool&) = delete;

    GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override;
    void trackHover(const UPoint& point, bool inside) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    int32 getSelectionKinds() const override { return 1; }
    const char* getCommandName() const override { return kCommandName; }

    // Makes object the only selected one; with force false an object already
    // selected changes nothing, and so does one that is all the selection.
    void selectObject(CmObject* object, bool force);
    // Adds object to the selection or takes it out.
    void toggleSelection(CmObject* object);
    // Drags the viewer's selection until the button is released; object is
    // the one clicked.
    void startDrag(CmObject* object);

private:
    // The viewer a selection change goes to: the one being clicked while a
    // press is handled, else the one the tool is installed in.
    GViewer* getTarget() const;
    GManipulator* pressAt(GViewer* viewer, const UPoint& point, GSelection* selection);
    // Asks the viewer's window (else the viewer) to interpret "Edit" "Open"
    // of object; its answer.
    static int32 openObject(GViewer* viewer, CmObject* object, GSelection* selection);
    // A click with command or option: drags when a drag has started, else
    // toggles (toggle) or selects the object. Success true.
    GManipulator* clickObject(CmObject* object, bool toggle);

    GViewer* clickViewer = nullptr;
};
