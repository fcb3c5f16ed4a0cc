#pragma once
#include "core/CmObject.h"

class UPalette;

// The process-wide colour setting of the drawing layer: the depth of the
// deepest active screen (at least 8 bits), its pixel format, the colour count
// it allows and a 256-entry colour allocation palette. Every colour and
// bitmap context lives in the one device RGB space of the platform, so there
// is no colour-space object to hold. The application controller makes the
// one instance at start-up (the constructor registers it as instance) and
// releases it at the end. A clone has a palette of its own and never becomes
// the instance. Main thread only; instance is an unguarded global.
class UColorSpace : public CmObject
{
    CM_CLASS(UColorSpace, CmObject)

public:
    // The pixel type of direct-colour screens (indexed ones are 0).
    static constexpr int16 kDirectPixels = 16;

    UColorSpace();
    UColorSpace(const UColorSpace& other);
    ~UColorSpace() override;

    int32 getColorCount() const { return colorCount; }
    int32 getDepth() const { return depth; }
    UPalette* getPalette() const { return palette; }
    void getPixelFormat(int16& pixelSize, int16& pixelType, int16& componentCount, int16& componentSize) const;
    int32 useColor(uint32 color);
    int32 releaseColor(uint32 color);
    // Nothing to free on this platform.
    void freeBitmapColors(void* colorData);
    // Nothing to refresh on this platform.
    static void refresh();

    static UColorSpace* instance;

private:
    void scanScreens();

    UPalette* palette = nullptr;
    int32 colorCount = 256;
    int32 depth = 8;
    int16 pixelSize = 8;
    int16 pixelType = 0;
    int16 componentCount = 1;
    int16 componentSize = 8;
};
