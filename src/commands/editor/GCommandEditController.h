#pragma once
#include "devices/IPresetStorage.h"
#include "gui/layout/UDialogController.h"
#include "gui/values/UValueContainer.h"

class FAttributes;
class GCommand;
class GCommandInformer;
class GCommandManager;
class GMacroCommand;
class GMacroCommandInformer;
class GTree;
class GTreeEntry;
class GTreeView;
class UControl;
class UKeyCodeEdit;
class UPresetController;
class URect;
class UStringList;
class UStringValue;
class UView;

// The controller of the key commands editor that a skin describes (its
// template "KeyCommands"): it makes the template's custom views (the
// command tree "commandTree", the key list "keyList", the key input
// "keyInput", the macro tree "macroView", the list of alternative key sets
// "altKeySetList"), offers the values its buttons and fields bind to, and
// applies every change to the command manager at once; only "ok" writes
// the settings document. A template may leave out any view: what needs a
// missing view does nothing. The "Preset" sub-controller keeps presets of
// the commands marked for storing. Counted through its CmObject face.
// Main thread.
class GCommandEditController : public UDialogController
{
    CM_CLASS(GCommandEditController, UDialogController)

public:
    // The window style the editor runs with.
    static constexpr uint32 kDialogStyle = 0x3001;

    // The value tags.
    enum Tag : int32
    {
        kOk = 1,
        kNewMacro = 5000,
        kDeleteMacro = 5001,
        kAddToMacro = 5002,
        kResetAll = 10000,
        kShowMacros = 10001,
        kExpandAll = 10002,
        kCollapseAll = 10003,
        kAssignedCommand = 10004,
        kFindCommandFromKey = 10005,
        kRemoveKeyCommand = 10006,
        kAssignKeyCommand = 10007,
        kResetCurrent = 10008,
        kSearchText = 10009,
        kSearch = 10010,
        kStorageFilter = 10011,
        kImportKeyFile = 10012,
        kStoreAlternateSet = 10013,
        kDeleteAlternateSet = 10014,
        kLoadAlternateSet = 10015,
        kKeyListTag = 1002,
    };

    // The template name is not copied (pass a constant).
    GCommandEditController(GCommandManager* manager, const char* templateName);
    ~GCommandEditController() override;

    GCommandManager* getManager() const { return manager; }

    // The command selected when an editor was last closed, shared with the
    // built-in dialog (a copy); empty category and name when none.
    static const GCommand& rememberedCommand();
    static void rememberCommand(const GCommand& command);

    // ---- IController ----
    int32 notify(FMessage* message) override;
    UValue* lookupValue(const char* name, int32 flags) override;
    UView* createView(FViewNode* node, UIDescription* description) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    void onViewsCreated(UView* root, FViewNode* node) override;
    IController* getController(const char* name) override;
    bool checkCondition(const char* name) override;

    void update(CmObject* subject, int32 message) override;

    // ---- the editing operations (each does nothing without its views) ----
    // The object of the command tree's current entry when it is a command.
    GCommand* getSelectedCommand() const;
    void showSelectedKeys();
    void refresh(bool reloadTrees);
    void reloadTrees();
    bool selectCommand(const char* category, const char* name);
    void assignKeyCommand();
    void removeKeyCommand();
    void resetCurrent();
    void resetAll();
    void findCommandFromKey();
    // Selects the next command after the selected one whose title (or whose
    // category's translated name) fits the text as "*text*", ignoring
    // case; wraps once to the top. False when nothing fits.
    bool search(const char* text);
    void setStoreColumnShown(bool shown);
    void newMacro();
    void deleteMacro();
    void addToMacro();
    void showMacroControls(bool show);
    // "<category> - <title>" of the holder of the key input's key.
    void updateAssignedCommand();

    // ---- files, alternative key sets and presets ----
    // Writes the key commands to the settings document "Key Commands".
    static bool saveKeyCommands(GCommandManager* commands);
    // True when something was read and applied.
    static bool importKeyCommands(GCommandManager* commands);
    // Fills a "KeyCommands" tree with the commands marked for storing (and
    // the marked macros), in the form the manager stores itself; the whole
    // manager while the Store column is hidden or there is no command tree.
    // False when nothing was taken.
    bool storeMarkedKeyCommands(FAttributes& attributes);
    void storeAlternateSet();
    void loadAlternateSet();
    void deleteAlternateSet();
    void refreshAlternateSets();
    // Switches the key commands to the next stored alternative set; false
    // when there is none to switch to. Also without an open editor.
    static bool toggleAlternateKeyCommands();

    // A new attribute set of the marked commands; null when none is marked.
    CmObject* createPresetData();
    void applyPresetData(CmObject* object);

    // ---- the views ----
    GTreeView* getCommandTreeView() const { return commandTreeView; }
    GTreeView* getMacroTreeView() const { return macroTreeView; }
    GCommandInformer* getCommandInformer() const { return commandInformer; }
    GMacroCommandInformer* getMacroInformer() const { return macroInformer; }
    UStringList* getKeyList() const { return keyList; }
    UStringList* getAlternateSetList() const { return alternateSetList; }
    UKeyCodeEdit* getKeyInput() const { return keyInput; }
    UView* getMacroControls() const { return macroControls; }
    bool areMacroControlsShown() const { return macroControls && !macroControlsDetached; }
    bool isModified() const { return modified; }
    UValueContainer& getValues() { return values; }

private:
    class PresetFace final : public IPresetStorage
    {
    public:
        explicit PresetFace(GCommandEditController& owner) : owner(owner) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return owner.queryInterface(iid, obj); }
        int32 addRef() override { return owner.CmObject::addRef(); }
        int32 release() override { return owner.CmObject::release(); }
        CmObject* createPresetObject(CmObject*) override { return owner.createPresetData(); }
        bool applyPresetObject(CmObject*, CmObject* object) override
        {
            owner.applyPresetData(object);
            return object != nullptr;
        }

    private:
        GCommandEditController& owner;
    };

    UView* makeCommandTree(const URect& frame);
    UView* makeMacroTree(const URect& frame);
    void valueChanged(UValue* value);
    void windowSized(FMessage* message);
    void beforeClose();
    void redrawCommandTree();
    void deferWindowDrawing(bool defer);
    GTreeEntry* findCommandEntry(const GCommand* command) const;

    PresetFace presetFace{*this};
    UPresetController* presetController = nullptr;
    UControl* showMacrosButton = nullptr;
    UView* macroControls = nullptr;
    bool macroControlsDetached = false;
    UView* macroControlsParent = nullptr;
    UStringList* keyList = nullptr;
    UStringList* alternateSetList = nullptr;
    UKeyCodeEdit* keyInput = nullptr;
    UValueContainer values;
    GMacroCommandInformer* macroInformer = nullptr;
    GTree* macroTree = nullptr;
    GTreeView* macroTreeView = nullptr;
    GCommandManager* manager;
    GCommandInformer* commandInformer = nullptr;
    GTree* commandTree = nullptr;
    GTreeView* commandTreeView = nullptr;
    CmObject* commandViewer = nullptr;
    bool modified = false;
};
