#pragma once
#include "core/FUnknown.h"

class IMenu;
class IMenuTarget;

// The menus as components see them. Items, menus and the menu bar are
// obtained from the host-class table (a new item, a new menu, the
// application's bar); faces handed out by these operations are lent (no
// reference added), faces handed in must be the framework's own. Refused
// arguments answer 2 (IMenu) or 1 (IMenuBar). Main thread.

// One entry of a menu. Kinds: 0 item, 1 sub-menu, 2 separator. Flags: 1
// enabled, 2 checked.
class IMenuItem : public FUnknown
{
public:
    virtual int32 getKind() = 0;
    virtual const char* getTitle() = 0;
    virtual int32 setTitle(const char* title) = 0;
    virtual IMenu* getParentMenu() = 0;
    virtual int32 getFlags() = 0;
    virtual int32 setFlags(int32 flags) = 0;
    virtual int32 getTag() = 0;
    virtual int32 setTag(int32 tag) = 0;
    // The component's receiver of the item's choices (null: none).
    virtual int32 setTarget(IMenuTarget* target) = 0;
    virtual IMenuTarget* getTarget() = 0;

    static const FUID iid;

protected:
    ~IMenuItem() = default;
};

// A menu: its items, by index or, over the whole tree, by deep index (the
// leaves in order, sub-menus replaced by their leaves).
class IMenu : public FUnknown
{
public:
    // A negative index appends; a null item adds a separator. The menu
    // takes over the caller's reference.
    virtual int32 insertItem(IMenuItem* item, int32 index) = 0;
    virtual IMenuItem* insertCommand(const char* category, const char* name, int32 index) = 0;
    virtual int32 removeItem(IMenuItem* item) = 0;
    virtual int32 removeAllItems() = 0;
    virtual IMenuItem* findItemByTag(int32 tag) = 0;
    virtual int32 getItemCount() = 0;
    virtual IMenuItem* getItem(int32 index) = 0;
    virtual int32 countItemsDeep() = 0;
    virtual IMenuItem* getItemAtDeepIndex(int32 index) = 0;
    virtual int32 getDeepIndexOf(IMenuItem* item) = 0;

    static const FUID iid;

protected:
    ~IMenu() = default;
};

class IMenu2 : public FUnknown
{
public:
    // Runs the menu as a pop-up at (x, y): 0 when an item was chosen (it is
    // selected), 1 when none.
    virtual int32 popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 preselectTag) = 0;

    static const FUID iid;

protected:
    ~IMenu2() = default;
};

// Implemented by components that want to hear of their items.
class IMenuTarget : public FUnknown
{
public:
    virtual int32 menuSelect(IMenuItem* item) = 0;
    // 0: the item can be chosen; 3: no opinion; anything else: it cannot.
    virtual int32 menuCanSelect(IMenuItem* item) = 0;

protected:
    ~IMenuTarget() = default;
};

// The application's menu bar; paths name menus ("File/Recent",
// "/MainMenu/File/Recent").
class IMenuBar : public FUnknown
{
public:
    virtual int32 getMenuCount() = 0;
    virtual IMenu* getMenu(int32 index) = 0;
    virtual IMenu* findMenu(const char* path) = 0;
    // Takes over the caller's reference.
    virtual int32 addMenu(IMenu* menu) = 0;
    // Gives the bar's reference back to the caller.
    virtual int32 removeMenu(IMenu* menu) = 0;
    virtual int32 update() = 0;

    static const FUID iid;

protected:
    ~IMenuBar() = default;
};
