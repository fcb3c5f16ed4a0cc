#pragma once
#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "frame/IMenu.h"
#include "frame/UMenu.h"

class FMessage;
class UPlatformMenu;
class UWindow;
struct UKeyCode;

// The Window menu of a bar: a fixed block of window commands (their target
// is the bar), then one entry per open window (tag -995, the window as
// target), at most ten; further windows wait in the overflow list and move
// in as entries leave. It answers as a UMenu.
class UWindowsMenu : public UMenu
{
public:
    static constexpr int32 kMaxWindowEntries = 10;

    explicit UWindowsMenu(const char* title);
    ~UWindowsMenu() override;
    CmObject* clone() const override;

    CmLinkedList& getOverflowWindows() { return overflowWindows; }
    int32 getFirstWindowIndex() const { return firstWindowIndex; }
    void setFirstWindowIndex(int32 index) { firstWindowIndex = index; }

private:
    CmLinkedList overflowWindows;  // not counted
    int32 firstWindowIndex = 0;
};

// The top menus of the application (or of a window with its own bar), in
// order, one reference each. The first is always the application menu
// (title 0x14: the platform shows the application there), which the bar
// builds with the item "About <application>..." (tag 16, target the
// application). Installed, the bar puts its shown menus on the platform
// (the root stands for the system's menu bar) and hands the items named
// "preferences item", "quit item" and "about item" over to the system's
// standard commands (they leave their menus for good). It turns platform
// menu commands and key shortcuts into item selections, blocks every menu
// while a modal loop runs, and condenses its menus when it is rebuilt (the
// controller marks it, flag 0x2). An optional Window menu lists the open
// windows (UMenuBarWindows.cpp). Components see the bar through IMenuBar.
// Main thread.
class UMenuBar : public CmObject
{
    CM_CLASS(UMenuBar, CmObject)

public:
    static constexpr uint32 kInstalled = 0x1;
    // A rebuild of the platform menus is pending (the controller sets it,
    // update clears it).
    static constexpr uint32 kUpdatePending = 0x2;
    static constexpr uint32 kModal = 0x4;

    // The tag of the about item in the application menu.
    static constexpr int32 kAboutTag = 16;

    // Tags of the Window menu's commands and entries.
    static constexpr int32 kCloseTag = -997;
    static constexpr int32 kCloseAllTag = -998;
    static constexpr int32 kMinimizeAllTag = -1000;
    static constexpr int32 kRestoreAllTag = -999;
    static constexpr int32 kWindowsBrowserTag = -996;
    static constexpr int32 kTileHorizontallyTag = -994;
    static constexpr int32 kTileVerticallyTag = -993;
    static constexpr int32 kCascadeTag = -992;
    static constexpr int32 kWindowEntryTag = -995;

    UMenuBar();
    // A copy holds copies of the menus, and is neither installed nor shown.
    UMenuBar(const UMenuBar& other);
    ~UMenuBar() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    IMenuBar* asIMenuBar() { return &barFace; }

    // Takes over the caller's reference. Before the given menu when it is
    // in the bar after the application menu; otherwise at the end. True.
    bool insertMenu(UMenu* menu, UMenu* before);
    bool addMenu(UMenu* menu) { return insertMenu(menu, nullptr); }
    // The Help menu is static (never refreshed).
    void setHelpMenu(UMenu* menu);
    // Takes the menu out without releasing it: the caller gets the bar's
    // reference back. True.
    bool removeMenu(UMenu* menu);
    // Shows or hides one top menu on the platform.
    void bindMenu(UMenu* menu, bool show);

    // The owner window is null for the application's bar. True.
    virtual bool install(UWindow* owner = nullptr);
    virtual bool uninstall();
    bool isInstalled() const { return (flags & kInstalled) != 0; }

    // A path of menu names ("File/Recent", "/MainMenu/File/Recent"); null
    // when a part leads to an item that is no menu, or nothing matched.
    UMenu* findMenu(const char* path) const;
    UMenu* findMenuByName(const char* text) const;
    // The first top menu whose title equals the text without regard to case.
    UMenu* findMenuByTitle(const char* text) const;
    UMenu* findMenuById(int32 id) const;
    int32 getMenuCount() const;
    UMenu* getMenu(int32 index) const;
    UMenu* getApplicationMenu() const { return applicationMenu; }
    UWindowsMenu* getWindowMenu() const { return windowMenu; }
    UMenu* getHelpMenu() const { return helpMenu; }
    UWindow* getOwner() const { return owner; }
    UPlatformMenu* getPlatformRoot() const { return platformRoot; }
    uint32 getFlags() const { return flags; }
    void setFlags(uint32 value) { flags = value; }

    virtual bool performShortcut(const UKeyCode& key);
    // A command chosen in one of the bar's platform menus, by the menu's id
    // and the item's command id; true when an item took it.
    virtual bool onMenuCommand(int16 menuId, uint32 commandId);
    virtual bool setModal(bool on);
    bool isModal() const { return (flags & kModal) != 0; }
    // Rebuilds (condenses) the menus and clears the pending flag.
    using CmObject::update;
    virtual bool update();
    bool rebuild();
    bool onMenuOpening(const void* rootHandle, const void* menuHandle);

    // ---- the Window menu (UMenuBarWindows.cpp) ----
    bool createWindowMenu();
    int32 notify(FMessage* message) override;
    void addWindow(UWindow* window);
    void removeWindow(UWindow* window);
    void updateWindowTitle(UWindow* window);

    // The about item's text: "About %s..." translated, with the title.
    static void formatAboutText(const char* applicationTitle, FString& text);

private:
    class BarFace final : public IMenuBar
    {
    public:
        explicit BarFace(UMenuBar& bar) : bar(bar) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return bar.queryInterface(iid, obj); }
        int32 addRef() override { return bar.addRef(); }
        int32 release() override { return bar.release(); }
        int32 getMenuCount() override { return bar.getMenuCount(); }
        IMenu* getMenu(int32 index) override;
        IMenu* findMenu(const char* path) override;
        int32 addMenu(IMenu* menu) override;
        int32 removeMenu(IMenu* menu) override;
        int32 update() override;

    private:
        UMenuBar& bar;
    };

    int32 boundPositionOf(const UMenu* menu) const;
    UMenu* nextBoundMenuAfter(const UMenu* menu) const;
    // The window that nests child entries in the Window menu: the owner
    // when it has its own bar.
    UWindow* nestingOwner() const;
    // The Window menu's entry title of a window: indented by its depth.
    void windowEntryTitle(UWindow* window, FString& title) const;
    int32 countWindowEntries() const;
    UMenuItem* findWindowEntry(UWindow* window) const;
    void closeAllWindows();

    BarFace barFace{*this};
    CmArray menus;
    UMenu* applicationMenu = nullptr;
    UWindowsMenu* windowMenu = nullptr;
    UMenu* helpMenu = nullptr;
    UWindow* owner = nullptr;
    UPlatformMenu* platformRoot = nullptr;
    uint32 flags = 0;
};
