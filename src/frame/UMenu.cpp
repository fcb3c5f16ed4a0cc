/*
 * Keeps menus as trees of items and mirrors them in platform menus while they are shown. A UMenu
 * is itself an item, so sub-menus nest and most lookups recurse. Each change is made in the item
 * first and then passed to the platform, but only when the item is bound, that is, present in a
 * platform menu. A menu owns its items and gives them their parent, which leads changes and paths
 * upwards. Choosing an item or typing its shortcut ends in select, which sends "MenuSelect" to the
 * item's target. Components reach the same objects through small interface faces.
 */
#include "frame/UMenu.h"

#include <bitset>
#include <cctype>
#include <cstring>
#include <unordered_set>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "containers/FIDSet.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "frame/UPlatformMenu.h"
#include "frame/UPluginMenuTarget.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/ULanguageInfo.h"

// These are constant-initialised, so they are ready when the static menuStartup object below is
// constructed, whatever the order of static initialisation.
constinit const FUID IMenuItem::iid(0xA0D22837, 0xEA2D40E2, 0x87DBDD79, 0x85F89A2A);
constinit const FUID IMenu::iid(0x12EF0904, 0x61EE43BC, 0x81EFD628, 0x3544BCB1);
constinit const FUID IMenu2::iid(0xCD7AA5E1, 0x8C7D4341, 0xAA35ED30, 0x19171C07);

namespace {

// Item command ids: the lowest free one from 'A000' on.
FIDSet& commandIds()
{
    // Never deleted, so an item destroyed while the program exits can still give its id back.
    static FIDSet* ids = new FIDSet(0x41303030, 256);
    return *ids;
}

// The items alive now, so that a face handed in is accepted only when it is
// the face of one of them (another implementation of the interface could
// answer anything to the zero identifier).
std::unordered_set<const CmObject*>& liveItems()
{
    // Never deleted either, for the same reason: item destructors erase themselves here.
    static auto* items = new std::unordered_set<const CmObject*>;
    return *items;
}

// One static object of this type does the set-up while the program loads. It only queues
// functions; the classes are added when the startup functions run.
struct MenuStartup
{
    MenuStartup()
    {
        (void)commandIds();
        (void)liveItems();
        // Components get new items and menus, and the application's bar.
        addStartupFunction([] {
            // An empty item: no text, target or icon. The caller gets the reference that comes
            // with new.
            FHostClasses::addClass(IMenuItem::iid, []() -> FUnknown* {
                return (new UCommandMenuItem(nullptr, 0, nullptr, nullptr, 0))->asIMenuItem();
            });
        });
        addStartupFunction([] {
            FHostClasses::addClass(IMenu::iid, []() -> FUnknown* { return (new UMenu(nullptr, 0))->asIMenu(); });
        });
        addStartupFunction([] {
            FHostClasses::addClass(IMenuBar::iid, []() -> FUnknown* {
                // The bar is not created here: the caller gets the existing one with an extra
                // reference, or null when there is none yet.
                UMenuBar* bar = UController::getMenuBar();
                if (!bar)
                    return nullptr;
                bar->addRef();
                return bar->asIMenuBar();
            });
        });
    }
} menuStartup;

// The length of the longest head of the text, at most `limit` bytes, that
// ends on a character boundary: a lead byte and its trail byte stay together
// in double-byte languages.
int32 characterBoundary(const char* text, int32 length, int32 limit)
{
    // Single-byte languages can be cut anywhere, so the smaller of limit and length is the answer.
    const int32 language = ULanguageInfo::getLanguage();
    if (!isDoubleByteLanguage(language))
        return limit < length ? limit : length;
    int32 at = 0;
    while (at < length) {
        // A lead byte at the very end has no trail byte and counts as one byte, so the walk cannot
        // step past the text.
        const int32 step = isDoubleByteLeadByte(language, static_cast<uint8>(text[at])) && at + 1 < length ? 2 : 1;
        // With three two-byte characters (length 6) and a limit of 5, the walk reaches 2, then 4,
        // and stops, since 6 is over the limit: the answer is 4.
        if (at + step > limit)
            break;
        at += step;
    }
    return at;
}

// The cast is unchecked, so an array given here must hold nothing but UMenuItems.
UMenuItem* itemAt(const CmArray& items, int32 index)
{
    return static_cast<UMenuItem*>(items.at(index));
}

}  // namespace

// ---- UMenuItem ------------------------------------------------------------------

UMenuItem::UMenuItem(const char* text, uint32 itemFlags) : flags(itemFlags | kEnabled)
{
    // Each item takes its own id and enters the live set; the destructor undoes both.
    commandId = commandIds().allocate();
    liveItems().insert(this);
    setTitle(text);
}

// A copy starts outside any platform menu and without a parent, and gets its own command id. The
// ownership flag is dropped too, because only UCommandMenuItem knows whether the copy gets a
// target of its own.
UMenuItem::UMenuItem(const UMenuItem& other)
    : CmObject(other), flags(other.flags & ~(kBound | kTargetOwned)), title(other.title), name(other.name),
      mnemonic(other.mnemonic)
{
    commandId = commandIds().allocate();
    liveItems().insert(this);
}

