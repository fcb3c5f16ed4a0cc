/*
 * Ties an integer to the entries of a UMenu and turns a pick into an edit of that integer.
 * getCurrentItem reads the number as a tag or as a flat position, and text, stepping and range
 * follow the same switch. popupValueMenu shows a menu value's own menu, calling buildMenu before
 * and releaseMenu after; for other values it shows a throwaway menu from buildValueMenu.
 */
#include "gui/controls/UMenuValue.h"

#include <climits>

#include "core/FHostClasses.h"
#include "frame/UMenu.h"
#include "gui/graphics/URect.h"

constinit const FUID IOptionMenu::iid(0x26288B25, 0x9C3943DA, 0x9C4CA12D, 0xB682160E);
constinit const FUID IMenuPopupSelector::iid(0xE6D7CD01, 0xFD384476, 0x9EEBF970, 0x5C05E337);
constinit const FUID UMenuValue::classId(0xEAE9229E, 0x58A740AC, 0xA051C4D7, 0x1B496D5A);

namespace {

// The menu flag that keeps titles free of keyboard access letters.
constexpr uint32 kNoAccessLetters = 0x400;
// The menu flag that lets a long menu break into columns.
constexpr uint32 kMenuBreaksIntoColumns = 4;
constexpr const char* kNoEntryText = " - ";

FUnknown* newMenuValueForComponent()
{
    return (new UMenuValue(nullptr, false))->getFace();
}

[[maybe_unused]] const bool menuValueClassOffered =
    (addStartupFunction([] { FHostClasses::addClass(UMenuValue::classId, newMenuValueForComponent); }), true);

// The lowest and highest tag of the menu's leaves, separators included.
void collectTagRange(const UMenu& menu, int32& low, int32& high, bool& any)
{
    for (int32 i = 0; i < menu.getItemCount(); ++i)
    {
        UMenuItem* item = menu.getItem(i);
        if (!item)
            continue;
        // The tag of an entry that opens a submenu is left out; only the leaves below it count.
        if (UMenu* sub = item->getSubMenu())
        {
            collectTagRange(*sub, low, high, any);
            continue;
        }
        any = true;
        low = item->getTag() < low ? item->getTag() : low;
        high = item->getTag() > high ? item->getTag() : high;
    }
}

}  // namespace

CmObject* UMenuValue::clone() const
{
    return new UMenuValue(*this);
}

UMenuValue::UMenuValue(UMenu* entries, bool useTags) : UIntValue(0, 1)
{
    if (entries)
    {
        entries->addRef();
        menu = entries;
    }
    else
        menu = new UMenu;
    // The flag is set on the menu object itself, so a menu passed in by the caller changes for its
    // other users too.
    menu->setItemFlags(menu->getItemFlags() | kNoAccessLetters);
    modeFlags = useTags ? 1 : 0;
    // Needs modeFlags, which is why it comes last. Called from a constructor, it runs this class's
    // version, not a subclass's.
    updateRange();
}

UMenuValue::UMenuValue(const UMenuValue& other) : UIntValue(other), menu(other.menu), modeFlags(other.modeFlags)
{
    menu->addRef();
}

UMenuValue::~UMenuValue()
{
    menu->release();
}

int32 UMenuValue::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IOptionMenu::iid.equals(iid))
    {
        // The reference is counted on the value, and the face forwards addRef and release there,
        // so a component holding only the face keeps the value alive.
        addRef();
        *obj = static_cast<IOptionMenu*>(&optionFace);
        return 0;
    }
    return UIntValue::queryInterface(iid, obj);
}

int32 UMenuValue::limit(int32 value) const
{
    return isUseTags() ? value : UIntValue::limit(value);
}

UMenuItem* UMenuValue::getCurrentItem() const
{
    return isUseTags() ? menu->findItemByTag(getValue()) : menu->getItemAtDeepIndex(getValue());
}

void UMenuValue::getText(FString& text) const
{
    UMenuItem* item = getCurrentItem();
    if (item && !item->isSeparator())
        text = item->getTitle();
    else
        text = kNoEntryText;
}

void UMenuValue::step(int32 direction)
{
    int32 position = getValue();
    if (isUseTags())
    {
        UMenuItem* current = menu->findItemByTag(getValue());
        if (!current)
            return;
        // A tag says nothing about order, so tag mode steps by the entry's flat position and turns
        // the result back into a tag.
        position = menu->getDeepIndexOf(current);
    }
    const int32 count = menu->countItemsDeep();
    // With a separator at position 3, a step of 1 from 2 lands on 4. When only separators remain
    // in that direction, the loop ends without an edit.
    for (position += direction; position >= 0 && position < count; position += direction)
    {
        UMenuItem* item = menu->getItemAtDeepIndex(position);
        if (!item || item->isSeparator())
            continue;
        edit(isUseTags() ? item->getTag() : position);
        return;
    }
}

