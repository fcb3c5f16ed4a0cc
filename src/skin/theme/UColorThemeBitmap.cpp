#include "skin/theme/UColorThemeBitmap.h"

#include <algorithm>

#include "gui/bitmaps/UDIBitmap.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"

namespace {

// The target drawn in the source's place: 32 bits, the source's size.
UBitmap* makeTarget(UDIBitmap* source)
{
    const int32 width = source ? source->getWidth() : 1;
    const int32 height = source ? source->getHeight() : 1;
    return new UDIBitmap(FTypes::Point(width, height), 32);
}

// A colour byte of the tint: brightness × share, limited to 0..1, × 255.
// The pixels are premultiplied, so no colour byte may pass the alpha: a
// share above 1 would otherwise brighten a translucent pixel past what it
// can hold. Shares up to 1 never reach that limit.
uint8 tint(float brightness, float share, uint8 alpha)
{
    return uint8(std::min(UColorThemeItem::shareToByte(brightness * share), int(alpha)));
}

UColorThemeItem* groupItem(UColorTheme* theme, const FString& group)
{
    return theme ? theme->findItem(group.text(), true) : nullptr;
}

}  // namespace

UColorThemeBitmap::UColorThemeBitmap(UDIBitmap* from, const char* groupName)
    : UDelegatedBitmap(makeTarget(from)), themeSource(from), group(groupName ? groupName : "")
{
    // The base holds the target with a reference of its own.
    source->release();
    if (themeSource)
        themeSource->addRef();
    if (UColorThemeManager* manager = UColorThemeManager::instance())
    {
        manager->addDependent(this, 0);
        if (UColorThemeItem* item = groupItem(manager->getCurrentTheme(), group))
            colorize(*item);
    }
}

UColorThemeBitmap::UColorThemeBitmap(const UColorThemeBitmap& other)
    : UColorThemeBitmap(other.themeSource, other.group.text())
{
}

UColorThemeBitmap::~UColorThemeBitmap()
{
    if (UColorThemeManager* manager = UColorThemeManager::instance())
        manager->removeDependent(static_cast<IColorThemeDependent*>(this));
    if (themeSource)
        themeSource->release();
}

CmObject* UColorThemeBitmap::clone() const
{
    return new UColorThemeBitmap(*this);
}

void UColorThemeBitmap::colorize(const UColorThemeItem& item)
{
    auto* target = static_cast<UDIBitmap*>(source);
    if (!themeSource)
        return;
    const uint8* from = std::as_const(*themeSource).getBits();
    uint8* to = target->getBits();
    if (!from || !to)
        return;
    // Both were made the same size; a source that changed since is read
    // only as far as both reach.
    const int32 width = std::min(themeSource->getWidth(), target->getWidth());
    const int32 height = std::min(themeSource->getHeight(), target->getHeight());
    const size_t fromRow = themeSource->getRowBytes();
    const size_t toRow = target->getRowBytes();
    for (int32 y = 0; y < height; ++y)
    {
        const uint8* in = from + size_t(y) * fromRow;
        uint8* out = to + size_t(y) * toRow;
        for (int32 x = 0; x < width; ++x, in += 4, out += 4)
        {
            const float brightness = float(in[1] + in[2] + in[3]) / 765.0f;
            out[0] = in[0];
            out[1] = tint(brightness, item.getRed(), in[0]);
            out[2] = tint(brightness, item.getGreen(), in[0]);
            out[3] = tint(brightness, item.getBlue(), in[0]);
        }
    }
    target->pixelsChanged();
}

void UColorThemeBitmap::themeChanged(UColorTheme* theme, UColorThemeItem* item)
{
    if (item)
    {
        FString name;
        name = item->getName();
        if (name.compare(group.text(), 0) == 0)
            colorize(*item);
        return;
    }
    if (UColorThemeItem* whole = groupItem(theme, group))
        colorize(*whole);
}