UMenuItem::~UMenuItem()
{
    // From here on fromFace no longer accepts this item. Its id becomes free and may go to the
    // next item created.
    liveItems().erase(this);
    commandIds().release(commandId);
}

CmObject* UMenuItem::clone() const
{
    return nullptr;  // abstract: each item class copies itself
}

// The face is a member of the item, so the reference added here is the item's own, and the caller
// must release it.
int32 UMenuItem::queryInterface(const uint8* iid, void** obj)
{
    if (iid && obj && IMenuItem::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMenuItem*>(&itemFace);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

UMenuItem* UMenuItem::fromFace(FUnknown* face)
{
    if (!face)
        return nullptr;
    void* behind = nullptr;
    if (face->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    // The pointer is looked up before it is cast or used; if it is not a live item, it is never
    // followed.
    if (liveItems().count(static_cast<const CmObject*>(behind)) == 0)
        return nullptr;
    auto* item = static_cast<UMenuItem*>(static_cast<CmObject*>(behind));
    // The face must be one of this item's own, not merely an object that
    // names it.
    if (face == static_cast<FUnknown*>(&item->itemFace))
        return item;
    // A sub-menu may also be named by its menu faces, so a component can pass an IMenu where an
    // item is expected.
    if (UMenu* menu = item->getSubMenu())
        if (face == static_cast<FUnknown*>(menu->asIMenu()) || face == static_cast<FUnknown*>(menu->asIMenu2()))
            return item;
    return nullptr;
}

// Tells the platform which property changed, not its new value, so setters must store the value
// before they call this. False means the platform did not take the change, or that the item is not
// bound and there was nothing to update.
bool UMenuItem::passChange(int32 kind)
{
    if (!isBound() || !parent)
        return false;
    if (parent->isKindOf("UMenu")) {
        UPlatformMenu* platform = static_cast<UMenu*>(parent)->getPlatformMenu();
        return platform && platform->updateItem(this, kind);
    }
    if (parent->isKindOf("UMenuBar")) {
        auto* bar = static_cast<UMenuBar*>(parent);
        UPlatformMenu* root = bar->getPlatformRoot();
        if (!root || !root->updateItem(this, kind))
            return false;
        // The entries of a bar stay on screen, so the bar is redrawn for the change to show.
        root->redraw(bar->getOwner());
        return true;
    }
    return false;
}

void UMenuItem::setTitle(const char* text)
{
    // Null leaves the title alone, and an equal title causes no platform update.
    if (!text || title.compare(text, 0) == 0)
        return;
    title = text;
    const int32 length = title.length();
    // Longer titles would not fit a menu: cut, and show that they were.
    if (length > kMaxTitleLength) {
        // The cut leaves at most kMaxTitleLength - 4 bytes, so with the three dots the title is at
        // most kMaxTitleLength - 1 bytes long.
        title.remove(characterBoundary(title.text(), length, kMaxTitleLength - 4));
        title.append("...");
    }
    passChange(UPlatformMenu::kTitle);
}

void UMenuItem::setEnabled(bool state)
{
    // An item marked kNeverDisabled ignores a request to disable it, unless kBlocked is set as
    // well.
    if ((flags & kNeverDisabled) != 0 && (flags & kBlocked) == 0 && !state)
        return;
    if (state == isEnabled())
        return;
    flags = state ? (flags | kEnabled) : (flags & ~kEnabled);
    passChange(UPlatformMenu::kEnabled);
}

void UMenuItem::setHidden(bool state)
{
    // Items with kVisibilityFixed keep the visibility they were created with.
    if ((flags & kVisibilityFixed) != 0 || state == isHidden())
        return;
    flags = state ? (flags | kHidden) : (flags & ~kHidden);
    if (isBound() && passChange(UPlatformMenu::kHidden))
        return;
    // A platform that cannot hide an item takes it out instead.
    if (state != isBound() || !parent)
        return;
    // Two cases get here. Hiding a bound item takes it out of the platform menu; showing an
    // unbound one, such as an item createPlatformMenu skipped because it was hidden, puts it in. A
    // bar holds menus only, so there the sub-menu is what gets bound.
    if (parent->isKindOf("UMenu"))
        static_cast<UMenu*>(parent)->bindItem(this, !state);
    else if (parent->isKindOf("UMenuBar") && getSubMenu())
        static_cast<UMenuBar*>(parent)->bindMenu(getSubMenu(), !state);
}

// Zero means no mnemonic; assignMnemonics passes it when a title has no free letter left.
void UMenuItem::setMnemonic(int16 character)
{
    if ((flags & kNoMnemonics) != 0 || character == mnemonic)
        return;
    mnemonic = character;
    passChange(UPlatformMenu::kMnemonic);
}

int32 UMenuItem::getKind()
{
    if (getSubMenu())
        return kSubMenuKind;
    return isSeparator() ? kSeparatorKind : kItemKind;
}

IMenu* UMenuItem::getParentMenu() const
{
    return parent && parent->isKindOf("UMenu") ? static_cast<UMenu*>(parent)->asIMenu() : nullptr;
}

// Takes a whole state, not a mask of changes, and applies only kEnabled and kChecked. A value with
// only kChecked set therefore checks the item and also disables it. The setters do the work, so
// the platform follows.
int32 UMenuItem::setFlags(int32 value)
{
    if (((value & int32(kEnabled)) != 0) != isEnabled())
        setEnabled((value & int32(kEnabled)) != 0);
    if (((value & int32(kChecked)) != 0) != isChecked())
        setChecked((value & int32(kChecked)) != 0);
    return 0;
}

void UMenuItem::setPluginTarget(IMenuTarget* component)
{
    if (getSubMenu())
        return;  // a menu has no target
    // The wrapper is made for this item alone and is handed over as owned, so the item releases it
    // when the target changes or the item goes.
    if (component)
        setTarget(new UPluginMenuTarget(component), true);
    else
        setTarget(nullptr, false);
}

// Answers only for targets set through setPluginTarget; any other kind of target gives null.
IMenuTarget* UMenuItem::getPluginTarget() const
{
    CmObject* target = getTarget();
    return target && target->isKindOf("UPluginMenuTarget") ? static_cast<UPluginMenuTarget*>(target)->getTarget()
                                                           : nullptr;
}

// Builds the path from the end by inserting in front. Item Open in menu File of the bar, with an
// empty path, gives "Open", then "/Open", "File/Open" and "/MainMenu/File/Open". False means the
// chain of parents does not reach a bar, and the path then holds only the part found.
bool UMenuItem::getPath(FString& path)
{
    // The untranslated title becomes the name on first use and is kept, so the path does not
    // depend on the language, and later title changes do not alter it.
    if (name.isEmpty()) {
        const char* original = UTranslator::instance()->findOriginal(title.text());
        name = original && *original ? original : title.text();
    }
    path.insert(0, name.text());
    if (parent && parent->isKindOf("UMenu")) {
        path.insert(0, "/");
        return static_cast<UMenu*>(parent)->getPath(path);
    }
    if (parent && parent->isKindOf("UMenuBar")) {
        path.insert(0, "/MainMenu/");
        return true;
    }
    return false;
}

// Only a menu gives its items an index: an item without a parent, or one directly in a bar, gets
// -1.
int32 UMenuItem::getIndex() const
{
    return parent && parent->isKindOf("UMenu") ? static_cast<const UMenu*>(parent)->indexOf(this) : -1;
}

UMenu* UMenuItem::getOwnerMenu() const
{
    return parent && parent->isKindOf("UMenu") ? static_cast<UMenu*>(parent) : nullptr;
}

// Behaves like a radio button: every item of the menu is unchecked first, then this one is
// checked. Without an owner menu nothing changes.
void UMenuItem::checkExclusive()
{
    UMenu* menu = getOwnerMenu();
    if (!menu)
        return;
    for (int32 i = 0; i < menu->getItemCount(); ++i)
        menu->getItem(i)->setChecked(false);
    setChecked(true);
}

// ---- UCommandMenuItem -----------------------------------------------------------

UCommandMenuItem::UCommandMenuItem(const char* text, int32 itemTag, CmObject* object, CmObject* itemIcon,
                                   uint32 itemFlags)
    : UMenuItem(text, itemFlags & ~kTargetOwned), icon(itemIcon), target(object), tag(itemTag)
{
    // The icon is counted, the target is not: the constructor strips kTargetOwned, so a target
    // given here stays the caller's, and only setTarget can hand one over.
    if (icon)
        icon->addRef();
}

UCommandMenuItem::UCommandMenuItem(const UCommandMenuItem& other)
    : UMenuItem(other), icon(other.icon), target(other.target), tag(other.tag), shortcut(other.shortcut)
{
    if (icon)
        icon->addRef();
    // An owned target belongs to one item: the copy owns a copy of it.
    if ((other.flags & kTargetOwned) != 0 && other.target) {
        // Sharing the pointer would release one target twice. If the target cannot be cloned, the
        // copy simply has none.
        target = other.target->clone();
        if (target)
            flags |= kTargetOwned;
    }
}

UCommandMenuItem::~UCommandMenuItem()
{
    // A borrowed target is left alone; only one handed over through setTarget or cloned by the
    // copy constructor is released.
    if ((flags & kTargetOwned) != 0 && target)
        target->release();
    if (icon)
        icon->release();
}

CmObject* UCommandMenuItem::clone() const
{
    return new UCommandMenuItem(*this);
}

bool UCommandMenuItem::isSeparator() const
{
    // The separator text has no letters: every case mode compares it alike,
    // so no copy of the title is needed to ask.
    const char* text = getTitle();
    return text && std::strcmp(text, kSeparator) == 0;
}

void UCommandMenuItem::setChecked(bool state)
{
    if (state == isChecked())
        return;
    flags = state ? (flags | kChecked) : (flags & ~kChecked);
    passChange(UPlatformMenu::kChecked);
}

int32 UCommandMenuItem::setTarget(CmObject* object, bool owned)
{
    // Setting the same object again must not release it. Calling with an owned target and owned
    // false thus gives the ownership back to the caller.
    if ((flags & kTargetOwned) != 0 && target && target != object)
        target->release();
    target = object;
    flags = owned ? (flags | kTargetOwned) : (flags & ~kTargetOwned);
    return 1;
}

void UCommandMenuItem::setShortcut(const UKeyCode& key)
{
    if (key.character == shortcut.character && key.virtualKey == shortcut.virtualKey &&
        key.modifiers == shortcut.modifiers)
        return;
    shortcut = key;
    passChange(UPlatformMenu::kShortcut);
}

bool UCommandMenuItem::getShortcut(UKeyCode& key) const
{
    // Modifiers alone are no shortcut: without a character or a virtual key the item has none, and
    // key is left untouched.
    if (shortcut.character == 0 && shortcut.virtualKey == 0)
        return false;
    key = shortcut;
    return true;
}

// Asks the target through a message on the stack, answered before notify returns. 1 means yes, 100
// leaves the decision to the enabled flag, and other answers mean no. Static items never ask, and
// an item without a target cannot be chosen.
bool UCommandMenuItem::canSelect()
{
    if ((flags & kStatic) != 0)
        return isEnabled();
    if (!target)
        return false;
    FMessage message("MenuCanSelect");
    message.setObjectAttr("MenuItem", this, 0);
    message.setIntAttr("Tag", tag);
    const int32 answer = target->notify(&message);
    if (answer == 100)
        return isEnabled();  // the target has no opinion
    return answer == 1;
}

// The answer is 1 even when there is no target to tell.
int32 UCommandMenuItem::select()
{
    if (target) {
        FMessage message("MenuSelect");
        message.setObjectAttr("MenuItem", this, 0);
        message.setIntAttr("Tag", tag);
        target->notify(&message);
    }
    return 1;
}

// ---- UMenu: items -------------------------------------------------------------------

UMenu::UMenu(const char* text, uint32 menuFlags) : UMenuItem(text, menuFlags), items(10, 5)
{
    // Owned items are released when they leave the array, so removing an item gives up the menu's
    // reference.
    items.setOwnership(CmContainer::kOwned);
}

UMenu::UMenu(const char* text, const char* const* titles, uint32 menuFlags) : UMenu(text, menuFlags)
{
    // The list ends with a null pointer; a null list gives an empty menu. The items get tag 0 and
    // no target.
    for (; titles && *titles; ++titles)
        appendItem(*titles, 0, nullptr, nullptr, 0);
}

UMenu::UMenu(const UMenu& other) : UMenuItem(other), items(10, 5)
{
    items.setOwnership(CmContainer::kOwned);
    // The copy is deep: each item clones itself, sub-menus with all their contents. An item whose
    // clone is null is left out. The platform menu is not copied.
    for (int32 i = 0; i < other.items.getCount(); ++i)
        if (CmObject* copy = other.items.at(i)->clone())
            addItem(static_cast<UMenuItem*>(copy));
}

UMenu::~UMenu()
{
    // Whoever keeps menus (the window manager) forgets this one.
    if (UApplication* application = UApplication::getApplication())
        application->removeObject(this);
    // Released first, while the items are still there: the release walks them to unbind each one.
    releasePlatformMenu();
    while (items.getCount() > 0) {
        UMenuItem* item = itemAt(items, 0);
        // Someone else may hold a reference and keep the item alive, so it must not go on pointing
        // at this menu.
        item->setParent(nullptr);
        items.removeAt(0);
    }
}

CmObject* UMenu::clone() const
{
    return new UMenu(*this);
}

// A menu answers for two more interfaces, and for those of an item through the base class. All of
// them count references on the same object.
int32 UMenu::queryInterface(const uint8* iid, void** obj)
{
    if (iid && obj && IMenu::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMenu*>(&menuFace);
        return 0;
    }
    if (iid && obj && IMenu2::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMenu2*>(&popupFace);
        return 0;
    }
    return UMenuItem::queryInterface(iid, obj);
}

// Accepts an item's face as well as a menu's, but gives null for an item that is not a sub-menu.
UMenu* UMenu::fromFace(FUnknown* face)
{
    UMenuItem* item = UMenuItem::fromFace(face);
    return item ? item->getSubMenu() : nullptr;
}

// A null text creates nothing and returns null. The target is only borrowed, and the new item's
// single reference passes to the menu.
UMenuItem* UMenu::insertItem(int32 index, const char* text, int32 tag, CmObject* target, CmObject* icon,
                             uint32 itemFlags)
{
    if (!text)
        return nullptr;
    return addItem(new UCommandMenuItem(text, tag, target, icon, itemFlags), index);
}

UMenuItem* UMenu::appendItem(const char* text, int32 tag, CmObject* target, CmObject* icon, uint32 itemFlags)
{
    return insertItem(-1, text, tag, target, icon, itemFlags);
}

UMenuItem* UMenu::insertCommand(const char* category, const char* name, const char* text, int32 index, int32 tag,
                                CmObject* icon)
{
    GCommandManager* manager = GCommandManager::instance();
    // The command is registered if need be; without one nothing is inserted. A null text takes the
    // command's own title.
    GCommand* command = manager->registerCommand(category, name, text);
    if (!command)
        return nullptr;
    if (!text)
        text = command->getTitle();
    // A command that may be a macro step shows while enabled; the others
    // always show.
    uint32 itemFlags = kVisibilityFixed;
    // An enabled command that can be used in macros gets no flags, a disabled one starts hidden,
    // and both can change later. Any other command keeps kVisibilityFixed, so setHidden cannot
    // touch it.
    if (command->canUseInMacro())
        itemFlags = command->isEnabled() ? 0 : kHidden;
    auto* item = new UCommandMenuItem(text, tag, command, icon, itemFlags);
    item->setShortcut(manager->menuShortcutOf(command->getCategory(), command->getName()));
    return addItem(item, index);
}

// Takes over the caller's reference, also on failure: then the item is released and null returned,
// so the caller must not use its pointer again.
UMenuItem* UMenu::addItem(UMenuItem* item, int32 index)
{
    if (!item)
        return nullptr;
    // A sub-menu takes the mnemonic setting of the menu it joins, whether that is on or off.
    if (UMenu* sub = item->getSubMenu())
        sub->setItemFlags((sub->getItemFlags() & ~kNoMnemonics) | (flags & kNoMnemonics));
    const int32 count = items.getCount();
    // With three items, index 1 inserts before the second, while -1, 3 or 7 append.
    const bool added = index < 0 || index >= count ? items.add(item) : items.insertAt(index, item);
    if (!added) {
        item->release();
        return nullptr;
    }
    item->setParent(this);
    // A shown menu shows the new item at once (a hidden one as hidden).
    if (platformMenu)
        bindItem(item, true);
    return item;
}

bool UMenu::removeItem(UMenuItem* item)
{
    // An item that is not in this menu is left alone, and the answer is still true.
    if (!item || items.indexOf(item) < 0)
        return true;
    // Done while the item is still in the array, since its platform position is counted from
    // there.
    if (platformMenu)
        bindItem(item, false);
    item->setParent(nullptr);
    items.remove(item);  // releases the menu's reference
    return true;
}

void UMenu::removeAllItems()
{
    // From the back: each removal is then constant work instead of a search
    // and a shift of the whole array, and the platform positions of the items
    // still in front stay as they are.
    for (int32 i = items.getCount() - 1; i >= 0; --i) {
        UMenuItem* item = itemAt(items, i);
        if (platformMenu)
            bindItem(item, false);
        item->setParent(nullptr);
        items.removeAt(i);  // releases the menu's reference
    }
}

UMenuItem* UMenu::getItem(int32 index) const
{
    return itemAt(items, index);
}

int32 UMenu::getItemCount() const
{
    return items.getCount();
}

int32 UMenu::indexOf(const UMenuItem* item) const
{
    return items.indexOf(item);
}

// ---- UMenu: lookups -------------------------------------------------------------

UMenuItem* UMenu::findItemByTag(int32 tag) const
{
    // The items of this menu are tried before any sub-menu, so a match here wins over a deeper
    // one. Separators are skipped because they are usually added with tag 0 and would answer a
    // search for it.
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        if (item->getTag() == tag && !item->isSeparator())
            return item;
    }
    for (int32 i = 0; i < items.getCount(); ++i)
        if (UMenu* sub = itemAt(items, i)->getSubMenu())
            if (UMenuItem* found = sub->findItemByTag(tag))
                return found;
    return nullptr;
}

UMenuItem* UMenu::findItemByName(const char* text) const
{
    // Looks at this menu only, not at sub-menus. Null is searched for as an empty text.
    for (int32 i = 0; i < items.getCount(); ++i)
        if (FString(itemAt(items, i)->getName()).compare(text ? text : "", 2) == 0)
            return itemAt(items, i);
    return nullptr;
}

UMenuItem* UMenu::findItemByTitle(const char* text) const
{
    for (int32 i = 0; i < items.getCount(); ++i)
        if (FString(itemAt(items, i)->getTitle()).compare(text ? text : "", 0) == 0)
            return itemAt(items, i);
    return nullptr;
}

// Searches depth first. Each sub-menu is an item with its own id, so it is compared before its
// contents are searched.
UMenuItem* UMenu::findItemByCommandId(int32 id) const
{
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        if (item->getCommandId() == id)
            return item;
        if (UMenu* sub = item->getSubMenu())
            if (UMenuItem* found = sub->findItemByCommandId(id))
                return found;
    }
    return nullptr;
}

UMenuItem* UMenu::findItemByMenuCommand(int32 menuId, int32 commandId) const
{
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        // A hidden sub-menu is passed over with everything in it.
        if (item->isHidden())
            continue;
        if (UMenu* sub = item->getSubMenu()) {
            if (UMenuItem* found = sub->findItemByMenuCommand(menuId, commandId))
                return found;
        } else if (item->getCommandId() == commandId && getPlatformMenuId() == menuId) {
            // The command id alone is not enough: the item must sit directly in the menu whose
            // platform id was asked for.
            return item;
        }
    }
    return nullptr;
}

