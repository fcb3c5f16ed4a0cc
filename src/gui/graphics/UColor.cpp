/*
 * Converts colours between their stored 16-bit channels and packed RGB, HSV, HLS, text, archive
 * and attribute forms. The HSV and HLS arithmetic works on 8-bit values: high() takes them out of
 * the channels, and channelOf() limits the results and puts them back. set, setRGB and readArchive
 * make the colour a direct one by resetting paletteIndex to -1, while the HSV and HLS setters
 * change just the channels. Keywords and display names sit in two tables that share one numbering,
 * which the index constructor, fromText and toText rely on.
 */
#include "gui/graphics/UColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FTypesString.h"
#include "frame/UTranslatableString.h"
#include "io/FStream.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

CM_REGISTER_CLASS(UColor, CmObject, 0);

namespace {

// The channels are 8-bit here and go through channelOf before they are stored or compared, so 0x5A
// becomes 0x5A00.
struct NamedColor
{
    const char* keyword;
    uint8 red;
    uint8 green;
    uint8 blue;
};

// Gray 5 has the value of Gray 10 (so "gray10" writes back as "gray5"), and
// the numbers of Black 50 and Black 70 are their channel values.
constexpr NamedColor kNamedColors[UColor::kNamedColorCount] = {
    {"black", 0x00, 0x00, 0x00},        {"white", 0xFF, 0xFF, 0xFF},       {"gray5", 0xEB, 0xEB, 0xEB},
    {"gray10", 0xEB, 0xEB, 0xEB},       {"gray20", 0xDE, 0xDE, 0xDE},      {"gray30", 0xC8, 0xC8, 0xC8},
    {"gray40", 0xB4, 0xB4, 0xB4},       {"gray50", 0xA0, 0xA0, 0xA0},      {"gray60", 0x8C, 0x8C, 0x8C},
    {"gray70", 0x78, 0x78, 0x78},       {"gray80", 0x6E, 0x6E, 0x6E},      {"gray90", 0x50, 0x50, 0x50},
    {"red", 0xFF, 0x00, 0x00},          {"lightred", 0xFF, 0x7D, 0x7D},    {"darkred", 0x5A, 0x00, 0x00},
    {"green", 0x00, 0xFF, 0x00},        {"lightgreen", 0x8C, 0xFF, 0x8C},  {"darkgreen", 0x00, 0x5A, 0x00},
    {"blue", 0x00, 0x00, 0xFF},         {"lightblue", 0x99, 0xC1, 0xFF},   {"darkblue", 0x00, 0x00, 0x5A},
    {"magenta", 0xFF, 0x00, 0xFF},      {"lightmagenta", 0xFF, 0xA3, 0xFF}, {"darkmagenta", 0x70, 0x00, 0x70},
    {"yellow", 0xFF, 0xFF, 0x00},       {"lightyellow", 0xFF, 0xFF, 0xC8}, {"darkyellow", 0x64, 0x64, 0x00},
    {"orange", 0xFF, 0xA5, 0x00},       {"lightorange", 0xFF, 0xD5, 0x64}, {"darkorange", 0x9F, 0x67, 0x00},
    {"gold", 0xFF, 0xCC, 0x66},         {"black50", 0x32, 0x32, 0x32},     {"black70", 0x46, 0x46, 0x46},
};

// Runs parallel to kNamedColors: entry i names the colour in row i there. A row that is added,
// moved or removed has to change in both tables and in kNamedColorCount, and kBlack, kWhite and
// kRed must still point at rows 0, 1 and 12 or be moved along.
UTranslatableString kColorNames[UColor::kNamedColorCount] = {
    UTranslatableString("Black"),         UTranslatableString("White"),
    UTranslatableString("Gray 5"),        UTranslatableString("Gray 10"),
    UTranslatableString("Gray 20"),       UTranslatableString("Gray 30"),
    UTranslatableString("Gray 40"),       UTranslatableString("Gray 50"),
    UTranslatableString("Gray 60"),       UTranslatableString("Gray 70"),
    UTranslatableString("Gray 80"),       UTranslatableString("Gray 90"),
    UTranslatableString("Red"),           UTranslatableString("Light Red"),
    UTranslatableString("Dark Red"),      UTranslatableString("Green"),
    UTranslatableString("Light Green"),   UTranslatableString("Dark Green"),
    UTranslatableString("Blue"),          UTranslatableString("Light Blue"),
    UTranslatableString("Dark Blue"),     UTranslatableString("Magenta"),
    UTranslatableString("Light Magenta"), UTranslatableString("Dark Magenta"),
    UTranslatableString("Yellow"),        UTranslatableString("Light Yellow"),
    UTranslatableString("Dark Yellow"),   UTranslatableString("Orange"),
    UTranslatableString("Light Orange"),  UTranslatableString("Dark Orange"),
    UTranslatableString("Gold"),          UTranslatableString("Black 50"),
    UTranslatableString("Black 70"),
};

UTranslatableString kUnknownColor("Unknown Color");

bool isNamedIndex(int32 index)
{
    return index >= 0 && index < UColor::kNamedColorCount;
}

// An 8-bit channel value held in the high byte; results of the colour
// arithmetic outside 0..255 (from hues, lightnesses or factors outside
// their range) are limited to it.
uint16 channelOf(int32 value8)
{
    // The limit comes before the shift, so 300 becomes 0xFF00 and -5 becomes 0 instead of wrapping
    // in the cast to 16 bits.
    return static_cast<uint16>(std::clamp(value8, 0, 255) << 8);
}

// Drops the low byte, which a blend or set() can fill: 0x7F80 reads as 0x7F.
int32 high(uint16 channel)
{
    return channel >> 8;
}

}  // namespace

