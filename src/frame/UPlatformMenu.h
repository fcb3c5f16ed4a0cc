#pragma once
#include "core/FTypes.h"

class UMenu;
class UMenuItem;
class UPoint;
class UWindow;
struct UKeyCode;

// The platform counterpart of one shown menu, or (the root) of a whole menu
// bar. The menu model passes every change of a bound item here at once; the
// platform refreshes a menu from its model when it opens, matches key
// equivalents of the application menu only (its standard commands among
// them; every other key reaches the model as a key event) and reports a
// choice as UMenuBar::onMenuCommand(menu id, command id). A plain object:
// its owner (the menu, or the bar for the root) deletes it. Positions count
// the bound siblings in front of an item. Main thread.
class UPlatformMenu
{
public:
    // Kinds of item changes.
    enum Change : int32
    {
        kTitle = 0,
        kEnabled = 1,
        kChecked = 2,
        kMnemonic = 3,
        kShortcut = 4,
        kHidden = 5,
    };

    // The platform's counterpart of a menu, or of a bar's root for null.
    static UPlatformMenu* create(UMenu* menu);
    // The system's standard application commands ('pref', 'quit', 'abou').
    static void enableStandardCommand(uint32 command, bool enabled);
    // The key equivalent a standard command shows and answers to (an empty
    // key: none).
    static void setStandardCommandShortcut(uint32 command, const UKeyCode& key);

    virtual ~UPlatformMenu() = default;

    // The root after a bar was put on the platform, and its counterpart.
    virtual bool install(UWindow* owner) = 0;
    virtual bool uninstall(UWindow* owner) = 0;
    // Draws the owner's menu bar again after a change.
    virtual void redraw(UWindow* owner) = 0;
    // Suspends (false) and resumes (true) drawing around a rebuild.
    virtual void enableScreenUpdates(bool enabled) = 0;
    virtual bool isHandle(const void* native) const = 0;
    // The counterpart of an item (on the root: a menu into the bar, before
    // the next bound menu or at the end).
    virtual bool insertItem(UMenuItem* item, int32 position, UMenu* nextBound) = 0;
    virtual bool removeItem(UMenuItem* item, int32 position) = 0;
    // Runs the menu as a pop-up; the chosen item or null.
    virtual UMenuItem* popup(UMenu* root, const UPoint& point) = 0;
    virtual void preselectItem(UMenuItem* item, int32 position) = 0;
    virtual bool setModal(bool on)
    {
        (void)on;
        return true;
    }
    virtual bool updateItem(UMenuItem* item, int32 kind) = 0;
    virtual int32 getMenuId() const = 0;
};