// Tries this menu before its sub-menus, so the outermost match is the one returned.
UMenu* UMenu::findMenuById(int32 menuId)
{
    if (getPlatformMenuId() == menuId)
        return this;
    for (int32 i = 0; i < items.getCount(); ++i)
        if (UMenu* sub = itemAt(items, i)->getSubMenu())
            if (UMenu* found = sub->findMenuById(menuId))
                return found;
    return nullptr;
}

// Defines the deep index used by the three methods below and by popup. A, Sub(B, C), D gives A 0,
// B 1, C 2, D 3: the sub-menu has no number of its own, while hidden items and separators do
// count.
void UMenu::collectLeaves(CmArray& leaves) const
{
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        if (UMenu* sub = item->getSubMenu())
            sub->collectLeaves(leaves);
        else
            leaves.add(item);
    }
}

int32 UMenu::countItemsDeep() const
{
    CmArray leaves(0, 16);
    collectLeaves(leaves);
    return leaves.getCount();
}

// The index must come from the same state of the menu: adding, removing or moving an item shifts
// the numbers after it.
UMenuItem* UMenu::getItemAtDeepIndex(int32 index) const
{
    CmArray leaves(0, 16);
    collectLeaves(leaves);
    return itemAt(leaves, index);
}

int32 UMenu::getDeepIndexOf(const UMenuItem* item) const
{
    CmArray leaves(0, 16);
    collectLeaves(leaves);
    return item ? leaves.indexOf(item) : -1;
}