UColor::UColor() : UColor(kBlack) {}

// The named colour is copied into the channels and paletteIndex stays -1, so the result is a
// direct colour and not a palette reference. The argument type selects the constructor: UColor(12)
// is red, but a packed value has to be a uint32, because the plain literal 0xFF0000 is an int,
// lies outside the table and gives Black.
UColor::UColor(int index)
{
    const NamedColor& named = kNamedColors[isNamedIndex(index) ? index : kBlack];
    red = channelOf(named.red);
    green = channelOf(named.green);
    blue = channelOf(named.blue);
}

UColor::UColor(uint32 packed)
{
    setRGB(packed);
}

UColor::UColor(int r, int g, int b)
{
    set(r, g, b);
}

UColor::UColor(const UColor& a, const UColor& b, float t)
{
    // Works on the full 16 bits, so the result may have a low byte: black to white at 0.5 gives
    // 65280 * 0.5 = 32640, or 0x7F80, which getRGB returns as 0x7F. The palette indexes of a and b
    // play no part.
    auto blend = [t](uint16 from, uint16 to) {
        const float value = float(from) + (float(to) - float(from)) * t;
        // Limited to the channel range: a factor outside 0..1 extrapolates.
        return static_cast<uint16>(std::clamp(std::trunc(value), 0.0f, 65535.0f));
    };
    red = blend(a.red, b.red);
    green = blend(a.green, b.green);
    blue = blend(a.blue, b.blue);
}

UColor::UColor(const char* text, int defaultIndex)
{
    // The skin is asked before the built-in names, so a skin colour called "red" wins over the
    // keyword.
    if (UIWizard* wizard = UIWizard::getGlobal())
        if (UIDescription* description = wizard->getDescription())
            if (text && description->getColor(text, *this))
                return;
    // Seven characters starting with '#' succeed here even with bad digits, so defaultIndex is
    // reached by null, empty or unknown text.
    if (fromText(text, *this))
        return;
    *this = UColor(defaultIndex);
}

UColor::UColor(const UColor& other)
    : CmObject(other), paletteIndex(other.paletteIndex), red(other.red), green(other.green), blue(other.blue)
{
}

UColor::~UColor() = default;

UColor& UColor::operator=(const UColor& other)
{
    CmObject::operator=(other);
    paletteIndex = other.paletteIndex;
    red = other.red;
    green = other.green;
    blue = other.blue;
    return *this;
}

CmObject* UColor::clone() const
{
    return new UColor(*this);
}

void UColor::set(int r, int g, int b)
{
    paletteIndex = -1;
    // The arguments are whole 16-bit channels, and the cast keeps their low 16 bits without
    // limiting them: 255 has a high byte of 0 and reads as 0 in getRGB, and 65536 wraps to 0. Full
    // intensity from an 8-bit value is 0xFF00.
    red = static_cast<uint16>(r);
    green = static_cast<uint16>(g);
    blue = static_cast<uint16>(b);
}

