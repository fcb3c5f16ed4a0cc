#pragma once
#include <vector>

#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"

class GEditController;
class GTool;
class GViewer;

// One edit unit of an editor: the viewers that work together on one model,
// the unit's current tool (handed, as a copy, to viewers with option 1) and
// the mirroring of the cross-hair cursor into every other viewer of the
// unit. Viewers register themselves when they are attached inside the
// unit's edit frame. Neither viewers nor editor are referenced. Main
// thread only.
// TODO: the editing tools complete it: tool changes of the unit, the edit
// frame's layout and the unit's commands.
class GEditUnitController : public CmObject
{
    CM_CLASS(GEditUnitController, CmObject)

public:
    explicit GEditUnitController(GEditController* editor = nullptr) : editor(editor) {}
    ~GEditUnitController() override;
    GEditUnitController(const GEditUnitController&) = delete;
    GEditUnitController& operator=(const GEditUnitController&) = delete;

    GEditController* getEditor() const { return editor; }
    void addViewer(GViewer* viewer);
    void removeViewer(GViewer* viewer);
    int32 countViewers() const { return int32(viewers.size()); }
    void activate();
    void setCurrentViewer(GViewer* viewer) { currentViewer = viewer; }
    GViewer* getCurrentViewer() const { return currentViewer; }
    // The unit's tool, retained; viewers with option 1 get copies.
    void setTool(GTool* tool);
    GTool* getTool() const { return tool; }

    void showCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context);
    void moveCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context);
    void hideCrossHairInOthers(GViewer* from);

private:
    // The point of one viewer in another's coordinates.
    static UPoint convert(GViewer* from, GViewer* to, const UPoint& point);

    GEditController* editor;
    std::vector<GViewer*> viewers;
    GViewer* currentViewer = nullptr;
    GTool* tool = nullptr;
};
