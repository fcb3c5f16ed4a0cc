#include "skin/theme/UColorTheme.h"

#include <algorithm>

#include "gui/graphics/UColor.h"

namespace {

int channelOf(float share)
{
    const float limited = std::clamp(share, 0.0f, 1.0f);
    return int(limited * 255.0f) * 256;
}

}  // namespace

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

void UColorThemeItem::getColor(UColor& color) const
{
    color.set(channelOf(red), channelOf(green), channelOf(blue));
    color.setPaletteIndex(-1);
}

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

UColorThemeItem* UColorTheme::findItem(const char* itemName, bool create)
{
    const char* wanted = itemName ? itemName : "";
    for (int32 i = 0; i < items.getCount(); ++i)
    {
        auto* item = static_cast<UColorThemeItem*>(items.at(i));
        FString candidate;
        candidate = item->getName();
        if (candidate.compare(wanted, 0) == 0)
            return item;
    }
    if (!create)
        return nullptr;
    auto* item = new UColorThemeItem(wanted);
    items.add(item);
    return item;
}
