#pragma once
#include <vector>

#include "core/CmObject.h"
#include "gui/graphics/UPoint.h"
#include "gui/values/IController.h"

class FString;
class GEditController;
class GTool;
class GViewer;
class URect;
class UView;
class UWindow;

// One editable part of an editor (GEditController): the tools that may be
// used on it (owned, in tool-box order), its current tool prototype
// (counted; every viewer with option 1 works on a copy of its own), its
// frame view (not counted) and its viewers (counted while listed; the first
// is the one that had the focus last). It relays messages, changes and the
// cross-hair to its viewers. Concrete units derive from it and build their
// frame in createView. Copies are refused: viewers and tools belong to one
// unit. Main thread only.
class GEditUnitController : public CmObject, public IController
{
    CM_CLASS(GEditUnitController, CmObject)

public:
    // The editor is only recorded; addUnit on the editor lists the unit.
    explicit GEditUnitController(GEditController* editor = nullptr) : editor(editor) {}
    ~GEditUnitController() override;
    GEditUnitController(const GEditUnitController&) = delete;
    GEditUnitController& operator=(const GEditUnitController&) = delete;

    // What concrete units fill in.
    virtual UView* createView(const URect& frame);
    using IController::createView;
    virtual int32 getDefaultWidth();
    // first: the minimum window height, second: the minimum width.
    virtual bool getMinimumSize(int32& first, int32& second);
    virtual UView* createToolbar();
    virtual bool getTitle(FString& text);
    virtual bool getHelpTopic(FString& text);
    // The class name and id 0.
    virtual bool getSettingsKey(FString& name, int32& id);
    // Called by the editor when the unit becomes or stops being current.
    virtual void setActive(bool state);
    // Asks the editor to make this unit current.
    virtual bool activate();
    virtual bool isActive();
    virtual void windowActivated(bool state);
    // Moves a listed viewer to the front.
    virtual void setCurrentViewer(GViewer* viewer);
    virtual bool canClose();
    // The new prototype is retained; viewers with option 1 get copies.
    virtual bool setTool(GTool* tool);
    virtual void addViewer(GViewer* viewer);
    virtual void removeViewer(GViewer* viewer);
    virtual GViewer* getViewer(int32 index);
    // The first listed viewer that can take input now.
    virtual GViewer* getCurrentViewer();
    virtual bool invalidateViewers();
    virtual UView* getFrame();
    virtual GEditController* getEditor();
    virtual void setEditor(GEditController* newEditor);
    virtual void setFrame(UView* view);
    virtual void showCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context);
    virtual void moveCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context);
    virtual void hideCrossHairInOthers(GViewer* from);
    // The frame's window, else the current viewer's.
    virtual UWindow* getWindow();

    // IController: the unit's own object and count.
    UValue* findValue(const char* name) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }

    // CmObject.
    void update(CmObject* changedObject, int32 message) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    // "ContextMenu" 0 and "Idle" 1 at once; else the viewers' answers.
    int32 notify(FMessage* message) override;

    // The unit owns the tool from now on.
    void addTool(GTool* tool);
    int32 countTools() const { return int32(tools.size()); }
    GTool* getToolAt(int32 index) const;
    GTool* getTool() const { return tool; }
    int32 countViewers() const { return int32(viewers.size()); }

private:
    // The point of one viewer in another's coordinates.
    static UPoint convert(GViewer* from, GViewer* to, const UPoint& point);
    void handToolTo(GViewer* viewer);

    GEditController* editor;
    UView* frame = nullptr;
    std::vector<GViewer*> viewers;
    std::vector<GTool*> tools;
    GTool* tool = nullptr;
};
