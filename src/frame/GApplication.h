#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "frame/UApplication.h"

class FFileType;
class GActionProcessorBase;
class GDocument;
class UMenu;
class UMenuBar;
class UMenuItem;
class UTranslatableString;
class UValue;

// The application class of the framework's application level: the
// program's own application derives from it. On top of UApplication it
// keeps the current undo processor and the Undo/Redo menu texts, answers
// the File and Edit commands through the command dispatch ("CanInterpret",
// "Interpret"), reads and writes documents (GDocument) whole through the
// simple object archive, runs the start-up action, keeps the autosave state,
// the recent documents (GRecentDocumentPaths) and the usage profile, and
// opens the files that components ask for: the "ServiceAction" message
// with "Command" "OpenFile" opens the path in "Path" (with the project
// folder in "ProjectDir" when present). The application base itself has no
// documents: a derived application supplies them (newDocument,
// getActiveDocument, getDocumentFileTypes), and without them the File
// commands that need a document answer -1. Main thread; countUsage may be
// called from any thread.
// The preference manager (GPreferenceManager) belongs to the derived
// application, which creates it and releases it; this class only reaches it
// through GPreferenceManager::instance() ("File"/"Preferences" opens its
// editor, registerPreferences files the application's preferences there).
class GApplication : public UApplication
{
    CM_CLASS(GApplication, UApplication)

public:
    // The tags of the application's preferences (onPreference).
    static constexpr int32 kShowTipsTag = 1000;
    static constexpr int32 kMaximumUndoTag = 1001;
    static constexpr int32 kAutoSaveTag = 1002;
    static constexpr int32 kAutoSaveIntervalTag = 1003;
    static constexpr int32 kBackupFilesTag = 1004;
    static constexpr int32 kStartupActionTag = 1005;
    static constexpr int32 kKnobModeTag = 1006;
    static constexpr int32 kDragDelayTag = 1007;
    static constexpr int32 kSliderModeTag = 1008;
    static constexpr int32 kUsageProfileTag = 1009;
    static constexpr int32 kLiveResizeTag = 1010;
    static constexpr int32 kSendUsageProfileTag = 1011;

    // Start-up actions (the stored value, plus one in kind 1).
    static constexpr int32 kDoNothing = 0;
    static constexpr int32 kOpenLastProject = 1;
    static constexpr int32 kOpenDefaultTemplate = 2;
    static constexpr int32 kShowOpenDialog = 3;
    static constexpr int32 kShowTemplateDialog = 4;
    static constexpr int32 kShowOpenOptions = 5;

    // Usage profiles with fewer records or uses than these are not sent.
    static constexpr int32 kMinimumProfileRecords = 5;
    static constexpr int32 kMinimumProfileActions = 20;

    GApplication(int32 kind, const char* title, bool startFlag);
    ~GApplication() override;

    // The one GApplication, null when the application is not one.
    static GApplication* getGApplication();

    // ---- UApplication ----
    int32 notify(FMessage* message) override;
    void startup() override;
    UMenuBar* createMenuBar() override;
    void removeObject(CmObject* object) override;
    bool openDocument(FPath* path, FPath* options) override;
    bool isDocumentFile(FPath* path) override;
    // The application's own shortcuts, then the command manager's key commands.
    bool handleShortcut(const UKeyCode& key) override;
    // One more use of the named thing (a fired command counts as
    // "GCommandFire-" and its category, with the command's name) while
    // usage profiling is on. Any thread.
    void countUsage(const char* key, const char* name, int32 count) override;
    void setUsageProfiling(bool state) override { usageProfiling = state; }
    bool isUsageProfiling() const override { return usageProfiling; }
    CmObject* getUsageProfile() override { return usageProfileObject; }

    // ---- operations of the application level ----
    // Called with the new knob mode when that preference changes; nothing here.
    virtual void onSettingsChanged(int32 value) { (void)value; }
    // Documents come with one reference for the caller, who releases it; a
    // derived application keeps the documents it shows (addDocument takes a
    // reference of its own, or the document's prepare does).
    // A new document; the base has none.
    virtual GDocument* newDocument(int32 flag);
    // Reads the document at the path (null: the open dialog asks for one);
    // an open document of that path is answered unless reopen is set. Null
    // for a cancelled dialog, an unreadable file or a refused document.
    virtual GDocument* openDocumentFile(FPath* path, bool reopen);
    // Writes the document to the path (an FNPath), else to its own path.
    virtual bool saveDocument(GDocument* document, FPath* path);
    // The document the File commands act on; the base has none.
    virtual GDocument* getActiveDocument() { return nullptr; }
    // Appends the document file types (FFileType, not owned) to the list.
    virtual bool getDocumentFileTypes(bool forOpening, CmLinkedList& list);
    virtual FFileType* getDocumentFileType();
    // A command item for (category, name) in the menu at index (-1: at the
    // end); the item or null.
    virtual UMenuItem* appendMenuItem(UMenu* menu, const char* category, const char* name, const char* title,
                                      int32 index = -1, int32 tag = 0, CmObject* icon = nullptr);
    // Binds the item to the command (registered when needed): macro flag,
    // hidden state and the first key command as its shortcut.
    virtual void updateMenuItem(UMenuItem* item, const char* category, const char* name, const char* title);
    virtual UMenuItem* updateMenuItemByTag(UMenu* menu, int32 tag, const char* category, const char* name);
    // A recent-documents menu (GRecentDocumentPaths), kept up to date.
    virtual UMenu* createRecentMenu(const char* title);
    virtual bool addRecentDocument(FPath* path);
    // Rebuilds the menu, or every recent-documents menu for null.
    virtual void updateRecentMenus(UMenu* menu);