int32 UMenu::countVisibleItems() const
{
    int32 count = 0;
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        // A sub-menu counts through its contents, not as an item, so one with nothing visible adds
        // 0. A visible separator counts like any other item.
        if (UMenu* sub = item->getSubMenu())
            count += sub->countVisibleItems();
        else if (!item->isHidden())
            ++count;
    }
    return count;
}

// Unlike the deep index, this counts sub-menus too: A, Sub(B, C), D gives 3 here plus 2 inside, so
// 5.
int32 UMenu::countAllItems() const
{
    int32 count = items.getCount();
    for (int32 i = 0; i < items.getCount(); ++i)
        if (UMenu* sub = itemAt(items, i)->getSubMenu())
            count += sub->countAllItems();
    return count;
}

// Zero stands for a menu that has no platform menu at the moment.
int32 UMenu::getPlatformMenuId() const
{
    return platformMenu ? platformMenu->getMenuId() : 0;
}

// ---- UMenu: shortcuts, refresh, condensing, mnemonics -------------------------------

bool UMenu::performShortcut(UKeyCode key)
{
    // Depth first in menu order: when two items share a shortcut, the earlier one gets it. True
    // tells the caller that the key was used.
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        UKeyCode own;
        if (item->getShortcut(own)) {
            // A typed letter or digit carries its character key as well
            // (character + 80): a shortcut given as a character matches it
            // by the character, without regard to case; a named key by its
            // virtual key. The modifiers are always compared.
            if (own.isEqual(key)) {
                item->select();
                return true;
            }
            continue;
        }
        if (UMenu* sub = item->getSubMenu())
            if (sub->performShortcut(key))
                return true;
    }
    return false;
}

