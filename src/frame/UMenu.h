#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/views/UKeyCode.h"

class UMenu;

// One entry of a menu: a title (already translated), a name (untranslated,
// identifies the item; creators may also keep a text of their own in it),
// flags and the menu it is in. Items are reference counted; the menu that
// holds an item holds one reference. UCommandMenuItem is the ordinary leaf,
// UMenu an item that holds items. Main thread.
// TODO: the platform menus, shortcuts, mnemonics, icons and the component
// faces come with the menus of the application frame.
class UMenuItem : public CmObject
{
    CM_CLASS(UMenuItem, CmObject)

public:
    static constexpr uint32 kEnabled = 0x1;
    static constexpr uint32 kChecked = 0x2;
    static constexpr uint32 kHidden = 0x8;
    static constexpr uint32 kTargetOwned = 0x800;
    static constexpr uint32 kVisibilityFixed = 0x200;

    // The flags get the enabled bit; a null title leaves the title empty.
    UMenuItem(const char* title, uint32 flags);
    UMenuItem(const UMenuItem& other);

    virtual bool isSeparator() const { return false; }
    virtual UMenu* getSubMenu() { return nullptr; }
    virtual void setEnabled(bool state);
    virtual void setChecked(bool) {}
    virtual int32 setTarget(CmObject*, bool) { return 0; }
    virtual CmObject* getTarget() const { return nullptr; }
    virtual int32 getTag() const { return 0; }
    virtual void setTag(int32) {}
    virtual const char* getTitle() const { return title.text(); }
    // Titles longer than 100 characters are cut to 96 and "...".
    virtual void setTitle(const char* text);

    const char* getName() const { return name.text(); }
    void setName(const char* text) { name = text ? text : ""; }
    uint32 getItemFlags() const { return flags; }
    void setItemFlags(uint32 value) { flags = value; }
    // The key that chooses the item (no key: all three bytes 0).
    // TODO: the menus of the application frame show shortcuts and match keys.
    const UKeyCode& getShortcut() const { return shortcut; }
    void setShortcut(const UKeyCode& key) { shortcut = key; }
    bool isEnabled() const { return (flags & kEnabled) != 0; }
    CmObject* getParent() const { return parent; }
    void setParent(CmObject* menu) { parent = menu; }
    // The index in the parent menu, -1 when the parent is not a UMenu.
    int32 getIndex() const;

protected:
    uint32 flags;

private:
    FString title;
    FString name;
    CmObject* parent = nullptr;  // a UMenu or UMenuBar, not counted
    UKeyCode shortcut;
};

// The leaf item: chosen, it sends "MenuSelect" (object "MenuItem", integer
// "Tag") to its target. A title of exactly "~-~" makes it a separator.
class UCommandMenuItem : public UMenuItem
{
    CM_CLASS(UCommandMenuItem, UMenuItem)

public:
    static constexpr const char* kSeparator = "~-~";

    // The icon gets a reference; the target is not owned.
    UCommandMenuItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    UCommandMenuItem(const UCommandMenuItem& other);
    ~UCommandMenuItem() override;

    bool isSeparator() const override;
    void setChecked(bool state) override;
    int32 setTarget(CmObject* object, bool owned) override;
    CmObject* getTarget() const override { return target; }
    int32 getTag() const override { return tag; }
    void setTag(int32 value) override { tag = value; }
    CmObject* getIcon() const { return icon; }
    // Tells the target; 1.
    virtual int32 select();

private:
    CmObject* icon = nullptr;
    CmObject* target = nullptr;
    int32 tag = 0;
};

// A menu: an item holding an ordered list of items, one reference each.
class UMenu : public UMenuItem
{
    CM_CLASS(UMenu, UMenuItem)

public:
    explicit UMenu(const char* title = nullptr, uint32 flags = 0);
    UMenu(const UMenu& other);
    ~UMenu() override;

    UMenu* getSubMenu() override { return this; }

    // A new UCommandMenuItem at index (-1 or beyond the end: appended); null
    // for a null title.
    UMenuItem* insertItem(int32 index, const char* title, int32 tag, CmObject* target, CmObject* icon,
                          uint32 flags);
    UMenuItem* appendItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags);
    // A command item: the command (category, name) is registered with the
    // command manager when needed and becomes the item's target; without a
    // title the command's title is used.
    UMenuItem* insertCommand(const char* category, const char* name, const char* title, int32 index, int32 tag,
                             CmObject* icon);
    // Takes over the caller's reference; index -1 appends.
    UMenuItem* addItem(UMenuItem* item, int32 index = -1);
    // Takes the item out and releases it; true.
    bool removeItem(UMenuItem* item);
    void removeAllItems();

    UMenuItem* getItem(int32 index) const;
    int32 getItemCount() const;
    int32 indexOf(const UMenuItem* item) const;
    UMenuItem* findItemByTag(int32 tag) const;

private:
    CmArray items;
};