    // ---- undo ----
    // The current action processor (not owned): Undo and Redo act on it and
    // the Edit menu shows its actions. Null selects the default processor.
    GActionProcessorBase* getActionProcessor() const { return actionProcessor; }
    void setActionProcessor(GActionProcessorBase* processor);
    void setDefaultActionProcessor(GActionProcessorBase* processor);
    GActionProcessorBase* getDefaultActionProcessor() const;
    void updateEditMenus();
    // The Undo (tag 8) and Redo (tag 9) items of the bar from the processor.
    static void updateEditMenu(UMenuBar* bar, GActionProcessorBase* processor);

    // ---- documents, autosave, start-up ----
    bool addDocument(GDocument* document);
    bool removeDocument(GDocument* document);
    const CmLinkedList& getDocuments() const { return documents; }
    void setAutoSave(bool state);
    bool isAutoSave() const { return autoSave; }
    int32 getAutoSaveInterval() const { return autoSaveInterval; }
    void setAutoSaveInterval(int32 milliseconds) { autoSaveInterval = milliseconds; }
    int32 getAutoSaveFiles() const { return autoSaveFiles; }
    void setAutoSaveFiles(int32 count) { autoSaveFiles = count; }
    int32 getStartupAction() const { return startupAction; }
    void setStartupAction(int32 action) { startupAction = action; }
    // The controller's kind, 0 without a controller.
    static int32 controllerKind();
    // The action the start-up takes for the stored value (kind 1: plus one).
    static int32 effectiveStartupAction(int32 stored, int32 controllerKind);
    // Shows the open-document options dialog modally unless it is showing.
    static void showOpenOptions();
    // Registers the default File, Edit and Navigate commands with their keys.
    static void registerCommands();

    // ---- the usage profile ----
    // The object handed to components (getUsageProfile): the old one is
    // released, the new one retained.
    void setUsageProfile(CmObject* object);
    CmLinkedList& getUsageProfileList() { return usageProfile; }
    // The stored profile ("Usage Profile" in the settings folder) while
    // profiling is on.
    bool loadUsageProfile();
    bool saveUsageProfile();
    // Composes the mail of the profile to the configured recipient (the
    // settings key "Usage Profile Recipient" of "GApplication") for the user
    // to send, and starts counting again.
    void sendUsageProfile();

    // ---- the application's preferences ----
    // The categories the application's preferences are filed under.
    enum PreferenceCategory : int32
    {
        kGeneralCategory,   // "General"
        kEditingCategory,   // "Editing"
        kControlsCategory,  // "Editing", "Controls"
    };
    // The kind of the link entry (GPrefLink) among the value kinds.
    static constexpr int32 kLinkPreference = -1;
    // One entry of the preferences a mask selects (registerPreferences).
    struct PreferenceEntry
    {
        int32 mask;  // any of these bits selects the entry
        const char* name;
        int32 kind;  // 0 on/off, 2 list, 3 number, 6 button, kLinkPreference
        int32 tag;   // 0 for the link
        int32 category;
        const char* sortKey;      // null: none
        const char* defaultsKey;  // its key in "GApplication", or null
        const char* identifier;   // a preset identifier only, or null
        const char* unit;         // null: none
        UTranslatableString* title;
    };
    // The entries a mask selects, in the order of registration.
    static std::vector<const PreferenceEntry*> selectPreferences(int32 mask);
    // Files the preferences the mask selects with the global preference
    // manager, each bound to onPreference; nothing without a manager. A
    // derived application calls it once, after creating the manager.
    static void registerPreferences(int32 mask);
    // The settings key of "GApplication" that holds the address of the page
    // about usage profiling ("Usage Profiling Info"); empty: no link.
    static constexpr const char* kUsageInfoAddressKey = "Usage Profiling Info Address";
    // Moves a preference value's state by its tag: refresh (apply false)
    // loads the program's state into the value, apply puts the value into
    // effect.
    static void onPreference(UValue* value, bool apply);
    // Registers the defaults of the group "GApplication" and the recent
    // documents as an auto-saver of the settings (the unit's initializer).
    static bool initializeSettings();
    // The application's state into the group "GApplication", then the usage
    // profile (the settings' save hook).
    static void storeSettings();

private:
    CmLinkedList documents;
    CmLinkedList recentMenus;
    CmLinkedList usageProfile;
    GActionProcessorBase* actionProcessor = nullptr;
    GActionProcessorBase* defaultActionProcessor = nullptr;
    bool autoSave = false;
    int32 autoSaveInterval = 600000;
    int32 autoSaveFiles = 1;
    int32 startupAction = 0;
    bool usageProfiling = false;
    CmObject* usageProfileObject = nullptr;

    // The File commands with the active document.
    int32 saveActiveDocument(const char* name);
    void revertActiveDocument();
    // The answer to "CanInterpret" or "Interpret" of a File or Edit command;
    // 0 for the others.
    int32 interpretCommand(const char* category, const char* name, bool perform);
    void runStartupAction();
    // The autosave, start-up action and usage-profile keys of "GApplication".
    void readStartupSettings();
};