void UColor::setRGB(uint32 packed)
{
    paletteIndex = -1;
    // The low bytes become 0: 0xFFA500 gives the channels 0xFF00, 0xA500 and 0x0000.
    red = channelOf(static_cast<int32>((packed >> 16) & 0xFF));
    green = channelOf(static_cast<int32>((packed >> 8) & 0xFF));
    blue = channelOf(static_cast<int32>(packed & 0xFF));
}

// Reads the stored channels even when a palette index is set; getRGBColor is the method that looks
// the index up.
uint32 UColor::getRGB() const
{
    return (uint32(high(red)) << 16) | (uint32(high(green)) << 8) | uint32(high(blue));
}

void UColor::setRGBColor(const URGBColor& rgb)
{
    set(rgb.red, rgb.green, rgb.blue);
}

// The platform colour table is the table of named colours: a palette colour
// reads as the named colour of its index (Black outside the table).
void UColor::getRGBColor(URGBColor& rgb) const
{
    if (paletteIndex == -1)
    {
        rgb = URGBColor{red, green, blue};
        return;
    }
    // The stored channels are not consulted, since setPaletteIndex leaves them as they were and
    // they need not match the index.
    const UColor named{int(paletteIndex)};
    rgb = URGBColor{named.red, named.green, named.blue};
}

bool UColor::operator==(const UColor& other) const
{
    if (paletteIndex != other.paletteIndex)
        return false;
    // The indexes are equal at this point, so two references to the same table entry match
    // whatever their channels hold.
    if (paletteIndex >= 0)
        return true;
    return red == other.red && green == other.green && blue == other.blue;
}

void UColor::invert()
{
    // A palette colour is read through its index in getRGBColor, so its channels are left alone.
    if (paletteIndex != -1)
        return;
    // 0xFF00 is the largest 8-bit value in channel form, so a low byte of 0 stays 0: 0x5A00
    // becomes 0xA500, and a second call restores it.
    red = static_cast<uint16>(0xFF00 - red);
    green = static_cast<uint16>(0xFF00 - green);
    blue = static_cast<uint16>(0xFF00 - blue);
}

// All three results use the scale 0..255. The value is the largest channel, the saturation is the
// spread relative to it, and the hue is the position on a circle of six parts that starts at red.
// Pure green has h = 2, so its hue is 2 / 6 * 255 = 85.
void UColor::getHSV(int32& hue, int32& saturation, int32& value) const
{
    const int32 r = high(red);
    const int32 g = high(green);
    const int32 b = high(blue);
    value = std::max({r, g, b});
    const int32 minimum = std::min({r, g, b});
    hue = 0;
    saturation = 0;
    // Black returns before the division by value below.
    if (value == 0)
        return;
    saturation = static_cast<int32>(float((value - minimum) * 255) / float(value));
    // Since value is at most 255, a spread of 1 already gives a saturation of at least 1. A 0
    // therefore means a gray, and leaving here keeps the divisor d from being 0.
    if (saturation == 0)
        return;
    const float d = float(value - minimum);
    const float rc = float(value - r) / d;
    const float gc = float(value - g) / d;
    const float bc = float(value - b) / d;
    float h;
    if (value == r)
        h = bc - gc;
    else if (value == g)
        h = 2.0f + rc - bc;
    else
        h = 4.0f + gc - rc;
    // Reds that lean towards blue come out negative and wrap round: magenta gives -1, then 5, and
    // a hue of 212.
    if (h < 0.0f)
        h += 6.0f;
    hue = static_cast<int32>(h / 6.0f * 255.0f);
}

