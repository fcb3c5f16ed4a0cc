#pragma once
#include "core/FString.h"
#include "gui/bitmaps/UDelegatedBitmap.h"

// A bitmap of the skin that belongs to a colour-theme group: it draws its
// source, a UDIBitmap, in the colours of that group. Reference counted;
// main thread.
// TODO: the skins layer recolours the source with the colours of the
// group's theme when a theme is applied; until then the source is drawn as
// it is.
class UColorThemeBitmap : public UDelegatedBitmap
{
    CM_CLASS(UColorThemeBitmap, UDelegatedBitmap)

public:
    UColorThemeBitmap(UBitmap* source, const char* group);
    UColorThemeBitmap(const UColorThemeBitmap& other) = default;

    const char* getGroup() const { return group.text(); }

private:
    FString group;
};
