#pragma once
#include "gui/views/UView.h"

class FString;
class GEditController;
class GEditUnitController;
class GManipulator;
class GModel;
class GSelection;
class GTool;
class UCrossHairCursor;
class UDataPackage;

// The view in which objects are edited with the mouse. It shows a model
// (counted, the viewer is its dependent), keeps a selection (made on first
// use by createSelection, owned) and routes mouse and modifier keys to its
// tool (its own, else the nearest enclosing viewer's), which turns a click
// into a manipulation. It answers whether the "Edit" commands can run,
// accepts drops of its own objects as "Edit" "Move" or "Duplicate" actions
// sent to its own notify as "Interpret", and shows a cross-hair mirrored in
// the other viewers of its edit unit. It draws nothing itself: derived
// viewers draw the model and fill the hooks, whose defaults do nothing.
// Clones are refused: the selection and the cross-hair belong to one
// viewer. Main thread only.
class GViewer : public UView
{
    CM_CLASS(GViewer, UView)

public:
    enum Options : int32
    {
        kTakesUnitTool = 0x1,
        kFreeVertical = 0x2,
        kKeepSelection = 0x4,
    };
    // The results of onDrop.
    static constexpr int32 kDropMoved = 1;
    static constexpr int32 kDropCopied = 2;

    GViewer();
    GViewer(const URect& frame, GModel* model);
    ~GViewer() override;
    GViewer(const GViewer&) = delete;
    GViewer& operator=(const GViewer&) = delete;

    int32 getOptions() const { return options; }
    void setOptions(int32 bits) { options = bits; }

    virtual GModel* getModel();
    virtual void setModel(GModel* newModel);
    virtual GEditUnitController* getEditController();
    virtual void setEditController(GEditUnitController* unit);
    virtual GEditController* getEditor();
    // Takes over the caller's reference.
    virtual void setSelection(GSelection* newSelection);
    virtual GSelection* getSelection();
    virtual GSelection* createSelection();
    virtual CmObject* packageSelection(GSelection* selection);
    virtual void selectionWillChange(GSelection* selection);
    virtual void selectionChanged(GSelection* selection);
    virtual GManipulator* createManipulator(GTool* tool, const UPoint& point);
    virtual bool finishManipulation(GManipulator* manipulator);
    virtual void onManipulatorState(GManipulator* manipulator, int32 data);
    virtual void onManipulatorMove(GManipulator* manipulator, const UPoint& point);
    virtual bool snapPoint(UPoint& point, CmObject* context);
    virtual CmObject* findObjectAt(const UPoint& point);
    virtual bool findObjectsInRect(const URect& rect, CmContainer* list);
    virtual bool getObjectBounds(CmObject* object, URect& rect);
    virtual bool getSelectionBounds(GSelection* selection, URect& rect);
    virtual void scrollToObject(CmObject* object, bool horizontally, bool vertically);
    virtual void setCurrentObject(CmObject* object);
    virtual bool canAcceptObject(const UPoint& point, CmObject* object);
    virtual bool canAcceptDrop(const UPoint& point, UDataPackage* package);
    virtual bool getDragText(const UPoint& point, UDataPackage* package, FString& text);
    virtual void getDragOffset(const UPoint& point, UDataPackage* package, UPoint& offset);
    virtual GTool* getTool();
    virtual void setTool(GTool* newTool);
    virtual bool adjustCrossHairPoint(UPoint& point, CmObject* context);
    virtual void drawCrossHair();
    virtual bool showsCrossHairOnDrag();

    int32 notify(FMessage* message) override;
    bool onMouseDown(const UPoint& point) override;
    bool onMouseUp(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    bool onDragEnter(const UPoint& where, UDragPack* drag) override;
    bool onDragLeave(const UPoint& where, UDragPack* drag) override;
    bool onDragOver(const UPoint& where, UDragPack* drag) override;
    int32 onDrop(const UPoint& where, UDragPack* drag) override;
    bool attached(UView* newParent) override;
    bool detached(UView* oldParent) override;

    // The cross-hair; with noPropagation the other viewers of the unit are
    // left alone.
    void showCrossHair(const UPoint& point, CmObject* context, bool option, bool noPropagation);
    void moveCrossHair(const UPoint& point, CmObject* context, bool noPropagation);
    void hideCrossHair(bool noPropagation);
    bool getCrossHairPosition(UPoint& point) const;
    UCrossHairCursor* getCrossHair() const { return crossHair; }
    GTool* getOwnTool() const { return tool; }

    static bool isCrossHairEnabled();
    // The nearest ancestor of view (from its parent up) that is a viewer.
    static GViewer* findEnclosingViewer(UView* view);
    // Replaces a selection in a package by what it selects.
    static bool resolveSelectionPackage(UDataPackage* package, GViewer* viewer);

private:
    // The modifier bit of a modifier key's virtual key code, 0 for others.
    static int32 modifierBitOf(const UKeyCode& key);
    // The viewer that owns a selection standing first in a package.
    static GViewer* selectionSource(UDataPackage* package, GSelection*& selection);

    GModel* model = nullptr;
    GTool* tool = nullptr;
    GSelection* selection = nullptr;
    GEditUnitController* editController = nullptr;
    int32 options = 0;
    UCrossHairCursor* crossHair = nullptr;
};