void UColor::setHSV(int32 hue, int32 saturation, int32 value)
{
    if (saturation == 0) {
        red = green = blue = channelOf(value);
        return;
    }
    // The divisor 256 keeps hue 255 inside sector 5 (255 * 6 / 256 = 5.98), where 255 would give
    // 6.0 and so black. getHSV scales by 255, so a round trip can shift a channel: the hue 85 of
    // pure green gives x = 1.99 and q = 1, hence red 1, green 255, blue 0.
    const double x = double(hue) * 6.0 / 256.0;
    const double sectorValue = std::trunc(x);
    const double f = x - sectorValue;
    const double v = value;
    const double s = saturation;
    // p is the lowest channel of the sector. As f runs from 0 to 1, q falls from value to p and t
    // rises from p to value, so neighbouring sectors meet without a jump.
    const auto p = static_cast<int32>(v * (1.0 - s / 255.0));
    const auto q = static_cast<int32>(v * (1.0 - s * f / 255.0));
    const auto t = static_cast<int32>(v * (1.0 - s * (1.0 - f) / 255.0));
    int32 r = 0, g = 0, b = 0;
    // A hue outside 0..255 gives a sector outside 0..5: black.
    const int32 sector = (sectorValue >= 0.0 && sectorValue <= 5.0) ? static_cast<int32>(sectorValue) : -1;
    switch (sector) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    case 5: r = value, g = p, b = q; break;
    default: break;
    }
    red = channelOf(r);
    green = channelOf(g);
    blue = channelOf(b);
}

void UColor::setHue(int32 hue)
{
    int32 oldHue = 0, saturation = 0, value = 0;
    getHSV(oldHue, saturation, value);
    // A gray has no hue to change. Its channels are rewritten from the 8-bit value, which clears
    // their low bytes.
    if (saturation == 0)
        red = green = blue = channelOf(value);
    else
        setHSV(hue, saturation, value);
}

void UColor::getHLS(int32& hue, int32& lightness, int32& saturation) const
{
    const double r = high(red) / 255.0;
    const double g = high(green) / 255.0;
    const double b = high(blue) / 255.0;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double l = (maximum + minimum) * 0.5;
    // Truncated: pure red has l = 0.5 and lightness 127, and a colour as dark as 0x000001 reads as
    // 0.
    lightness = static_cast<int32>(255.0 * l);
    if (maximum == minimum) {
        hue = 0;
        saturation = 0;
        return;
    }
    const double d = maximum - minimum;
    // The spread is taken as a share of the largest one possible at this lightness. Neither
    // divisor can be 0, because maximum and minimum differ here.
    const double s = l <= 0.5 ? d / (maximum + minimum) : d / (2.0 - maximum - minimum);
    double h;
    if (r == maximum)
        h = (g - b) / d;
    else if (g == maximum)
        h = 2.0 + (b - r) / d;
    else
        h = 4.0 + (r - g) / d;
    h /= 6.0;
    if (h < 0.0)
        h += 1.0;
    hue = static_cast<int32>(h * 255.0);
    saturation = static_cast<int32>(s * 255.0);
}

namespace {

// Level of one channel at the angle x in degrees: it climbs from m1 to m2 over 0..60, holds m2 up
// to 180, falls back to m1 at 240 and stays there. setHLS reads it at three angles 120 degrees
// apart. For hue 0, red is read at 120 and gets m2, while green at 0 and blue at 240 get m1.
double hlsValue(double m1, double m2, double x)
{
    // One turn of correction is enough for hues 0..255, whose angles run from -120 to 480.
    if (x < 0.0)
        x += 360.0;
    if (x > 360.0)
        x -= 360.0;
    if (x < 60.0)
        return m1 + (m2 - m1) * x / 60.0;
    if (x < 180.0)
        return m2;
    if (x < 240.0)
        return m1 + (m2 - m1) * (240.0 - x) / 60.0;
    return m1;
}

uint16 channelOfUnit(double value)
{
    const double scaled = std::trunc(value * 255.0);
    // The limits are tested on the double, before the cast, so a result beyond the int32 range is
    // not converted.
    return channelOf(scaled <= 0.0 ? 0 : scaled >= 255.0 ? 255 : static_cast<int32>(scaled));
}

}  // namespace

void UColor::setHLS(int32 hue, int32 lightness, int32 saturation)
{
    const double l = lightness / 255.0;
    const double s = saturation / 255.0;
    if (saturation == 0) {
        red = green = blue = channelOfUnit(l);
        return;
    }
    // m2 is the highest channel and m1 the lowest, with l midway between them. Both formulas give
    // 0.5 + s / 2 at l = 0.5, so the branches join smoothly.
    const double m2 = l >= 0.5 ? l + s - l * s : l * (1.0 + s);
    const double m1 = 2.0 * l - m2;
    const double h = hue / 255.0 * 360.0;
    red = channelOfUnit(hlsValue(m1, m2, h + 120.0));
    green = channelOfUnit(hlsValue(m1, m2, h));
    blue = channelOfUnit(hlsValue(m1, m2, h - 120.0));
}

