#pragma once
#include <vector>

#include "core/CmObject.h"
#include "editing/IViewStorage.h"
#include "gui/values/IController.h"
#include "gui/views/UBaseView.h"

class CmContainer;
class FAttributes;
class FDefaults;
class FString;
class GAction;
class GActionProcessorBase;
class GEditUnitController;
class GTool;
class UContextMenu;
class UDocWindow;
class UIntValue;
class UMenu;
class URect;
class UView;
class UWindow;

// The controller of an editor window. An editor is made of edit units
// (GEditUnitController, owned, in order; one is current); it builds the
// window (document window, tool bar, unit area), owns the editor-wide tool
// choice (a value indexing the tools of all units, one per tool class,
// hidden tools included) and hands the chosen tool to every unit, answers
// "Undo", "Redo" and "History" through its action processor, runs the
// "Tool" commands, relays other commands and window messages to its units
// and fills context menus with the commands they can execute. It is its
// window's IController and IViewStorage (the units' state is kept with the
// window's attributes). Copies are refused: units, tools and the processor
// belong to one editor. Main thread only.
class GEditController : public CmObject, public IController, public IViewStorage
{
    CM_CLASS(GEditController, CmObject)

public:
    // flags
    static constexpr int32 kNoContextMenuEntries = 0x1;
    static constexpr int32 kNoActionProcessor = 0x2;
    // The tag of the tool value.
    static constexpr int32 kToolValueTag = 500000;

    GEditController();
    ~GEditController() override;
    GEditController(const GEditController&) = delete;
    GEditController& operator=(const GEditController&) = delete;

    virtual UDocWindow* createWindow(const URect& frame, uint32 style);
    virtual UBaseView* createRootView(const URect& frame);
    // With exactly one unit, that unit's.
    virtual UView* createToolbar();
    virtual UView* createUnitView(const URect& frame);
    // limits: left = minimum width, top = minimum height, right and bottom
    // the maxima.
    virtual bool getSizeLimits(URect& limits);
    virtual void windowSized(const UPoint& oldSize, const URect& rect);
    virtual bool getTitle(FString& text);
    virtual bool getSettingsKey(FString& name, int32& id);
    virtual void updateWindowTitle();
    virtual bool getHelpTopic(FString& text);
    // The editor owns the unit from now on (also on false: it was listed).
    virtual bool addUnit(GEditUnitController* unit);
    virtual bool removeUnit(GEditUnitController* unit);
    virtual bool setCurrentUnit(GEditUnitController* unit);
    // Null with flag 2; else the own one, else the application's default.
    virtual GActionProcessorBase* getActionProcessor();
    // Takes over the caller's reference.
    virtual void setActionProcessor(GActionProcessorBase* processor);
    // A hook around manipulations and drags.
    virtual void setManipulating(bool state);
    virtual bool windowActivated(bool state);
    virtual bool insertToolbar(UView* toolbar, UView* rootView);
    virtual void setTool(GTool* tool);
    virtual bool handleToolCommand(GAction* action, bool query);

    // IController.
    UValue* findValue(const char* name) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    CmObject* getObject() override { return this; }
    IController* getController(const char* name) override;
    void onViewsCreated(UView* root, FViewNode* node) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    bool checkCondition(const char* name) override;
    // "toolGroup" gets the tool box; other nodes go to the units.
    UView* createView(FViewNode* node, UIDescription* description) override;
    IViewStorage* getViewStorage() override { return this; }
    // IViewStorage: the editor's own attributes.
    bool storeViewState(FAttributes& attributes) override;
    bool restoreViewState(FAttributes& attributes) override;
    // The IController message entry: "MsgWindowSized", else notify.
    int32 controllerNotify(FMessage* message);

    // CmObject.
    void update(CmObject* changedObject, int32 message) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    int32 notify(FMessage* message) override;

    GEditUnitController* getCurrentUnit() const { return currentUnit; }
    GEditUnitController* getUnit(int32 index) const;
    int32 countUnits() const { return int32(units.size()); }
    UIntValue* getToolValue() const { return toolValue; }
    void selectTool(int32 index);
    // The tools of all units, the first of each class; true when not empty.
    bool collectTools(std::vector<GTool*>& list, bool includeHidden) const;
    // The same into a container (the tools are appended, not counted).
    bool collectTools(CmContainer* list, bool includeHidden) const;
    bool hasToolChoice() const;
    UWindow* getWindow();
    UView* findToolbar(UView* rootView);
    void refreshCursor();
    void updateToolRange();
    UView* createToolGroup(const URect& rect);
    void appendMenuCommands(UContextMenu* contextMenu, UMenu* menu, bool& separator);
    void selectToolByClass(const char* className);
    int32 getCurrentToolOption();
    void setCurrentToolOption(int32 index);
    bool storeToolState(FAttributes& attributes);
    bool restoreToolState(FAttributes& attributes);
    void appendToolItems(UContextMenu* menu);
    int32 getFlags() const { return flags; }
    void setFlags(int32 bits) { flags = bits; }
    bool isManipulating() const { return manipulating > 0; }

    // The object this editor's window edits (not referenced): set by its
    // maker, else the current unit.
    CmObject* getEditedObject() const;
    void setEditedObject(CmObject* object) { editedObject = object; }

    static void registerPreferences();
    // The switch "Popup Toolbox on right Click" (settings "GEditor").
    static bool isPopupToolbox();
    static void setPopupToolbox(bool state);
    static FDefaults* getUnitSettings(GEditUnitController* unit);
    static FDefaults* getEditorSettings(GEditController* editor);
    static bool parseNavigationCommand(const char* name, int32& key, bool& extend);
    // The name a tool is stored and commanded under.
    static const char* getToolName(GTool* tool);

private:
    int32 interpret(FMessage* message, bool query);
    int32 dispatchToUnits(FMessage* message);
    int32 rightMouseClick(FMessage* message);
    void fillContextMenu(FMessage* message);
    bool canInterpret(const char* category, const char* name);
    GTool* toolAt(int32 index) const;
    // A tool pop-up over the visible tools (it closes itself once shown).
    void openToolPopup(bool pickOnRelease);

    GActionProcessorBase* actionProcessor = nullptr;
    UIntValue* toolValue = nullptr;
    UWindowController windowController;
    int32 flags = 0;
    std::vector<GEditUnitController*> units;
    GEditUnitController* currentUnit = nullptr;
    int32 manipulating = 0;
    CmObject* editedObject = nullptr;
};