// Brings the enabled state of the whole tree up to date, sub-menus included. The menu's own state
// depends on having items, not on their states: one with three disabled items stays enabled.
bool UMenu::canSelect()
{
    if ((flags & kBlocked) != 0)
        return false;
    if ((flags & kStatic) != 0)
        return isEnabled();
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        // Asking a sub-menu runs this same method on it, so its items are refreshed before its
        // answer is used here.
        if (item->canSelect())
            item->setEnabled(true);
        else if (!item->getSubMenu())
            item->setEnabled(false);  // a sub-menu that answered false disabled itself
    }
    // A top menu of a bar stays enabled when empty.
    if (!getParent() || !getParent()->isKindOf("UMenuBar"))
        setEnabled(items.getCount() > 0);
    return isEnabled();
}

// Hides what would look untidy: sub-menus with nothing visible and needless separators. Hidden
// entries stay in the items array. A menu with kNoCondense is left as it is and answers false.
bool UMenu::condense()
{
    if ((flags & kNoCondense) != 0)
        return false;
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenu* sub = itemAt(items, i)->getSubMenu();
        if (!sub || (sub->getItemFlags() & kNoCondense) != 0)
            continue;
        // The sub-menu is condensed before it is counted. One that holds nothing but separators
        // then counts 0 and is hidden.
        sub->condense();
        if (sub->countVisibleItems() == 0)
            sub->setHidden(true);
    }
    // Here last is the last visible item so far. In A, sep, sep, B, sep the first separator stays,
    // the second is hidden because a separator precedes it, and the third is hidden after the loop
    // because nothing follows it.
    UMenuItem* last = nullptr;
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        if (item->isSeparator()) {
            // A separator hidden by an earlier pass comes back once a visible item stands before
            // it again.
            if (item->isHidden() && last && !last->isSeparator())
                item->setHidden(false);
            else if (!item->isHidden() && (!last || last->isSeparator()))
                item->setHidden(true);
        }
        if (!item->isHidden())
            last = item;
    }
    if (last && last->isSeparator())
        last->setHidden(true);
    return true;
}

