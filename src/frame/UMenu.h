#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "frame/IMenu.h"
#include "gui/views/UKeyCode.h"

class UMenu;
class UPlatformMenu;
class UPoint;

// One entry of a menu: a title (already translated; longer than 100
// characters it is cut to 96 and "..."), a name (untranslated, identifies
// the item), a mnemonic, flags, a command id of its own for the platform,
// and the menu or bar it is in (not counted). Items are reference counted;
// the menu that holds an item holds one reference. UCommandMenuItem is the
// ordinary leaf, UMenu an item that holds items. An item whose parent shows
// it on the platform is bound there, and passes every change of its title,
// enabled or checked state, mnemonic, shortcut or visibility on at once;
// setting a value it has already passes nothing. Components see an item
// through its IMenuItem face (a menu adds IMenu and IMenu2). Main thread.
class UMenuItem : public CmObject
{
    CM_CLASS(UMenuItem, CmObject)

public:
    static constexpr uint32 kEnabled = 0x1;
    static constexpr uint32 kChecked = 0x2;
    static constexpr uint32 kHidden = 0x8;
    // The menu bar's modal state is on: a menu answers false to canSelect.
    static constexpr uint32 kBlocked = 0x10;
    // The item has a counterpart in its parent's platform menu.
    static constexpr uint32 kBound = 0x20;
    // canSelect answers the enabled bit without asking anybody.
    static constexpr uint32 kStatic = 0x40;
    // setEnabled(false) is ignored unless the item is blocked.
    static constexpr uint32 kNeverDisabled = 0x80;
    static constexpr uint32 kNoCondense = 0x100;
    // setHidden is ignored.
    static constexpr uint32 kVisibilityFixed = 0x200;
    // No mnemonic is given; a menu passes the bit on to its sub-menus.
    static constexpr uint32 kNoMnemonics = 0x400;
    static constexpr uint32 kTargetOwned = 0x800;

    // Kinds (getKind).
    static constexpr int32 kItemKind = 0;
    static constexpr int32 kSubMenuKind = 1;
    static constexpr int32 kSeparatorKind = 2;

    // Titles are cut beyond this many characters.
    static constexpr int32 kMaxTitleLength = 100;

    // The flags get the enabled bit; a null title leaves the title empty.
    UMenuItem(const char* title, uint32 flags);
    // A copy has a command id of its own, no parent and no counterpart.
    UMenuItem(const UMenuItem& other);
    ~UMenuItem() override;

    int32 queryInterface(const uint8* iid, void** obj) override;

    virtual bool isSeparator() const { return false; }
    virtual UMenu* getSubMenu() { return nullptr; }
    virtual void setEnabled(bool state);
    virtual void setChecked(bool) {}
    virtual CmObject* getIcon() const { return nullptr; }
    virtual int32 setTarget(CmObject*, bool) { return 0; }
    virtual CmObject* getTarget() const { return nullptr; }
    virtual int32 getTag() const { return 0; }
    virtual void setTag(int32) {}
    virtual void setShortcut(const UKeyCode&) {}
    // False when the item has no shortcut (character and virtual key 0).
    virtual bool getShortcut(UKeyCode& key) const
    {
        (void)key;
        return false;
    }
    virtual bool canSelect() = 0;
    virtual int32 select() { return 0; }
    virtual void createPlatformMenu() = 0;
    virtual void releasePlatformMenu() = 0;
    int32 getKind();
    virtual const char* getTitle() const { return title.text(); }
    virtual void setTitle(const char* text);
    // The parent's IMenu face when the parent is a menu.
    virtual IMenu* getParentMenu() const;
    // The enabled and checked bits.
    virtual int32 getFlags() const { return int32(flags & (kEnabled | kChecked)); }
    virtual int32 setFlags(int32 value);
    // A component's target, wrapped (UPluginMenuTarget) as an owned target.
    virtual void setPluginTarget(IMenuTarget* target);
    virtual IMenuTarget* getPluginTarget() const;

    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    uint32 getItemFlags() const { return flags; }
    void setItemFlags(uint32 value) { flags = value; }
    bool isEnabled() const { return (flags & kEnabled) != 0; }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isHidden() const { return (flags & kHidden) != 0; }
    bool isBound() const { return (flags & kBound) != 0; }
    void setBound(bool state) { flags = state ? (flags | kBound) : (flags & ~kBound); }
    void setHidden(bool state);
    int16 getMnemonic() const { return mnemonic; }
    void setMnemonic(int16 character);
    // "/MainMenu/File/Open": the names up to the bar (each computed once
    // from the title's source text when empty); false without a bar above.
    bool getPath(FString& path);
    CmObject* getParent() const { return parent; }
    void setParent(CmObject* menu) { parent = menu; }
    // The index in the parent menu, -1 when the parent is not a UMenu.
    int32 getIndex() const;
    UMenu* getOwnerMenu() const;
    // Unchecks every item of the parent menu, then checks this one.
    void checkExclusive();
    int32 getCommandId() const { return commandId; }

