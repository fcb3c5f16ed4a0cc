/*
 * Checks the colour type from construction through text, HSV, HLS, binary and attribute forms to
 * copying. Channels hold 16 bits, while the packed form keeps just the high byte of each, so
 * expectations use getRGB where eight bits are enough and expectChannels where the low byte
 * matters. A colour may also carry a palette index, -1 meaning none, which changes how it
 * compares, inverts and is written as text. The skin test changes the description held by the
 * shared UIWizard and drops it again before it ends.
 */
#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"
#include "core/FString.h"
#include "gui/GraphicsArchive.h"
#include "gui/graphics/UColor.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using namespace graphicstest;

namespace {

// Returns a copy of the text, since the FString that toText fills ends with this function.
std::string textOf(const UColor& color)
{
    FString text;
    color.toText(text);
    return text.text();
}

// Compares whole 16-bit channels; a comparison through getRGB would miss a difference in the low
// bytes.
void expectChannels(const UColor& color, uint16 red, uint16 green, uint16 blue)
{
    EXPECT_EQ(color.getRed(), red);
    EXPECT_EQ(color.getGreen(), green);
    EXPECT_EQ(color.getBlue(), blue);
}

}  // namespace

TEST(UColorTest, ConstructorsAndPacking)
{
    expectChannels(UColor(), 0, 0, 0);
    expectChannels(UColor(UColor::kWhite), 0xFF00, 0xFF00, 0xFF00);
    // The uint32 cast selects the packed constructor, as a plain int is taken for a named index.
    // Each packed byte becomes the high byte of its channel, so 0x80 gives 0x8000.
    expectChannels(UColor(uint32(0xFFFF8000)), 0xFF00, 0x8000, 0x0000);  // high byte ignored
    expectChannels(UColor(0x1234, 0x5678, 0x9ABC), 0x1234, 0x5678, 0x9ABC);
    // Packing drops the low bytes: 0x1234, 0x5678 and 0x9ABC leave 0x12, 0x56 and 0x9A.
    EXPECT_EQ(UColor(0x1234, 0x5678, 0x9ABC).getRGB(), 0x12569Au);
    EXPECT_EQ(UColor().getPaletteIndex(), -1);

    // Blending works on the 16-bit channels: half of 0xFF00 is 0x7F80 and half of 0x1000 is
    // 0x0800.
    const UColor blend(UColor(0, 0, 0), UColor(0xFF00, 0x1000, 0x0000), 0.5f);
    expectChannels(blend, 0x7F80, 0x0800, 0);

    // named indexes outside the table give Black rather than reading past it
    expectChannels(UColor(33), 0, 0, 0);
    expectChannels(UColor(-1), 0, 0, 0);

    URGBColor rgb;
    UColor(0x1100, 0x2200, 0x3300).getRGBColor(rgb);
    EXPECT_EQ(rgb.green, 0x2200);
    UColor fromRgb;
    fromRgb.setRGBColor(URGBColor{1, 2, 3});
    expectChannels(fromRgb, 1, 2, 3);
}

TEST(UColorTest, TextFormsTable)
{
    struct Case
    {
        const char* text;
        bool parses;
        uint32 packed;
    };
    // A hex form needs exactly six characters after the '#', but characters that are no hex digits
    // still parse and count as 0, as "#GG0000" shows. Keywords are matched with their case, so
    // "Red" fails where "red" parses.
    const Case cases[] = {
        {"#ff8000", true, 0xFF8000},  {"#FF8000", true, 0xFF8000}, {"#GG0000", true, 0x000000},
        {"#12345", false, 0},         {"#1234567", false, 0},       {"red", true, 0xFF0000},
        {"Red", false, 0},            {"gray10", true, 0xEBEBEB},   {"black70", true, 0x464646},
        {"lightblue", true, 0x99C1FF}, {"", false, 0},              {"purple", false, 0},
    };
    for (const Case& c : cases) {
        // The starting colour differs from every packed value in the table, so a failed parse can
        // be seen to leave it alone.
        UColor color(uint32(0x0A0B0C));
        EXPECT_EQ(UColor::fromText(c.text, color), c.parses) << c.text;
        EXPECT_EQ(color.getRGB(), c.parses ? c.packed : 0x0A0B0Cu) << c.text;
    }
    UColor untouched(uint32(0x010203));
    EXPECT_FALSE(UColor::fromText(nullptr, untouched));
    EXPECT_EQ(untouched.getRGB(), 0x010203u);
}

