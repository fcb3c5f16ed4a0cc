/*
 * Holds colour shares as floats and converts them to channel values and to attribute records. A
 * theme's record nests one record per item. The same form serves the settings (loadState,
 * storeState) and the presets that the theme manager stores and restores. Restoring goes through
 * findItem, so existing items are updated in place and pointers to them stay good; only removeItem
 * and the theme's end destroy items.
 */
#include "skin/theme/UColorTheme.h"

#include <algorithm>
#include <cmath>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "gui/graphics/UColor.h"

namespace {

constexpr const char* kItemsKey = "Items";
constexpr const char* kIdKey = "id";

}  // namespace

// ---- items ------------------------------------------------------------------------------------

UColorThemeItem::UColorThemeItem(const char* itemName, float r, float g, float b) : red(r), green(g), blue(b)
{
    name = itemName ? itemName : "";
}

UColorThemeItem::UColorThemeItem(const UColorThemeItem& other)
    : CmObject(), red(other.red), green(other.green), blue(other.blue)
{
    name = other.name;
}

UColorThemeItem::~UColorThemeItem() = default;

CmObject* UColorThemeItem::clone() const
{
    return new UColorThemeItem(*this);
}

void UColorThemeItem::set(float newRed, float newGreen, float newBlue)
{
    red = newRed;
    green = newGreen;
    blue = newBlue;
}

int UColorThemeItem::shareToByte(float share)
{
    // A share read from outside may be no number at all; converting that to
    // an integer would be undefined.
    if (std::isnan(share))
        return 0;
    // Clamped before the conversion, so the result fits a byte: 0.5 gives 127.5 and is cut to 127,
    // 1.7 counts as 1 and gives 255.
    return int(std::clamp(share, 0.0f, 1.0f) * 255.0f);
}

void UColorThemeItem::toColor(UColor& color) const
{
    // Shifted into the high byte, the low byte stays zero: a share of 0.5 gives 127 << 8 = 32512,
    // and a full share 65280, not 65535.
    color.set(shareToByte(red) << 8, shareToByte(green) << 8, shareToByte(blue) << 8);
    color.setPaletteIndex(-1);
}

bool UColorThemeItem::storeAttributes(FAttributes& attributes)
{
    attributes.setFloat("red", red);
    attributes.setFloat("green", green);
    attributes.setFloat("blue", blue);
    return true;
}

bool UColorThemeItem::restoreAttributes(FAttributes& attributes)
{
    attributes.getFloat("red", red);
    attributes.getFloat("green", green);
    attributes.getFloat("blue", blue);
    return true;
}

// ---- themes -----------------------------------------------------------------------------------

UColorTheme::UColorTheme(const char* themeName)
{
    name = themeName ? themeName : "";
    items.setOwnership(CmContainer::kOwned);
}

UColorTheme::UColorTheme(const UColorTheme& other) : CmObject(), items(other.items)
{
    name = other.name;
}

UColorTheme::~UColorTheme() = default;

CmObject* UColorTheme::clone() const
{
    return new UColorTheme(*this);
}

UColorThemeItem* UColorTheme::getItem(int32 index) const
{
    return index >= 0 && index < items.getCount() ? static_cast<UColorThemeItem*>(items.at(index)) : nullptr;
}

// A null name counts as the empty name both in the search and in the new item, so asking twice
// with null finds the same item.
UColorThemeItem* UColorTheme::findItem(const char* itemName, bool create)
{
    if (UColorThemeItem* found = findThemeEntry<UColorThemeItem>(items, itemName))
        return found;
    if (!create)
        return nullptr;
    auto* item = new UColorThemeItem(itemName);
    items.add(item);
    return item;
}

bool UColorTheme::removeItem(UColorThemeItem* item)
{
    // An item of another theme is refused here and stays untouched.
    if (!item || !items.contains(item))
        return false;
    // The list owns its elements, so the caller's pointer must not be used after this.
    items.remove(item);
    return true;
}

bool UColorTheme::storeAttributes(FAttributes& attributes)
{
    for (int32 i = 0; i < items.getCount(); ++i)
    {
        auto* item = static_cast<UColorThemeItem*>(items.at(i));
        auto* entry = new FAttributes;
        entry->setString(kIdKey, item->getName());
        item->storeAttributes(*entry);
        attributes.appendSubAttributes(kItemsKey, entry);
    }
    return true;
}

bool UColorTheme::restoreAttributes(FAttributes& attributes)
{
    // Counted first: the list hands out null both at its end and for an
    // element that is no sub-set.
    const int32 count = attributes.countList(kItemsKey);
    // The position in the list is kept by the record itself. It is reset before the walk, and
    // again after it so that the next reader starts at the first entry.
    attributes.resetList(kItemsKey);
    for (int32 i = 0; i < count; ++i)
    {
        FAttributes* entry = attributes.nextSubAttributes(kItemsKey);
        if (!entry)
            continue;
        FString id;
        // An entry without a name is skipped, as it would otherwise make a nameless item. When two
        // entries share a name, both go to the same item and the later shares win.
        if (entry->getString(kIdKey, id) && !id.isEmpty())
            findItem(id.text(), true)->restoreAttributes(*entry);
        entry->release();
    }
    attributes.resetList(kItemsKey);
    return true;
}

FString UColorTheme::getSettingsGroup() const
{
    FString group;
    // The default theme, itself named "UColorTheme", gets the group "UColorTheme\UColorTheme".
    group = kSettingsPrefix;
    group.append(name.text());
    return group;
}

void UColorTheme::loadState()
{
    const FString group = getSettingsGroup();
    CmObject* state = FDefaultPool::instance()->getObject(group.text(), kStateKey, "FAttributes", 0);
    // Without a stored state the theme keeps the items and shares it has.
    if (state)
        restoreAttributes(*static_cast<FAttributes*>(state));
}

void UColorTheme::storeState()
{
    auto* state = new FAttributes;
    storeAttributes(*state);
    const FString group = getSettingsGroup();
    FDefaultPool::instance()->setObject(group.text(), kStateKey, state, 0);
}

FPresetList* UColorTheme::getPresetList()
{
    FString listName;
    // The name comes first, so each theme name has its own list: "UColorTheme" gives
    // "UColorThemeColorTheme".
    listName = name.text();
    listName.append(kPresetListSuffix);
    return FPresetPool::instance()->getList(listName.text(), FPresetList::kOwnFile);
}