    IMenuItem* asIMenuItem() { return &itemFace; }
    // The item behind one of the framework's own faces; null for anything
    // else (another implementation of the interface, or null).
    static UMenuItem* fromFace(FUnknown* face);

protected:
    // Tells the platform of a change of a bound item; the platform's answer.
    bool passChange(int32 kind);

    uint32 flags;

private:
    class ItemFace final : public IMenuItem
    {
    public:
        explicit ItemFace(UMenuItem& item) : item(item) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return item.queryInterface(iid, obj); }
        int32 addRef() override { return item.addRef(); }
        int32 release() override { return item.release(); }
        int32 getKind() override { return item.getKind(); }
        const char* getTitle() override { return item.getTitle(); }
        int32 setTitle(const char* text) override
        {
            item.setTitle(text);
            return 0;
        }
        IMenu* getParentMenu() override { return item.getParentMenu(); }
        int32 getFlags() override { return item.getFlags(); }
        int32 setFlags(int32 value) override { return item.setFlags(value); }
        int32 getTag() override { return item.getTag(); }
        int32 setTag(int32 value) override
        {
            item.setTag(value);
            return 0;
        }
        int32 setTarget(IMenuTarget* target) override
        {
            item.setPluginTarget(target);
            return 0;
        }
        IMenuTarget* getTarget() override { return item.getPluginTarget(); }

    private:
        UMenuItem& item;
    };

    ItemFace itemFace{*this};
    FString title;
    FString name;
    int16 mnemonic = 0;
    int32 commandId;
    CmObject* parent = nullptr;  // a UMenu or UMenuBar, not counted
};

// The leaf item: chosen, it sends "MenuSelect" (object "MenuItem", integer
// "Tag") to its target; before its menu opens it asks the target
// "MenuCanSelect" (1 enabled, 100 as it is, anything else disabled). A
// title of exactly "~-~" makes it a separator.
class UCommandMenuItem : public UMenuItem
{
    CM_CLASS(UCommandMenuItem, UMenuItem)

public:
    static constexpr const char* kSeparator = "~-~";

    // The icon gets a reference; the target is not owned.
    UCommandMenuItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    // The copy shares no counted reference: it takes its own icon reference
    // and does not own the target.
    UCommandMenuItem(const UCommandMenuItem& other);
    ~UCommandMenuItem() override;

    bool isSeparator() const override;
    void setChecked(bool state) override;
    CmObject* getIcon() const override { return icon; }
    int32 setTarget(CmObject* object, bool owned) override;
    CmObject* getTarget() const override { return target; }
    int32 getTag() const override { return tag; }
    void setTag(int32 value) override { tag = value; }
    void setShortcut(const UKeyCode& key) override;
    bool getShortcut(UKeyCode& key) const override;
    bool canSelect() override;
    int32 select() override;
    void createPlatformMenu() override {}
    void releasePlatformMenu() override {}

private:
    CmObject* icon = nullptr;
    CmObject* target = nullptr;
    int32 tag = 0;
    UKeyCode shortcut;
};

// A menu: an item holding an ordered list of items, one reference each.
// While shown it has a platform menu, and its items that are not hidden are
// bound to it. Before it opens the platform refreshes it (canSelect): each
// item is enabled by its target's answer. condense hides surplus
// separators and empty sub-menus; assignMnemonics gives each item a letter
// of its title. Lookups answer null (or -1) when nothing matches.
class UMenu : public UMenuItem
{
    CM_CLASS(UMenu, UMenuItem)

public:
    // An answer of popup when nothing was chosen, and the tag that
    // preselects nothing.
    static constexpr int32 kNoPreselect = -99999999;

    explicit UMenu(const char* title = nullptr, uint32 flags = 0);
    // One item per title of the null-terminated list (tag 0, no target).
    UMenu(const char* title, const char* const* titles, uint32 flags);
    // A copy holds copies of the items, and no platform menu.
    UMenu(const UMenu& other);
    ~UMenu() override;

    int32 queryInterface(const uint8* iid, void** obj) override;

    UMenu* getSubMenu() override { return this; }
    bool canSelect() override;
    void createPlatformMenu() override;
    void releasePlatformMenu() override;

