#include "frame/UMenu.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"

// --- UMenuItem --------------------------------------------------------------

UMenuItem::UMenuItem(const char* text, uint32 itemFlags) : flags(itemFlags | kEnabled)
{
    setTitle(text);
}

UMenuItem::UMenuItem(const UMenuItem& other)
    : CmObject(other), flags(other.flags), title(other.title), name(other.name), shortcut(other.shortcut)
{
}

CmObject* UMenuItem::clone() const
{
    // Abstract in use: only its subclasses are made.
    return nullptr;
}

void UMenuItem::setEnabled(bool state)
{
    flags = state ? (flags | kEnabled) : (flags & ~kEnabled);
}

void UMenuItem::setTitle(const char* text)
{
    if (!text)
        return;
    if (title.compare(text, 0) == 0)
        return;
    title = text;
    // Longer titles would not fit a menu: cut, and show that they were.
    if (title.length() > 100) {
        title.remove(96);
        title.append("...");
    }
}

int32 UMenuItem::getIndex() const
{
    return parent && parent->isKindOf("UMenu") ? static_cast<const UMenu*>(parent)->indexOf(this) : -1;
}

// --- UCommandMenuItem -------------------------------------------------------

UCommandMenuItem::UCommandMenuItem(const char* text, int32 itemTag, CmObject* object, CmObject* itemIcon,
                                   uint32 itemFlags)
    : UMenuItem(text, itemFlags), icon(itemIcon), target(object), tag(itemTag)
{
    if (icon)
        icon->addRef();
    flags &= ~kTargetOwned;
}

UCommandMenuItem::UCommandMenuItem(const UCommandMenuItem& other)
    : UMenuItem(other), icon(other.icon), target(other.target), tag(other.tag)
{
    if (icon)
        icon->addRef();
    // A copy never owns the target it shares.
    flags &= ~kTargetOwned;
}

UCommandMenuItem::~UCommandMenuItem()
{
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
    return FString(getTitle()).compare(kSeparator, 0) == 0;
}

void UCommandMenuItem::setChecked(bool state)
{
    flags = state ? (flags | kChecked) : (flags & ~kChecked);
}

int32 UCommandMenuItem::setTarget(CmObject* object, bool owned)
{
    if ((flags & kTargetOwned) != 0 && target && target != object)
        target->release();
    target = object;
    flags = owned ? (flags | kTargetOwned) : (flags & ~kTargetOwned);
    return 1;
}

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

// --- UMenu ------------------------------------------------------------------

UMenu::UMenu(const char* text, uint32 menuFlags) : UMenuItem(text, menuFlags), items(10, 5)
{
    items.setOwnership(1);
}

UMenu::UMenu(const UMenu& other) : UMenuItem(other), items(other.items)
{
    for (int32 i = 0; i < items.getCount(); ++i)
        static_cast<UMenuItem*>(items.at(i))->setParent(this);
}

UMenu::~UMenu()
{
    removeAllItems();
}

CmObject* UMenu::clone() const
{
    return new UMenu(*this);
}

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
    GCommand* command = GCommandManager::instance()->registerCommand(category, name, text);
    if (!command)
        return nullptr;
    if (!text)
        text = command->getTitle();
    // TODO: commands usable in macros start hidden while disabled; key
    // commands give the item its shortcut.
    return addItem(new UCommandMenuItem(text, tag, command, icon, kVisibilityFixed), index);
}

UMenuItem* UMenu::addItem(UMenuItem* item, int32 index)
{
    if (!item)
        return nullptr;
    const int32 count = items.getCount();
    const bool added = index < 0 || index >= count ? items.add(item) : items.insertAt(index, item);
    if (!added) {
        item->release();
        return nullptr;
    }
    item->setParent(this);
    return item;
}

bool UMenu::removeItem(UMenuItem* item)
{
    if (item && items.indexOf(item) >= 0) {
        item->setParent(nullptr);
        items.remove(item);  // releases the menu's reference
    }
    return true;
}

void UMenu::removeAllItems()
{
    while (items.getCount() > 0)
        removeItem(static_cast<UMenuItem*>(items.at(0)));
}

UMenuItem* UMenu::getItem(int32 index) const
{
    return static_cast<UMenuItem*>(items.at(index));
}

int32 UMenu::getItemCount() const
{
    return items.getCount();
}

int32 UMenu::indexOf(const UMenuItem* item) const
{
    return items.indexOf(item);
}

UMenuItem* UMenu::findItemByTag(int32 tag) const
{
    for (int32 i = 0; i < items.getCount(); ++i) {
        auto* item = static_cast<UMenuItem*>(items.at(i));
        if (item->getTag() == tag)
            return item;
    }
    return nullptr;
}