TEST(UColorTest, WritesTheFirstMatchingKeywordElseHex)
{
    UColor gray;
    ASSERT_TRUE(UColor::fromText("gray10", gray));
    // Two keywords may share one value, and the earlier one is written. The round trip keeps the
    // colour but not the word: "gray10" comes back as "gray5".
    EXPECT_EQ(textOf(gray), "gray5");
    EXPECT_EQ(textOf(UColor(uint32(0x101010))), "#101010");
    EXPECT_EQ(textOf(UColor(0x1234, 0x5678, 0x9ABC)), "#12569A");
    EXPECT_EQ(textOf(UColor(UColor::kRed)), "red");
    // the low byte takes part in matching a keyword
    EXPECT_EQ(textOf(UColor(0xFF01, 0, 0)), "#FF0000");
    // With a palette index set, even an exact keyword colour is written as hex.
    UColor palette(UColor::kRed);
    palette.setPaletteIndex(4);
    EXPECT_EQ(textOf(palette), "#FF0000");
    // Compares colours and not words, because of the shared values. The int32 index selects the
    // named constructor.
    for (int32 i = 0; i < UColor::kNamedColorCount; ++i) {
        UColor named(i);
        UColor parsed(uint32(0x123456));
        ASSERT_TRUE(UColor::fromText(textOf(named).c_str(), parsed)) << i;
        EXPECT_EQ(parsed, named) << i;
    }
}

TEST(UColorTest, NamesAndKeywords)
{
    EXPECT_STREQ(UColor::getColorName(0), "Black");
    EXPECT_STREQ(UColor::getColorName(32), "Black 70");
    // Outside the table a name is a placeholder string but a keyword is null, so users of
    // getColorKeyword must check its result.
    EXPECT_STREQ(UColor::getColorName(40), "Unknown Color");
    EXPECT_STREQ(UColor::getColorName(-1), "Unknown Color");
    EXPECT_STREQ(UColor::getColorKeyword(19), "lightblue");
    EXPECT_EQ(UColor::getColorKeyword(33), nullptr);
}

TEST(UColorTest, SkinColoursComeFirstInTheTextConstructor)
{
    EXPECT_EQ(UColor("#00FF00", UColor::kWhite).getRGB(), 0x00FF00u);
    // Text that neither the skin nor the parser knows falls back to the named default given as
    // second argument.
    EXPECT_EQ(UColor("no such colour", UColor::kWhite).getRGB(), 0xFFFFFFu);
    EXPECT_EQ(UColor(nullptr, 99).getRGB(), 0u);  // a default outside the table: Black

    UIWizard* wizard = UIWizard::instance();
    ASSERT_NE(wizard, nullptr);
    // "Red" with a capital is no keyword, so 0x123456 can come from the skin alone. The static
    // fromText does not ask the skin and still fails below.
    wizard->getDescription()->setColor("Red", UColor(uint32(0x123456)));
    EXPECT_EQ(UColor("Red", UColor::kBlack).getRGB(), 0x123456u);
    UColor red;
    EXPECT_FALSE(UColor::fromText("Red", red));
    // Dropping the description removes the skin's "Red", so the default applies again and later
    // tests do not meet the changed colour.
    wizard->setDescription(nullptr);
    EXPECT_EQ(UColor("Red", UColor::kWhite).getRGB(), 0xFFFFFFu);
}

TEST(UColorTest, EqualityRespectsThePaletteIndex)
{
    UColor a(0x1100, 0x2200, 0x3300), b(0x1100, 0x2200, 0x3300);
    EXPECT_TRUE(a == b);
    // The difference sits in a low byte: both colours pack to 0x112233, yet they are unequal.
    b.set(0x1100, 0x2200, 0x3301);
    EXPECT_TRUE(a != b);
    UColor p(1), q(2);
    p.setPaletteIndex(3);
    q.setPaletteIndex(3);
    EXPECT_TRUE(p == q);  // both name the same table entry
    q.setPaletteIndex(4);
    EXPECT_FALSE(p == q);
    EXPECT_FALSE(a.isEqual(&b));
}

