#pragma once
#include "core/FString.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "skin/theme/IColorThemeDependent.h"

class UDIBitmap;

// A bitmap of the skin that belongs to a colour-theme group: it draws a
// tinted copy of its source, made in a 32-bit bitmap of the source's size
// that it owns and delegates to. Each pixel keeps the source's alpha; its
// colour bytes are the source's brightness ((red + green + blue) / 765)
// times the share of the group's theme item, never past the alpha (the
// pixels are premultiplied). It follows theme changes from
// construction to destruction and tints again when its group's item (or the
// whole theme) changed. Reference counted; main thread.
class UColorThemeBitmap : public UDelegatedBitmap, public IColorThemeDependent
{
    CM_CLASS(UColorThemeBitmap, UDelegatedBitmap)

public:
    // Holds a reference to the source; tinted from the current theme's item
    // of the group (made, black, when missing).
    UColorThemeBitmap(UDIBitmap* source, const char* group);
    // A copy tints a target of its own from the same source and group.
    UColorThemeBitmap(const UColorThemeBitmap& other);
    UColorThemeBitmap& operator=(const UColorThemeBitmap&) = delete;
    ~UColorThemeBitmap() override;

    const char* getGroup() const { return group.text(); }
    UDIBitmap* getThemeSource() const { return themeSource; }

    // Writes the tinted source into the target with the item's shares.
    void colorize(const UColorThemeItem& item);
    void themeChanged(UColorTheme* theme, UColorThemeItem* item) override;

private:
    UDIBitmap* themeSource;
    FString group;
};
