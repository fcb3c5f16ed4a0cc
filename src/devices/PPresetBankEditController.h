#pragma once
#include "editing/GEditUnitController.h"

class FMessage;
class FString;
class GTreeEntry;
class GTreeView;
class PDeviceBankInformer;
class PDeviceNode;
class PPresetBank;
class PPresetEditController;
class UFrame;
class UMenu;
class UOptionMenu;
class URect;
class UValue;
class UView;

// The preset bank editor ("Patch Bank Editor"): the banks of a device node
// as a tree on the left, with a command menu and the "Enable Edit" switch
// above it, and on the right the editor a bank hands out for the selected
// preset, with an "Undo" button that follows the editor's modified value.
// Commands ("New Folder", "New Preset") work on the bank at or above the one
// selected entry while editing is enabled; names typed here reach the bank
// (and so its files) only through the bank's own operations. Editing starts
// disabled. The view it makes refers to the controller (menu targets, the
// edit frame's unit): the view's window goes first. Counted through both
// faces. Main thread.
class PPresetBankEditController : public GEditUnitController
{
    CM_CLASS(PPresetBankEditController, GEditUnitController)

public:
    enum CommandTag : int32
    {
        kCreateBank = 3000,
        kNewFolder = 3002,
        kNewPreset = 3003,
        kAddMultiplePresets = 3004,
    };
    // Tags of the controller's own values.
    enum ValueTag : int32
    {
        kEnableTag = 1,
        kUndoTag = 2,
        kModifiedTag = 3,
    };
    static constexpr int32 kHeaderHeight = 24;

    // The root (a device node, or a bank) is not retained.
    explicit PPresetBankEditController(CmObject* root);
    ~PPresetBankEditController() override;
    PPresetBankEditController(const PPresetBankEditController&) = delete;
    PPresetBankEditController& operator=(const PPresetBankEditController&) = delete;

    const char* getTitle();
    bool getTitle(FString& text) override;
    // The editor's view for the rectangle (made once; the caller's
    // reference).
    UView* createView(const URect& rect) override;
    using IController::createView;
    // "ContextMenu" and "MenuSelect" (see the class comment).
    int32 notify(FMessage* message) override;
    void update(CmObject* changedObject, int32 message) override;

    UValue* findValue(const char* name) override;

    // "Commands": "Create Bank", a separator, "New Folder", "New Preset",
    // "Add Multiple Presets"; the last three enabled only with one entry
    // selected in a bank. The caller's reference.
    UMenu* buildCommandsMenu();

    PDeviceBankInformer* getInformer() const { return informer; }
    GTreeView* getTreeView() const { return treeView; }
    UFrame* getEditorPane() const { return editorPane; }
    UOptionMenu* getCommandsMenu() const { return commandsMenu; }
    UValue* getEnableValue() const { return enableValue; }
    UValue* getUndoValue() const { return undoValue; }
    PPresetEditController* getPresetEditor() const { return presetEditor; }

private:
    bool isEnableOn() const;
    // The one selected entry; null with none or several.
    GTreeEntry* getSingleSelection() const;
    void runCommand(int32 tag);
    void newFolder(PPresetBank* bank);
    void selectionChanged();
    // Closes and drops the current preset editor and empties the pane.
    void dropPresetEditor();
    void updateUndoButton();
    void enableChanged();
    UView* makeHeader(const URect& rect);

    PDeviceBankInformer* informer = nullptr;
    CmObject* root;
    UFrame* editorPane = nullptr;
    PPresetEditController* presetEditor = nullptr;
    UValue* enableValue = nullptr;
    UValue* undoValue = nullptr;
    UOptionMenu* commandsMenu = nullptr;
    GTreeView* treeView = nullptr;
    UView* undoButton = nullptr;
};