TEST(UColorTest, InvertWorksOnDirectColoursOnly)
{
    // Each channel is subtracted from 0xFF00, not 0xFFFF: 0xFF00 - 0x1234 = 0xECCC, and a full
    // channel becomes 0.
    UColor color(0x3400, 0x1234, 0xFF00);
    color.invert();
    expectChannels(color, 0xCB00, 0xECCC, 0x0000);
    UColor palette(0x3400, 0x3400, 0x3400);
    palette.setPaletteIndex(2);
    palette.invert();
    expectChannels(palette, 0x3400, 0x3400, 0x3400);
}

TEST(UColorTest, HsvTable)
{
    struct Case
    {
        uint32 packed;
        int32 hue, saturation, value;
    };
    // The hue turn is scaled to 255 and truncated: green is a third, 85, and magenta five sixths,
    // 212.5, giving 212. Colours without saturation report hue 0.
    const Case cases[] = {
        {0xFF0000, 0, 255, 255}, {0x00FF00, 85, 255, 255}, {0x0000FF, 170, 255, 255},
        {0x000000, 0, 0, 0},     {0x808080, 0, 0, 128},    {0xFF8000, 21, 255, 255},
        {0xFF00FF, 212, 255, 255},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that all three results are written, even where the answer is 0.
        int32 h = -1, s = -1, v = -1;
        UColor(c.packed).getHSV(h, s, v);
        EXPECT_EQ(h, c.hue) << std::hex << c.packed;
        EXPECT_EQ(s, c.saturation) << std::hex << c.packed;
        EXPECT_EQ(v, c.value) << std::hex << c.packed;
    }
}

TEST(UColorTest, SetHsv)
{
    UColor color;
    color.setHSV(0, 255, 255);
    EXPECT_EQ(color.getRGB(), 0xFF0000u);
    color.setHSV(128, 255, 255);  // sector 3, f = 0
    EXPECT_EQ(color.getRGB(), 0x00FFFFu);
    // Without saturation the hue has no effect and all channels take the value: 77 is 0x4D.
    color.setHSV(100, 0, 77);
    EXPECT_EQ(color.getRGB(), 0x4D4D4Du);
    color.setHSV(300, 255, 255);  // a hue beyond the turn gives black
    EXPECT_EQ(color.getRGB(), 0u);
    // a small negative hue truncates into sector 0; its negative channel is
    // limited to 0 rather than wrapped
    color.setHSV(-20, 255, 255);
    EXPECT_EQ(color.getRGB(), 0xFF0000u);

    UColor grey(uint32(0x808080));
    // setHue keeps saturation and value, so a grey stays as it is, while red turned by half the
    // circle becomes cyan.
    grey.setHue(100);
    EXPECT_EQ(grey.getRGB(), 0x808080u);
    UColor red(uint32(0xFF0000));
    red.setHue(128);
    EXPECT_EQ(red.getRGB(), 0x00FFFFu);
}

TEST(UColorTest, HlsAndLightness)
{
    int32 h = -1, l = -1, s = -1;
    UColor(uint32(0xFF0000)).getHLS(h, l, s);
    EXPECT_EQ(h, 0);
    // Lightness is the integer mean of the largest and smallest channel: (255 + 0) / 2 = 127.
    EXPECT_EQ(l, 127);
    EXPECT_EQ(s, 255);
    UColor(uint32(0x808080)).getHLS(h, l, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 128);
    EXPECT_EQ(s, 0);

    UColor color;
    color.setHLS(0, 127, 255);
    // The truncated lightness shows on the way back: twice 127 is 254, so pure red returns as
    // 0xFE0000.
    EXPECT_EQ(color.getRGB(), 0xFE0000u);
    color.setHLS(85, 127, 255);
    EXPECT_EQ(color.getRGB() & 0x00FF00u, 0x00FE00u);

    UColor black;
    // A factor above 1 lightens even black: (1.5 - 1) * 255 = 127.5, cut to 0x7F.
    black.adjustLightness(1.5f);
    EXPECT_EQ(black.getRGB(), 0x7F7F7Fu);
    UColor white(UColor::kWhite);
    white.adjustLightness(2.0f);
    EXPECT_EQ(white.getRGB(), 0xFFFFFFu);
    UColor dim(uint32(0x808080));
    dim.adjustLightness(-3.0f);  // limited, never wrapped
    EXPECT_EQ(dim.getRGB(), 0u);
    // The limit has to apply before the conversion to an integer, since converting a float this
    // large is undefined in C++.
    dim.adjustLightness(1e30f);  // from black: (factor - 1) * 255, limited to 255
    EXPECT_EQ(dim.getRGB(), 0xFFFFFFu);
}

