// Feeds arbitrary bytes, as an attribute tree in the XML attribute form or
// the binary one (the first byte chooses), to a colour theme as its state
// record, as the settings and presets give it back. Restoring may only add
// named items, each name once; every share, whatever number it holds, must
// give a colour and tint a bitmap; the theme's own record must read back to
// the same items and the same share bits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "AttributeTreeInput.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UColor.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeBitmap.h"
#include "skin/theme/UColorThemeManager.h"

namespace {

// The same share: the same bits, or both no number (a float passes through
// the record as a double, which may quiet a signalling one).
bool sameShare(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// A small grey bitmap every item tints.
UDIBitmap* greyBitmap()
{
    static UDIBitmap* bitmap = [] {
        auto* made = new UDIBitmap(FTypes::Point(3, 2), 32);
        uint8* bits = made->getBits();
        for (size_t i = 0; i < 2 * made->getRowBytes(); ++i)
            bits[i] = uint8(i * 37);
        made->pixelsChanged();
        return made;
    }();
    return bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* tree = new FAttributes;
    if (!readFuzzAttributeTree(data, size, *tree) && tree->countEntries() == 0)
    {
        tree->release();
        return 0;
    }

    UColorTheme theme("Fuzz");
    theme.findItem("Meters", true)->set(0.5f, 0.5f, 0.5f);
    theme.restoreAttributes(*tree);
    std::set<std::string> names;
    for (int32 i = 0; i < theme.countItems(); ++i)
    {
        UColorThemeItem* item = theme.getItem(i);
        if (!item->getName()[0] && i > 0)
            __builtin_trap();
        if (!names.insert(item->getName()).second)
            __builtin_trap();
        UColor color;
        item->toColor(color);
    }
    if (theme.findItem("Meters", false) != theme.getItem(0))
        __builtin_trap();

    // Applied, the theme recolours the scheme; each item tints a bitmap of
    // its group, never past a pixel's alpha.
    UColorThemeManager::instance()->applyTheme(&theme, nullptr);
    for (int32 i = 0; i < theme.countItems() && i < 8; ++i)
    {
        auto* tinted = new UColorThemeBitmap(greyBitmap(), theme.getItem(i)->getName());
        tinted->colorize(*theme.getItem(i));
        const UDIBitmap* target = static_cast<const UDIBitmap*>(tinted->getSource());
        const uint8* bits = target->getBits();
        for (int32 y = 0; bits && y < target->getHeight(); ++y)
            for (int32 x = 0; x < target->getWidth(); ++x)
            {
                const uint8* pixel = bits + size_t(y) * target->getRowBytes() + size_t(x) * 4;
                if (pixel[1] > pixel[0] || pixel[2] > pixel[0] || pixel[3] > pixel[0])
                    __builtin_trap();
            }
        tinted->release();
    }

    // The theme's own record reads back to the same items.
    auto* record = new FAttributes;
    theme.storeAttributes(*record);
    UColorTheme again("Again");
    again.restoreAttributes(*record);
    record->release();
    if (again.countItems() != theme.countItems())
        __builtin_trap();
    for (int32 i = 0; i < again.countItems(); ++i)
    {
        const UColorThemeItem* a = again.getItem(i);
        const UColorThemeItem* b = theme.getItem(i);
        if (std::strcmp(a->getName(), b->getName()) != 0 || !sameShare(a->getRed(), b->getRed()) ||
            !sameShare(a->getGreen(), b->getGreen()) || !sameShare(a->getBlue(), b->getBlue()))
            __builtin_trap();
    }
    tree->release();
    return 0;
}