// Gives each item the first letter of its title that no earlier item took: Cut, Copy and Clear get
// C, o and l. The work starts afresh on each call, so a new item can change the letters of those
// after it.
void UMenu::assignMnemonics(const CmArray& list)
{
    std::bitset<256> taken;
    const int32 language = ULanguageInfo::getLanguage();
    const bool doubleByte = isDoubleByteLanguage(language);
    for (int32 i = 0; i < list.getCount(); ++i) {
        UMenuItem* item = itemAt(list, i);
        const char* text = item->getTitle();
        if (doubleByte) {
            // Translated titles in these languages may have no plain letters, so the untranslated
            // text supplies them, in upper case.
            const char* original = UTranslator::instance()->findOriginal(text);
            if (original)
                text = original;
        }
        int16 found = 0;
        for (const char* at = text; at && *at;) {
            // Unsigned, because isalpha and toupper are undefined for negative values, which a
            // plain char may give from 0x80 on.
            const auto byte = static_cast<uint8>(*at);
            // The trail byte of a double-byte character may look like a
            // letter: the pair is skipped as a whole.
            if (doubleByte && isDoubleByteLeadByte(language, byte) && at[1] != 0) {
                // Taken only when a second byte exists, so the step cannot jump over the end of
                // the text.
                at += 2;
                continue;
            }
            ++at;
            if (!std::isalpha(byte))
                continue;
            const uint8 key = doubleByte ? static_cast<uint8>(std::toupper(byte)) : byte;
            if (taken.test(key))
                continue;
            taken.set(key);
            found = static_cast<int16>(key);
            break;
        }
        item->setMnemonic(found);
    }
}

