#pragma once
#include <string>

#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class FArchive;
class FAttributes;
class FMessage;
class UMenu;
class UTranslatableString;
class UWindow;
class UWindowFactory;
class UWindowLayout;

// The keeper of window layouts and workspaces: the registered window
// factories, the global layouts (kept in the settings file "Window
// Layouts"), the project layouts that replace them while UseProjectLayouts
// is on, and the workspaces, one of them active, stored with a project. It
// answers the "Workspaces" menus and commands and feeds the organiser.
// While it rearranges windows, bit 0x1 of its flag word (busy) tells the
// controller and the windows to leave activation alone.
//
// The manager stays dormant until an application calls enable: until then
// its file is neither read nor written, its commands and menu messages are
// refused and the Window menu gets no "Workspaces" menu. One per process,
// made on first use by instance(); findInstance answers it without making
// one. Every change the user can see runs updateMenus, which also tells the
// manager's dependents. Main thread.
class UWindowManager : public CmObject
{
    CM_REGISTERED_CLASS(UWindowManager, CmObject)

public:
    static constexpr uint32 kBusy = 0x1;
    static constexpr uint32 kModified = 0x2;
    static constexpr uint32 kCapturing = 0x4;
    static constexpr uint32 kMenusOn = 0x8;
    static constexpr uint32 kUseLayoutIDs = 0x10;
    static constexpr uint32 kUseProjectLayouts = 0x20;
    static constexpr uint32 kAutoInstantiate = 0x40;
    static constexpr uint32 kStoredOptions = 0x70;

    // Bounds of layouts read from files and records.
    static constexpr int32 kMaxLayouts = 1000;
    // Legacy state bytes one binary layout list may hold in all.
    static constexpr int64 kMaxListBytes = 16 * 1024 * 1024;

    // Menu item tags.
    static constexpr int32 kTagNewLayout = 2;
    static constexpr int32 kTagOrganizeLayouts = 3;
    static constexpr int32 kTagFirstLayout = 4;
    static constexpr int32 kTagRecapture = 1024;
    static constexpr int32 kTagNewWorkspace = 1025;
    static constexpr int32 kTagFirstWorkspace = 1026;
    static constexpr int32 kTagOrganize = 2046;
    static constexpr int32 kTagLock = 2048;
    static constexpr int32 kMenuWorkspaces = 9;

    UWindowManager();
    // Same flags, stored word, context and list contents (layouts cloned).
    UWindowManager(const UWindowManager& other);
    UWindowManager& operator=(const UWindowManager&) = delete;
    ~UWindowManager() override;

    // ---- the global instance and activation ----------------------------------------
    static UWindowManager* instance();
    static UWindowManager* getInstance() { return instance(); }
    static UWindowManager* findInstance();
    // The global instance goes (application shut-down).
    static void deleteInstance();
    // Once only: wakes the manager, its commands and its menus.
    static void enable();
    static bool isEnabled();

    uint32 getFlags() const { return flags; }
    void setBusy(bool state) { setFlagBits(kBusy, state); }
    bool isBusy() const { return (flags & kBusy) != 0; }
    bool isModified() const { return (flags & kModified) != 0; }
    void setModified() { flags |= kModified; }
    void clearModified() { flags &= ~kModified; }
    bool isCapturing() const { return (flags & kCapturing) != 0; }
    void setCapturing(bool state) { setFlagBits(kCapturing, state); }
    bool usesLayoutIDs() const { return (flags & kUseLayoutIDs) != 0; }
    bool usesProjectLayouts() const { return (flags & kUseProjectLayouts) != 0; }
    bool autoInstantiates() const { return (flags & kAutoInstantiate) != 0; }
    void setUseLayoutIDs(bool on);
    void setUseProjectLayouts(bool on);
    void setAutoInstantiate(bool on) { setFlagBits(kAutoInstantiate, on); }
    void enableMenus();
    void disableMenus();
    int32 getContext() const { return context; }

    // The position of that very object in the list; -1 when absent.
    static int32 indexInList(const CmLinkedList& list, const CmObject* object);

    // ---- factories -------------------------------------------------------------------
    bool addFactory(UWindowFactory* factory);
    bool removeFactory(UWindowFactory* factory);
    UWindowFactory* findFactory(const char* id) const;
    UWindowFactory* findFactoryForWindow(UWindow* window) const;
    int32 countFactories() const { return factories.getCount(); }
    // Null when the state names no factory or has no attributes.
    UWindow* createWindowFromState(class UWindowState* state, int32 windowContext);