void UMenuValue::decrement()
{
    step(-1);
}

void UMenuValue::increment()
{
    step(1);
}

void UMenuValue::buildMenu() {}

void UMenuValue::releaseMenu() {}

void UMenuValue::setUseTags(bool state)
{
    // Only the meaning of the number changes: a stored 2 that was position 2 is now read as tag 2,
    // and the range stays as it was until updateRange runs.
    modeFlags = state ? uint8(modeFlags | 1) : uint8(modeFlags & ~1);
}

bool UMenuValue::isUseTags() const
{
    return (modeFlags & 1) != 0;
}

IMenu* UMenuValue::getMenu()
{
    return menu ? menu->asIMenu() : nullptr;
}

void UMenuValue::updateRange()
{
    if (isUseTags())
    {
        int32 low = INT_MAX;
        int32 high = INT_MIN;
        bool any = false;
        collectTagRange(*menu, low, high, any);
        // Without a leaf the limits are still INT_MAX and INT_MIN, the wrong way round, so an
        // empty menu gets 0 to 0.
        if (!any)
            low = high = 0;
        setMin(low);
        setMax(high);
        return;
    }
    setMin(0);
    setMax(menu->countItemsDeep() - 1);
}

void UMenuValue::updateMenu()
{
    buildMenu();
}

int32 popupValueMenu(const UPoint& where, UValue* value, bool menuBreak, bool noMark)
{
    if (!value)
        return -1;
    UMenu* menu = nullptr;
    UMenuItem* marked = nullptr;
    int32 currentTag = UMenu::kNoPreselect;
    UMenuValue* menuValue = value->isKindOf("UMenuValue") ? static_cast<UMenuValue*>(value) : nullptr;
    // The value may lose its other holders while its owner hears the pick.
    value->addRef();
    if (menuValue)
    {
        menuValue->buildMenu();
        menu = menuValue->getUMenu();
        menu->addRef();
        if (!noMark)
        {
            marked = menuValue->getCurrentItem();
            if (marked)
                marked->setChecked(true);
            if (menuValue->isUseTags())
                currentTag = value->getValue();
        }
    }
    else
        menu = buildValueMenu(value, nullptr, menuBreak, noMark);

    int32 tag = 0;
    UMenuItem* chosen = nullptr;
    int32 position = menu->popup(where, -1, &tag, currentTag, &chosen);
    // The mark must go before releaseMenu, where a subclass may empty the menu and take the marked
    // entry with it.
    if (marked)
        marked->setChecked(false);
    if (menuValue)
        menuValue->releaseMenu();
    if (position >= 0)
    {
        value->beginEdit();
        if (menuValue && menuValue->isUseTags())
            value->edit(tag);
        else
        {
            // Positions count from 0: with a minimum of 10, the fourth entry has position 3 and
            // sets 13.
            value->edit(value->getMin() + position);
            position = value->getMin() + position;
        }
        value->endEdit();
    }
    // Gives back either the reference added above or the one buildValueMenu returned, so both
    // kinds of menu end here.
    menu->release();
    value->release();
    return position;
}

UMenu* buildValueMenu(UValue* value, CmObject* target, bool menuBreak, bool noMark)
{
    auto* menu = new UMenu(nullptr, kNoAccessLetters | (menuBreak ? kMenuBreaksIntoColumns : 0));
    if (!value)
        return menu;
    const int32 current = value->getValue();
    // In 64 bits neither the width of a full int32 range nor the step past INT_MAX overflows. A
    // range of 0 to 9999 is cut to 0 to 4095, which is 4096 entries.
    const int64 low = value->getMin();
    int64 high = value->getMax();
    if (high - low >= kMaxValueMenuEntries)
        high = low + kMaxValueMenuEntries - 1;
    FString title;
    for (int64 v = low; v <= high; ++v)
    {
        // Each entry's text as the value would show it, from a scratch copy:
        // the live value does not move, so nobody hears of the passes.
        value->formatValue(int32(v), title);
        UMenuItem* item = menu->appendItem(title.text(), int32(v), target, nullptr, 0);
        if (item && !noMark && v == current)
            item->setChecked(true);
    }
    return menu;
}