// ---- UMenu: the platform --------------------------------------------------------

int32 UMenu::boundPositionOf(const UMenuItem* item) const
{
    // Platform menus hold only the bound items, so their positions differ from the array's. With A
    // bound, B unbound and then C, C has index 2 but position 1. For an unbound item this is the
    // place where it would go in; -1 means it is not in this menu.
    int32 position = 0;
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* other = itemAt(items, i);
        if (other == item)
            return position;
        if (other->isBound())
            ++position;
    }
    return -1;
}

// Puts one item into the platform menu or takes it out. The bound flag follows the platform's
// answer, because passChange and boundPositionOf rely on it matching what is really there.
bool UMenu::bindItem(UMenuItem* item, bool bind)
{
    if (!platformMenu || !item)
        return false;
    if (bind) {
        // One more item can shift the letters of the others, so all of them are assigned again.
        assignMnemonics(items);
        // A sub-menu needs its own platform menu before it can be inserted into this one.
        item->createPlatformMenu();
        const bool inserted = platformMenu->insertItem(item, boundPositionOf(item), nullptr);
        if (inserted)
            item->setBound(true);
        return inserted;
    }
    if (!item->isBound())
        return false;
    const bool removed = platformMenu->removeItem(item, boundPositionOf(item));
    if (removed)
        item->setBound(false);
    // The item's own platform menu goes only after it has been taken out of this one.
    item->releasePlatformMenu();
    return removed;
}

void UMenu::createPlatformMenu()
{
    // An existing platform menu is kept, so calling this twice does no harm.
    if (platformMenu)
        return;
    assignMnemonics(items);
    platformMenu = UPlatformMenu::create(this);
    if (!platformMenu)
        return;
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        // Hidden items stay out and unbound; setHidden binds them when they are shown.
        if (item->isHidden())
            continue;
        item->createPlatformMenu();
        // Binding in order makes each position the number of items already inserted.
        if (platformMenu->insertItem(item, boundPositionOf(item), nullptr))
            item->setBound(true);
    }
}

void UMenu::releasePlatformMenu()
{
    if (!platformMenu)
        return;
    // Sub-menus release theirs first, by recursion. Every item is unbound, so later changes no
    // longer look for a platform menu.
    for (int32 i = 0; i < items.getCount(); ++i) {
        UMenuItem* item = itemAt(items, i);
        item->releasePlatformMenu();
        item->setBound(false);
    }
    delete platformMenu;
    platformMenu = nullptr;
}