    // ---- layouts in use (the project layouts while UseProjectLayouts is on) -----------
    CmLinkedList& getLayouts();
    CmLinkedList& getGlobalLayouts() { return globalLayouts; }
    CmLinkedList& getProjectLayouts() { return projectLayouts; }
    int32 countLayouts();
    UWindowLayout* getLayout(int32 index);
    int32 indexOfLayout(UWindowLayout* layout);
    const char* getLayoutName(int32 index);
    int32 getLayoutID(int32 index);
    int32 getCurrentLayoutIndex();
    bool isCurrentLayout(int32 index);
    UWindowLayout* getCurrentLayout() const { return currentLayout; }
    void setCurrentLayout(UWindowLayout* layout);
    bool renameLayout(int32 index, const char* text);
    bool setLayoutID(int32 index, int32 id);
    bool toggleLayoutLock(int32 index);
    bool removeLayout(int32 index);
    int32 newLayout(bool ask);
    bool recaptureLayout();
    bool restoreLayout(int32 index);
    bool layoutToWorkspace(int32 index);

    // ---- workspaces -----------------------------------------------------------------
    CmLinkedList& getWorkspaces() { return workspaces; }
    int32 countWorkspaces() const { return workspaces.getCount(); }
    UWindowLayout* getWorkspace(int32 index) const;
    const char* getWorkspaceName(int32 index) const;
    int32 getWorkspaceID(int32 index) const;
    int32 getActiveWorkspaceIndex() const;
    UWindowLayout* getActiveWorkspace() const { return activeWorkspace; }
    int32 indexOfID(int32 id, bool inWorkspaces);
    bool renameWorkspace(int32 index, const char* text);
    bool setWorkspaceID(int32 index, int32 id);
    bool removeWorkspace(int32 index);
    int32 newWorkspace(bool ask);
    bool activateWorkspace(int32 index);
    bool toggleWorkspaceLock(int32 index);
    bool workspaceToLayout(int32 index);
    // For a new project: the preset's layouts (copied), else copies of the
    // global layouts, else one empty "Main".
    void resetWorkspaces(CmLinkedList* preset);

    // ---- capture and apply ----------------------------------------------------------
    // A new layout captured with the desktop size recorded; the caller owns it.
    UWindowLayout* captureLayout(int32 windowContext);
    bool applyLayout(int32 windowContext, CmObject* object);
    // Opens a window where the layout had it; else shows it and brings it to
    // the front, answering false.
    bool openWindow(UWindow* window, int32 windowContext, CmObject* object);

    // ---- persistence ------------------------------------------------------------------
    // The settings file "Window Layouts".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    bool storeProjectAttributes(FAttributes& attributes);
    bool restoreProjectAttributes(FAttributes& attributes);
    // The binary manager record (options, global layouts, stored word).
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // A binary layout list and an index; the layout there with a reference
    // for the caller, null when the list fails or the index is out of range.
    static UWindowLayout* readLayoutFromArchive(FArchive& archive);
    // The binary layout list: on failure the list is left as it was.
    static bool readLayoutList(FArchive& archive, CmLinkedList& list);
    static bool writeLayoutList(FArchive& archive, const CmLinkedList& list);
    // The settings file through the atomic replacement; dormant: nothing.
    bool loadLayoutsFile();
    bool saveLayoutsFile();

    // ---- menus and messages ---------------------------------------------------------
    UMenu* newWorkspacesMenu();
    bool removeMenu(UMenu* menu);
    void buildWorkspacesMenu(UMenu* menu);
    void updateMenus();
    int32 countMenus() const { return menus.getCount(); }
    int32 notify(FMessage* message) override;
    // The organiser panel, brought forward when it is open.
    void showOrganizer();
    // The Window menu's title: "Window", with the active workspace's number.
    std::string windowMenuTitle();
    // A one-number format filled in: the translation only when its
    // conversions are exactly the English key's, else the English key.
    static std::string formatNumber(const char* english, const char* translated, int32 number);
    static std::string formatTranslated(UTranslatableString& key, int32 number);

    // The names the frame's Window menu has known the manager by.
    bool hasLayouts() const { return isEnabled(); }
    UMenu* createLayoutMenu() { return newWorkspacesMenu(); }
    void addObject(CmObject* object);
    void removeObject(CmObject* object);
    int32 countObjects() const { return menus.getCount(); }

private:
    void setFlagBits(uint32 bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); }
    // Menus updated and modified: the tail of most changes.
    void changedAndModified();
    int32 interpret(CmObject* action);
    void selectTag(int32 tag);
    // Runs the new-layout dialog for the layout; true when confirmed.
    bool askLayoutName(UWindowLayout* layout, const char* title);
    static bool readLayoutSets(FAttributes& set, CmLinkedList& into);
    static void writeLayoutSets(FAttributes& set, const CmLinkedList& from);

    uint32 flags = kAutoInstantiate;
    int16 storedWord = -1;
    CmLinkedList globalLayouts;
    CmLinkedList workspaces;
    CmLinkedList projectLayouts;
    UWindowLayout* activeWorkspace = nullptr;
    UWindowLayout* currentLayout = nullptr;
    CmLinkedList factories;
    CmLinkedList menus;
    int32 context = 0;
};