    // A new UCommandMenuItem at index (-1 or beyond the end: appended); null
    // for a null title.
    UMenuItem* insertItem(int32 index, const char* title, int32 tag, CmObject* target, CmObject* icon,
                          uint32 flags);
    UMenuItem* appendItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    // A command item: the command (category, name) is registered when
    // needed and becomes the item's target; without a title the command's
    // title is used; its last key command is the shortcut.
    UMenuItem* insertCommand(const char* category, const char* name, const char* title, int32 index, int32 tag,
                             CmObject* icon);
    // Takes over the caller's reference; a negative index appends.
    UMenuItem* addItem(UMenuItem* item, int32 index = -1);
    // Unbinds the item, takes it out and releases it; true.
    bool removeItem(UMenuItem* item);
    void removeAllItems();

    UMenuItem* getItem(int32 index) const;
    const CmArray& getItems() const { return items; }
    int32 getItemCount() const;
    int32 indexOf(const UMenuItem* item) const;

    // The first item with the tag that is no separator, here, then in the
    // sub-menus in order.
    UMenuItem* findItemByTag(int32 tag) const;
    UMenuItem* findItemByName(const char* text) const;
    UMenuItem* findItemByTitle(const char* text) const;
    UMenuItem* findItemByCommandId(int32 id) const;
    // The shown leaf with the command id in the menu whose platform menu
    // has the id.
    UMenuItem* findItemByMenuCommand(int32 menuId, int32 commandId) const;
    UMenu* findMenuById(int32 menuId);
    int32 countItemsDeep() const;
    UMenuItem* getItemAtDeepIndex(int32 index) const;
    int32 getDeepIndexOf(const UMenuItem* item) const;
    int32 countVisibleItems() const;
    int32 countAllItems() const;

    // Selects the first item whose shortcut is the key (characters compared
    // without case), here or in a sub-menu; false when none matched.
    bool performShortcut(UKeyCode key);
    bool condense();
    static void assignMnemonics(const CmArray& items);
    bool bindItem(UMenuItem* item, bool bind);
    // The number of bound items in front of the item; -1 when it is not here.
    int32 boundPositionOf(const UMenuItem* item) const;

    // Runs the menu as a pop-up at a global point: the chosen item's deep
    // index (the item is selected unless itemOut is given), -1 when nothing
    // was chosen or the menu is empty. checkIndex, when valid, checks that
    // item; preselectTag (unless kNoPreselect) marks the item it opens on.
    int32 popup(const UPoint& point, int32 checkIndex, int32* tagOut, int32 preselectTag,
                UMenuItem** itemOut = nullptr);

    bool hasPlatformMenu() const { return platformMenu != nullptr; }
    UPlatformMenu* getPlatformMenu() const { return platformMenu; }
    int32 getPlatformMenuId() const;

    IMenu* asIMenu() { return &menuFace; }
    IMenu2* asIMenu2() { return &popupFace; }
    static UMenu* fromFace(FUnknown* face);

private:
    class MenuFace final : public IMenu
    {
    public:
        explicit MenuFace(UMenu& menu) : menu(menu) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return menu.queryInterface(iid, obj); }
        int32 addRef() override { return menu.addRef(); }
        int32 release() override { return menu.release(); }
        int32 insertItem(IMenuItem* item, int32 index) override;
        IMenuItem* insertCommand(const char* category, const char* name, int32 index) override;
        int32 removeItem(IMenuItem* item) override;
        int32 removeAllItems() override;
        IMenuItem* findItemByTag(int32 tag) override;
        int32 getItemCount() override { return menu.getItemCount(); }
        IMenuItem* getItem(int32 index) override;
        int32 countItemsDeep() override { return menu.countItemsDeep(); }
        IMenuItem* getItemAtDeepIndex(int32 index) override;
        int32 getDeepIndexOf(IMenuItem* item) override;

    private:
        UMenu& menu;
    };

    class PopupFace final : public IMenu2
    {
    public:
        explicit PopupFace(UMenu& menu) : menu(menu) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return menu.queryInterface(iid, obj); }
        int32 addRef() override { return menu.addRef(); }
        int32 release() override { return menu.release(); }
        int32 popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 preselectTag) override;

    private:
        UMenu& menu;
    };

    // The leaves in order, sub-menus replaced by their leaves.
    void collectLeaves(CmArray& leaves) const;

    MenuFace menuFace{*this};
    PopupFace popupFace{*this};
    UPlatformMenu* platformMenu = nullptr;
    CmArray items;
};

// A leaf that is always an entry, whatever its title: for titles from
// outside (port names of other programs, preset names from files), so that
// one that reads like the separator text still shows as an entry. Tagged,
// without target or icon.
class UEntryMenuItem : public UCommandMenuItem
{
    CM_CLASS(UEntryMenuItem, UCommandMenuItem)

public:
    UEntryMenuItem(const char* title, int32 tag) : UCommandMenuItem(title, tag, nullptr, nullptr, 0) {}
    UEntryMenuItem(const UEntryMenuItem& other) = default;
    bool isSeparator() const override { return false; }
};