// Shows the menu and waits for a choice. The answer is the chosen item's deep index, or -1 for an
// empty menu or no choice; tagOut and itemOut are written only on a choice.
int32 UMenu::popup(const UPoint& point, int32 checkIndex, int32* tagOut, int32 preselectTag, UMenuItem** itemOut)
{
    if (items.getCount() == 0)
        return -1;
    if (UMenuItem* checked = getItem(checkIndex))
        checked->setChecked(true);
    // A handler run by select may let go of the menu, so this call holds its own reference until
    // the end.
    addRef();
    // A menu without a platform menu gets one just for this call; one that already has it, for
    // instance as part of a bar, keeps it.
    const bool ownPlatformMenu = !platformMenu;
    if (ownPlatformMenu)
        createPlatformMenu();
    UController::setPopupMenuActive(true);
    if (preselectTag != kNoPreselect)
        if (UMenuItem* preselected = findItemByTag(preselectTag)) {
            UMenuItem* marked = preselected;
            // Climbs from the item to the outermost menu and marks at each level the entry that
            // leads to it, so the sub-menus on the way are preselected too.
            for (UMenu* menu = marked->getOwnerMenu(); menu; marked = menu, menu = menu->getOwnerMenu())
                if (UPlatformMenu* platform = menu->getPlatformMenu())
                    platform->preselectItem(marked, menu->boundPositionOf(marked));
        }
    UMenuItem* chosen = platformMenu ? platformMenu->popup(this, point) : nullptr;
    int32 answer = -1;
    if (chosen) {
        // The modifier keys may have changed while the menu was open, so they are read again
        // before any handler runs.
        UController::updateKeyModifiers();
        if (tagOut)
            *tagOut = chosen->getTag();
        // A caller that asks for the item handles the choice itself; select runs only when itemOut
        // is null.
        if (itemOut)
            *itemOut = chosen;
        else
            chosen->select();
        answer = getDeepIndexOf(chosen);
    }
    if (ownPlatformMenu)
        releasePlatformMenu();
    UController::setPopupMenuActive(false);
    release();
    return answer;
}

// ---- UMenu: the component faces ---------------------------------------------------

int32 UMenu::MenuFace::insertItem(IMenuItem* face, int32 index)
{
    // A null face is how a component asks for a separator.
    if (!face) {
        menu.insertItem(index < 0 ? -1 : index, UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
        return 0;
    }
    UMenuItem* item = UMenuItem::fromFace(face);
    if (!item)
        return 2;
    // No reference is added here: addItem takes over the one the component holds. A face that
    // fromFace does not know was refused with 2 above.
    menu.addItem(item, index < 0 ? -1 : index);
    return 0;
}

IMenuItem* UMenu::MenuFace::insertCommand(const char* category, const char* name, int32 index)
{
    UMenuItem* item = menu.insertCommand(category, name, nullptr, index, 0, nullptr);
    // The face is lent: the menu owns the item, and no reference is added for the component.
    return item ? item->asIMenuItem() : nullptr;
}

int32 UMenu::MenuFace::removeItem(IMenuItem* face)
{
    UMenuItem* item = UMenuItem::fromFace(face);
    if (!item)
        return 2;
    // Gives 0 for a known item even when it is in another menu, because removeItem then does
    // nothing.
    menu.removeItem(item);
    return 0;
}

int32 UMenu::MenuFace::removeAllItems()
{
    menu.removeAllItems();
    return 0;
}

IMenuItem* UMenu::MenuFace::findItemByTag(int32 tag)
{
    UMenuItem* item = menu.findItemByTag(tag);
    return item ? item->asIMenuItem() : nullptr;
}

IMenuItem* UMenu::MenuFace::getItem(int32 index)
{
    UMenuItem* item = menu.getItem(index);
    return item ? item->asIMenuItem() : nullptr;
}

IMenuItem* UMenu::MenuFace::getItemAtDeepIndex(int32 index)
{
    UMenuItem* item = menu.getItemAtDeepIndex(index);
    return item ? item->asIMenuItem() : nullptr;
}

int32 UMenu::MenuFace::getDeepIndexOf(IMenuItem* face)
{
    UMenuItem* item = UMenuItem::fromFace(face);
    return item ? menu.getDeepIndexOf(item) : -1;
}

int32 UMenu::PopupFace::popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 preselectTag)
{
    // The interface reports only success, 0 for a choice and 1 for none. The component learns
    // which item it was from the tag, and the item's select has already run.
    return menu.popup(UPoint(x, y), checkIndex, tag, preselectTag) >= 0 ? 0 : 1;
}

// Needed for copying menus: the UMenu copy constructor leaves out items whose clone is null.
CmObject* UEntryMenuItem::clone() const
{
    return new UEntryMenuItem(*this);
}