TEST(UColorTest, DeviceColourIsChannelOver65536)
{
    const UDeviceColor device = UColor(0x8000, 0x4000, 0xFF00).createCGColor(0.25f);
    EXPECT_DOUBLE_EQ(device.red, 0.5);
    EXPECT_DOUBLE_EQ(device.green, 0.25);
    // Dividing by 65536 keeps a full channel just below 1.0: 0xFF00 gives 0.99609375.
    EXPECT_DOUBLE_EQ(device.blue, 0xFF00 / 65536.0);
    EXPECT_DOUBLE_EQ(device.alpha, 0.25);
}

TEST(UColorTest, BinaryFormIsRedBlueGreen)
{
    UColor color(0x1100, 0x2200, 0x3300);
    // Blue is stored before green, so 0x3300 precedes 0x2200. Writer and reader must keep this
    // same order.
    EXPECT_EQ(fieldsOf(color), be16({0x1100, 0x3300, 0x2200}));
    UColor back(5);
    // The index is set beforehand to show that reading the binary form resets it to -1.
    back.setPaletteIndex(7);
    EXPECT_TRUE(readFields(back, be16({0x1100, 0x3300, 0x2200})));
    EXPECT_EQ(back, color);
    EXPECT_EQ(back.getPaletteIndex(), -1);

    UColor shortRead(uint32(0xABCDEF));
    // One channel of the three is present, so the read reports failure.
    EXPECT_FALSE(readFields(shortRead, be16({0x1100})));

    archivetest::Bytes first, second;
    auto copy = archivetest::roundTrip(&color, first, second);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*static_cast<UColor*>(copy.get()), color);
}

TEST(UColorTest, AttributeForm)
{
    UColor color(0x1234, 0x5678, 0x9ABC);
    FAttributes attributes;
    EXPECT_TRUE(color.storeAttributes(attributes));
    EXPECT_EQ(attributes.getInt64("Red"), 0x1234);
    EXPECT_EQ(attributes.getInt64("Green"), 0x5678);
    EXPECT_EQ(attributes.getInt64("Blue"), 0x9ABC);

    // A missing attribute leaves its channel as it was and is no error. The palette index also
    // survives, unlike in the binary read.
    FAttributes onlyGreen;
    onlyGreen.setInt("Green", 0xFF00);
    UColor restored(1, 2, 3);
    restored.setPaletteIndex(2);
    EXPECT_TRUE(restored.restoreAttributes(onlyGreen));
    expectChannels(restored, 1, 0xFF00, 3);
    EXPECT_EQ(restored.getPaletteIndex(), 2);
}

TEST(UColorTest, FactoryAndCopies)
{
    CmObject* made = FClassRegistry::instance()->createInstance("UColor");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<UColor*>(made)->getRGB(), 0u);
    // The second reference shows that clone starts its own count at 1 and does not copy the 2. It
    // is also why made is released twice at the end.
    made->addRef();
    CmObject* clone = made->clone();
    EXPECT_EQ(clone->getRefCount(), 1);
    UColor target(UColor::kWhite);
    target.addRef();
    target = *static_cast<UColor*>(made);
    // Assignment copies the colour but not the reference count, which belongs to the object
    // itself.
    EXPECT_EQ(target.getRefCount(), 2);
    EXPECT_EQ(target.getRGB(), 0u);
    target.release();
    clone->release();
    made->release();
    made->release();
}
