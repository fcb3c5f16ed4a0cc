// Feeds arbitrary bytes, as an attribute tree in the XML attribute form or
// the binary one (the first byte chooses), to the cross-hair preference as
// a preset gives it back. Whatever the tree holds, the settings must stay
// ones the cross-hair can draw (a mask width of 1 to 3, colours of 24
// bits), an unusable entry must leave its setting at the default, and the
// preference's own record must read back to the same settings.
#include <cstddef>
#include <cstdint>

#include "AttributeTreeInput.h"
#include "archive/FAttributes.h"
#include "editing/UCrossHairCursor.h"
#include "editing/UCrossHairPreference.h"
#include "gui/values/UValue.h"

namespace {

struct Snapshot
{
    bool enabled;
    int32 maskWidth;
    uint32 maskColor;
    uint32 lineColor;
    int32 lineStyle;

    static Snapshot take()
    {
        return {UCrossHairCursor::isEnabled(), UCrossHairCursor::getMaskWidth(), UCrossHairCursor::getMaskColor(),
                UCrossHairCursor::getLineColor(), UCrossHairCursor::getLineStyle()};
    }
    bool operator==(const Snapshot&) const = default;
};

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

    UCrossHairCursor::resetSettings();
    const Snapshot defaults = Snapshot::take();
    UCrossHairPreference preference;
    // A page that was opened: the values follow what is restored.
    preference.findValue("maskWidth");
    preference.findValue("lineColor");
    if (!preference.restoreAttributes(*tree))
        __builtin_trap();
    const Snapshot restored = Snapshot::take();
    if (restored.maskWidth < 1 || restored.maskWidth > 3 || restored.maskColor > 0xFFFFFF ||
        restored.lineColor > 0xFFFFFF)
        __builtin_trap();
    int64 width = 0;
    if ((!tree->getInt("MaskWidth", width) || width < 1 || width > 3) && restored.maskWidth != defaults.maskWidth)
        __builtin_trap();
    if (preference.findValue("maskWidth")->getValue() != restored.maskWidth ||
        static_cast<uint32>(preference.findValue("lineColor")->getValue()) != restored.lineColor)
        __builtin_trap();

    // A cursor with these settings covers at most its band around the lines.
    UCrossHairCursor cursor(nullptr, 0);
    cursor.updateFromPreferences();
    cursor.moveTo(UPoint(10, 10));
    URect horizontal;
    URect vertical;
    cursor.getStrips(horizontal, vertical);
    if (vertical.getWidth() > 9 || horizontal.getHeight() > 9)
        __builtin_trap();

    // The preference's own record reads back to the same settings.
    auto* record = new FAttributes;
    preference.storeAttributes(*record);
    UCrossHairCursor::resetSettings();
    preference.restoreAttributes(*record);
    record->release();
    if (!(Snapshot::take() == restored))
        __builtin_trap();
    UCrossHairCursor::resetSettings();
    tree->release();
    return 0;
}
