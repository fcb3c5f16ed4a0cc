#pragma once
#include "core/FString.h"
#include "gui/bitmaps/UDIBitmap.h"

// A bitmap of the current skin, by the name its skin description gives it.
// It carries no pixels until the skin's image of that name is loaded into it;
// hasImage tells whether that happened. Reference counted; main thread only.
class USkinBitmap : public UDIBitmap
{
    CM_CLASS(USkinBitmap, UDIBitmap)

public:
    explicit USkinBitmap(const char* name);
    USkinBitmap(const USkinBitmap& other);

    const FString& getName() const { return name; }
    bool hasImage() const { return imageLoaded; }

private:
    FString name;
    bool imageLoaded = false;
};
