#pragma once
#include "core/CmObject.h"
#include "core/FTypes.h"

namespace FTypes {
class String;
}

// A colour as the drawing layer hands it to the device: red, green, blue
// and alpha, each 0.0 to 1.0 (channel / 65536). A plain value; nothing to
// release.
struct UDeviceColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    bool operator==(const UDeviceColor&) const = default;
};

// The platform's RGB record: three 16-bit channels.
struct URGBColor
{
    uint16 red = 0;
    uint16 green = 0;
    uint16 blue = 0;
};

// The colour value of the user interface: a direct RGB colour (palette index
// -1) with 16-bit channels that hold an 8-bit value in the high byte, or a
// reference to an entry of the platform colour table (index 0 or more, only
// ever copied in from outside). Alpha lives in brushes, pens and shadows.
// Also owns the 33 named colours (display names translatable, keywords for
// the text form "#RRGGBB" or "red", "gray50", ...), HSV and HLS arithmetic,
// the binary form (red, blue, green as uint16) and the attributes "Red",
// "Green", "Blue". Created by the name "UColor" as Black; assignment copies
// index and channels and keeps the reference count. Main thread; the named
// table is built once, thread-safely, on first use.
class UColor : public CmObject
{
    CM_REGISTERED_CLASS(UColor, CmObject)

public:
    static constexpr int32 kNamedColorCount = 33;

    // Named colour indexes used by other classes.
    static constexpr int32 kBlack = 0;
    static constexpr int32 kWhite = 1;
    static constexpr int32 kRed = 12;

    UColor();
    // A named colour; an index outside 0..32 gives Black.
    explicit UColor(int index);
    // From packed 0x00RRGGBB; bits above the low 24 are ignored.
    explicit UColor(uint32 packed);
    UColor(int red, int green, int blue);
    // Each channel a + (b - a) * t in single precision, truncated.
    UColor(const UColor& a, const UColor& b, float t);
    // A skin colour of that name, else the text form, else the named colour
    // defaultIndex (Black when that is outside 0..32).
    UColor(const char* text, int defaultIndex);
    UColor(const UColor& other);
    ~UColor() override;

    UColor& operator=(const UColor& other);

    void set(int red, int green, int blue);
    void setRGB(uint32 packed);
    uint32 getRGB() const;
    void setRGBColor(const URGBColor& rgb);
    // A palette colour reads as the named colour of its index.
    void getRGBColor(URGBColor& rgb) const;

    bool operator==(const UColor& other) const;
    bool operator!=(const UColor& other) const { return !(*this == other); }

    void invert();
    void getHSV(int32& hue, int32& saturation, int32& value) const;
    void setHSV(int32 hue, int32 saturation, int32 value);
    void setHue(int32 hue);
    void getHLS(int32& hue, int32& lightness, int32& saturation) const;
    void setHLS(int32 hue, int32 lightness, int32 saturation);
    UColor& adjustLightness(float factor);

    // The colour with the given alpha as the drawing layer takes it.
    UDeviceColor createCGColor(float alpha) const;

    static bool fromText(const char* text, UColor& color);
    void toText(FTypes::String& text) const;
    // The translated display name; "Unknown Color" outside 0..32.
    static const char* getColorName(int32 index);
    // The keyword of the text form; null outside 0..32.
    static const char* getColorKeyword(int32 index);

    int16 getPaletteIndex() const { return paletteIndex; }
    // Makes this a reference to the platform colour table (index >= 0), or
    // a direct colour again (-1); the channels stay.
    void setPaletteIndex(int16 index) { paletteIndex = index; }
    uint16 getRed() const { return red; }
    uint16 getGreen() const { return green; }
    uint16 getBlue() const { return blue; }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    int16 paletteIndex = -1;
    uint16 red = 0;
    uint16 green = 0;
    uint16 blue = 0;
};