UColor& UColor::adjustLightness(float factor)
{
    int32 hue = 0, lightness = 0, saturation = 0;
    getHLS(hue, lightness, saturation);
    float adjusted;
    // Multiplying a lightness of 0 would leave it at 0, so the part of the factor above 1 sets the
    // new lightness instead: 1.5 gives 0.5 * 255 = 127.5, truncated to 127.
    if (lightness == 0 && factor > 1.0f)
        adjusted = (factor - 1.0f) * 255.0f;
    else
        adjusted = float(lightness) * factor;
    // Limited to 0..255 before the conversion: a huge or negative factor
    // must not overflow it.
    const int32 newLightness = static_cast<int32>(std::clamp(std::trunc(adjusted), 0.0f, 255.0f));
    setHLS(hue, newLightness, saturation);
    return *this;
}

UDeviceColor UColor::createCGColor(float alpha) const
{
    // The largest 8-bit value, 0xFF00, comes out as about 0.996 and not 1.0. The alpha is passed
    // on without a limit.
    return UDeviceColor{red / 65536.0, green / 65536.0, blue / 65536.0, double(alpha)};
}

bool UColor::fromText(const char* text, UColor& color)
{
    if (!text || !*text)
        return false;
    if (std::strlen(text) == 7 && text[0] == '#') {
        char hash = 0;
        unsigned int r = 0, g = 0, b = 0;
        // Digits that do not parse leave 0: "#GG0000" is black.
        (void)std::sscanf(text, "%c%2x%2x%2x", &hash, &r, &g, &b);
        // Scanning stops at the first pair that does not parse, so the pairs after it stay 0 too:
        // "#12GG56" gives 0x120000.
        color.setRGB(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
        return true;
    }
    for (int32 i = 0; i < kNamedColorCount; ++i) {
        // The comparison is exact, including case, so "Red" is not found. When nothing matches,
        // color keeps its old value.
        if (std::strcmp(text, kNamedColors[i].keyword) == 0) {
            color = UColor(i);
            return true;
        }
    }
    return false;
}

void UColor::toText(FTypes::String& text) const
{
    if (paletteIndex == -1) {
        for (int32 i = 0; i < kNamedColorCount; ++i) {
            const NamedColor& named = kNamedColors[i];
            // All 16 bits have to match, so a blended channel such as 0x7F80 leads to the hex
            // form, which drops its low byte. The first matching row wins.
            if (red == channelOf(named.red) && green == channelOf(named.green) && blue == channelOf(named.blue)) {
                text.assign(named.keyword);
                return;
            }
        }
    }
    // The '#', six digits and the closing zero fill the eight bytes exactly; high() keeps each
    // number to two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", unsigned(high(red)), unsigned(high(green)),
                  unsigned(high(blue)));
    text.assign(buffer);
}

const char* UColor::getColorName(int32 index)
{
    return isNamedIndex(index) ? kColorNames[index].getText() : kUnknownColor.getText();
}

const char* UColor::getColorKeyword(int32 index)
{
    return isNamedIndex(index) ? kNamedColors[index].keyword : nullptr;
}

// Red, blue, green: the stored order of a colour in every binary archive.
bool UColor::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    // Has to stay in step with the order in readArchive. The palette index is not written, which
    // is why reading resets it to -1.
    stream->writeUInt16(red);
    stream->writeUInt16(blue);
    stream->writeUInt16(green);
    return archive.getError() == FArchive::kNoError;
}

bool UColor::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    paletteIndex = -1;
    // Reading stops at the first failure: channels read before it have their new values, the
    // others keep the old ones.
    if (!stream->readUInt16(red) || !stream->readUInt16(blue) || !stream->readUInt16(green))
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}

bool UColor::storeAttributes(FAttributes& attributes)
{
    // The whole 16-bit channels are stored, so white has a "Red" of 65280. The palette index is
    // not among the attributes.
    attributes.setInt("Red", red);
    attributes.setInt("Green", green);
    attributes.setInt("Blue", blue);
    return true;
}

bool UColor::restoreAttributes(FAttributes& attributes)
{
    // The method returns true whatever these lookups find, and paletteIndex keeps the value it
    // had.
    attributes.getInt("Red", red);
    attributes.getInt("Green", green);
    attributes.getInt("Blue", blue);
    return true;
}
