/*
 * Checks how a bitmap font cuts glyph cells out of a picture and where it places them. The tests
 * draw through a RecordingBitmap, which lists source and destination rectangles in its pieces, so
 * placement is compared exactly and no pixel is read. StandardFont bundles that bitmap, a font
 * over it and a device to draw on. The list grows with each piece drawn, so a test that draws
 * again on the same bitmap has to clear it before it counts from index 0. For unusable sets and
 * for the fallback font, an empty list is the proof that no glyph was taken from the bitmap.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/views/ULanguageInfo.h"

namespace {

// A 950 × 20 glyph bitmap of the standard set in 95 columns: 10 × 20 cells.
struct StandardFont
{
    StandardFont() : glyphs(new RecordingBitmap(950, 20)), font(new UBitmapStandardFont(glyphs, 95)) {}
    ~StandardFont()
    {
        font->release();
        glyphs->release();
    }
    // A copy would hold the same two pointers and release both objects a second time.
    StandardFont(const StandardFont&) = delete;
    StandardFont& operator=(const StandardFont&) = delete;
    // Must stay declared before font: members are initialised in declaration order, and the font's
    // constructor takes this pointer.
    RecordingBitmap* glyphs;
    UBitmapFont* font;
    DeviceFixture device{200, 200};
};

}  // namespace

TEST(UBitmapFont, CellsAndScaledWidths)
{
    StandardFont f;
    EXPECT_EQ(10, f.font->getCellWidth());
    EXPECT_EQ(20, f.font->getCellHeight());
    EXPECT_STREQ("UBitmapFont", f.font->getClassName());
    EXPECT_EQ(20, f.font->getStringWidth("AB"));
    f.font->setSize(40);
    EXPECT_EQ(40, f.font->getStringWidth("AB"));
    f.font->drawStringAt("AB", f.device.device, UPoint(0, 0), 4);
    // The set starts at the space, 0x20, so 'A' (0x41) is cell 33 and its source begins at x =
    // 330. Size 40 doubles the 20 pixel cell height, so each 10 pixel column is drawn 20 wide and
    // 'B' starts at x = 20.
    const int32 a = 'A' - 0x20;
    const std::vector<Piece> expected = {{URect(a * 10, 0, a * 10 + 10, 20), URect(0, 0, 20, 40)},
                                         {URect(a * 10 + 10, 0, a * 10 + 20, 20), URect(20, 0, 40, 40)}};
    EXPECT_EQ(expected, f.glyphs->pieces);
}

TEST(UBitmapFont, MissingCharactersAndWidthFactors)
{
    StandardFont f;
    // The literal is split because a hex escape takes in every hex digit after it, and 'B' is one.
    // The character 1 has no cell, so it yields no piece but still advances the pen.
    f.font->drawStringAt("A\x01" "B", f.device.device, UPoint(0, 0), 4);
    ASSERT_EQ(2u, f.glyphs->pieces.size());
    EXPECT_EQ(20, f.glyphs->pieces[1].dest.left);  // the gap of one cell
    f.glyphs->pieces.clear();
    // The factor narrows the cell instead of squeezing the glyph: 10 * 0.5 = 5 source columns are
    // drawn, and 'B' follows at x = 5.
    f.font->setCharWidthFactor('A', 0.5f);
    EXPECT_EQ(5, f.font->getCharWidth('A'));
    f.font->drawStringAt("AB", f.device.device, UPoint(0, 0), 4);
    EXPECT_EQ(5, f.glyphs->pieces[0].source.getWidth());
    EXPECT_EQ(5, f.glyphs->pieces[1].dest.left);
}

TEST(UBitmapFont, AlignmentInARectangle)
{
    struct Case
    {
        int32 alignment;
        int32 margin;
        int32 left, top;
    };
    // "ABC" is 30 × 20 in a 100 × 100 rectangle. The low bits choose left (1), right (2) or
    // centred (0: (100 - 30) / 2 = 35). 0x10 puts the text at the top and 0x20 at the bottom; with
    // neither, top is (100 - 20) / 2 = 40.
    const Case cases[] = {
        {0x02, 4, 66, 40},  // right with margin: 100 - 30 - 4
        {0x00, 4, 35, 40},  // centred: the margin is ignored
        {0x01, 4, 4, 40},
        {0x11, 0, 0, 0},
        {0x21, 0, 0, 80},  // bottom: the lower edge on the bottom
    };
    for (const Case& c : cases)
    {
        StandardFont f;
        f.font->drawString("ABC", f.device.device, URect(0, 0, 100, 100), c.alignment, c.margin, 4);
        ASSERT_FALSE(f.glyphs->pieces.empty());
        EXPECT_EQ(c.left, f.glyphs->pieces[0].dest.left) << c.alignment;
        EXPECT_EQ(c.top, f.glyphs->pieces[0].dest.top) << c.alignment;
        EXPECT_EQ(c.top + 20, f.glyphs->pieces[0].dest.bottom) << c.alignment;
    }
}

TEST(UBitmapFont, CharacterSetsByNameAndText)
{
    auto* glyphs = new RecordingBitmap(216, 20);
    // The second argument is either the name of a known set, as here, or the characters
    // themselves, as for accents below.
    UBitmapFont* extended = UBitmapFont::create(glyphs, "extended", 216, 0);
    // Listed more than once: the last cell, counted in the set's table.
    EXPECT_EQ(204, extended->getCell('?'));
    EXPECT_EQ(175, extended->getCell('-'));
    EXPECT_EQ(163, extended->getCell(0x80));
    // The cast matters where char is signed: the byte would otherwise compare as a negative number
    // and never equal 0xFC.
    EXPECT_EQ(0xFC, uint8(UBitmapFont::characterSetText("extended")[95 + 56]));
    UBitmapFont* capitals = UBitmapFont::create(glyphs, "capitals", 26, 0);
    EXPECT_EQ(25, capitals->getCell('Z'));
    EXPECT_EQ(-1, capitals->getCell('a'));
    // High bytes index their own cells.
    UBitmapFont* accents = UBitmapFont::create(glyphs, "\xE9\xFC" "a", 3, 0);
    EXPECT_EQ(0, accents->getCell(0xE9));
    EXPECT_EQ(1, accents->getCell(0xFC));
    EXPECT_EQ(72, accents->getCellWidth());
    accents->release();
    capitals->release();
    extended->release();
    glyphs->release();
}

TEST(UBitmapFont, BadCharacterSetsGiveNoCells)
{
    auto* glyphs = new RecordingBitmap(100, 100);
    const std::string huge(40000, 'x');
    struct Case
    {
        const char* what;
        const char* set;
        int32 columns;
    };
    const Case cases[] = {
        {"over 32767 cells", huge.c_str(), 100},
        {"no columns", "abc", 0},
        {"negative columns", "abc", -5},
        {"no set", nullptr, 4},
    };
    for (const Case& c : cases)
    {
        auto* font = new UBitmapFont(glyphs, c.set, c.columns, 0);
        EXPECT_FALSE(font->hasCells()) << c.what;
        DeviceFixture device(50, 50);
        // Flag 0x40 asks for wrapped text and the next call for a single line, so both layouts
        // must cope with a font that has no cells.
        font->drawString("abc", device.device, URect(0, 0, 50, 50), 0x40, 0, 4);
        font->drawString("abc", device.device, URect(0, 0, 50, 50), 0, 0, 4);
        EXPECT_TRUE(glyphs->pieces.empty()) << c.what;
        font->release();
    }
    glyphs->release();
}

TEST(UBitmapFont, WrappedTextGoesLineByLine)
{
    StandardFont f;
    // 0x51 is wrap (0x40), top (0x10) and left (0x01). "AB AB" needs 50 pixels and has 30, so it
    // breaks at the space, which yields no piece: pieces 0 and 1 are the first line, 2 and 3 the
    // second.
    f.font->drawString("AB AB", f.device.device, URect(0, 0, 30, 100), 0x51, 0, 4);
    ASSERT_EQ(4u, f.glyphs->pieces.size());
    EXPECT_EQ(1, f.glyphs->pieces[2].dest.left);   // the layout's margin of one pixel
    EXPECT_EQ(21, f.glyphs->pieces[2].dest.top);  // the second line: 20 glyph rows and a leading of 1
}

TEST(UBitmapFont, DoubleByteTextNeedsTheFallback)
{
    // The language is global state, so it is put back below; otherwise later tests would run under
    // the one set here.
    const int32 saved = ULanguageInfo::getLanguage();
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    EXPECT_TRUE(UBitmapFont::needsFallback("ab\x82\xA0"));
    EXPECT_FALSE(UBitmapFont::needsFallback("abc"));
    ULanguageInfo::setLanguage(ULanguageInfo::english);
    EXPECT_FALSE(UBitmapFont::needsFallback("ab\x82\xA0"));
    ULanguageInfo::setLanguage(saved);
    // Drawn with the fallback font: no glyph of the bitmap.
    StandardFont f;
    UFont fallback(0, 12, 0, 0, 1.0f);
    f.font->setFallbackFont(&fallback);
    f.font->drawStringWithFallback("AB", f.device.device, URect(0, 0, 100, 20), 0, 0);
    EXPECT_TRUE(f.glyphs->pieces.empty());
    auto* copy = static_cast<UBitmapFont*>(f.font->clone());
    EXPECT_EQ(10, copy->getCellWidth());
    copy->release();
}
