#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"

class UMenu;
class UWindow;
struct UKeyCode;

// The application's menu bar: the ordered top menus, one reference each.
// The controller holds the application's bar (UController::getMenuBar).
// Main thread.
// TODO: the application menu, installation on the platform menus, the
// Window and Help menus, shortcuts, the modal state and rebuilding.
class UMenuBar : public CmObject
{
    CM_CLASS(UMenuBar, CmObject)

public:
    UMenuBar();
    ~UMenuBar() override;

    // Takes over the caller's reference; before null or not in the bar
    // appends. True.
    bool insertMenu(UMenu* menu, UMenu* before);
    bool addMenu(UMenu* menu) { return insertMenu(menu, nullptr); }
    // Takes the menu out without releasing it: the caller gets the bar's
    // reference back. True.
    bool removeMenu(UMenu* menu);

    // The first top menu whose title equals the text without regard to case;
    // null when none.
    UMenu* findMenu(const char* title) const;
    int32 getMenuCount() const;
    UMenu* getMenu(int32 index) const;

    // A window's own menu bar belongs to that window (not referenced);
    // detach gives it back. TODO: the platform menus are built on attaching.
    void attachToWindow(UWindow* window) { ownerWindow = window; }
    void detach() { ownerWindow = nullptr; }
    UWindow* getWindow() const { return ownerWindow; }

    // A command chosen in one of the bar's platform menus, by the menu's id
    // and the item's command id; true when it was carried out.
    // TODO: the platform menus map their ids to the bar's items once they
    // are built; until then no platform menu exists to choose from.
    virtual bool onMenuCommand(int16 menuId, uint32 commandId)
    {
        (void)menuId;
        (void)commandId;
        return false;
    }

    // Bit 2 of the flag word: a rebuild of the platform menus is pending
    // (the controller sets it when it queues the bar, update clears it).
    static constexpr uint32 kUpdatePending = 0x2;
    uint32 getFlags() const { return flags; }
    void setFlags(uint32 value) { flags = value; }
    // Putting the bar on the platform menus and taking it off; while
    // installed the bar is the one the user sees.
    // TODO: the menus of the application frame build the platform menus
    // here; until then only the state is kept.
    virtual void install() { installed = true; }
    virtual void uninstall() { installed = false; }
    bool isInstalled() const { return installed; }
    // Rebuilds the platform menus; clears the pending bit.
    using CmObject::update;
    virtual void update() { flags &= ~kUpdatePending; }
    // Disables the menus while a modal loop runs, and enables them again.
    // TODO: the menus of the application frame disable their items here.
    virtual void setModal(bool state) { modal = state; }
    bool isModal() const { return modal; }
    // The item whose shortcut is the key, chosen; false when none.
    // TODO: the menus of the application frame match their items' shortcuts.
    virtual bool performShortcut(const UKeyCode& key)
    {
        (void)key;
        return false;
    }

private:
    CmArray menus;
    UWindow* ownerWindow = nullptr;
    uint32 flags = 0;
    bool installed = false;
    bool modal = false;
};
