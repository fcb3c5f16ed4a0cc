/*
 * Checks that fonts find their face by family index or name, share metrics between copies, and get
 * their text layouts from a bounded cache. The family tables, the layout cache, the language and
 * the text engine are global, so the fixture resets them before each case; the exact counts and
 * pointer comparisons rely on that. A font asks the cache through createTextLayout, which may also
 * fill in a missing face in the font itself.
 */
#include <gtest/gtest.h>

#include "core/FClassRegistry.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UFont.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/TextEngine.h"

namespace {

// Every case starts from the fixed-metric engine with resolved tables and an
// empty layout cache, in English; the language is put back afterwards.
class UFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedLanguage = ULanguageInfo::getLanguage();
        ULanguageInfo::setLanguage(ULanguageInfo::english);
        ATSUITextLayout::destroyCache();
        // The engine is selected before the tables are resolved, because the faces in them are
        // references into that engine. In the reverse order they could belong to another engine.
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        UFontTable::instance()->resolveFonts();
        UFont::initFamilyTables();
    }
    void TearDown() override
    {
        ATSUITextLayout::destroyCache();
        ULanguageInfo::setLanguage(savedLanguage);
    }

    int32 savedLanguage = 0;
};

}  // namespace

TEST_F(UFontTest, DefaultFontAndFactory)
{
    CmObject* made = FClassRegistry::instance()->createInstance("UFont");
    ASSERT_NE(made, nullptr);
    const auto* font = static_cast<UFont*>(made);
    EXPECT_EQ(font->getSize(), 12);
    EXPECT_EQ(font->getStyle(), 0);
    EXPECT_EQ(font->getMode(), 0);
    EXPECT_FLOAT_EQ(font->getFactor(), 1.0f);
    EXPECT_EQ(font->getFlags(), 0u);
    EXPECT_EQ(font->getFontRef(), 0u);
    EXPECT_STREQ(font->getName(), "");
    EXPECT_EQ(font->getColor(), UColor(UColor::kBlack));
    // The registry hands out a new object by class name, and the caller has to release it.
    made->release();
}

TEST_F(UFontTest, FamilyIndexOutOfRangeIsSystem)
{
    // Valid indexes run from 0 to 5, so 6 is the first one past the end. Each bad index gives the
    // system family and leaves the requested size alone.
    for (int index : {9, -1, 6, 1000})
    {
        UFont font(index, 10, 0, 0, 1.0f);
        EXPECT_STREQ(font.getName(), "Chicago") << index;
        EXPECT_EQ(font.getSize(), 10);
    }
    // The system name follows the language at the time the font is built, without the tables being
    // set up again. Symbol, index 5, stays the same in Japanese.
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    UFont japanese(-1, 10, 0, 0, 1.0f);
    EXPECT_STREQ(japanese.getName(), "Osaka");
    UFont symbol(5, 10, 0, 0, 1.0f);
    EXPECT_STREQ(symbol.getName(), "Symbol");
}

TEST_F(UFontTest, FamilyNamesAndIndexes)
{
    struct Case
    {
        const char* name;
        int32 index;
    } cases[] = {{"times", 4},   {"Times Roman", -1}, {"SYSTEM", 0}, {"Geneva", 1}, {"helvetica", 2},
                 {"Courier", 3}, {"symbol", 5},       {"", -1},      {nullptr, -1}, {"Osaka", -1}};
    // Case is ignored but the whole name must match, so "Times Roman" is not found as "times". The
    // null name is replaced in the message because it cannot be streamed as text.
    for (const Case& c : cases)
        EXPECT_EQ(UFont::getFamilyIndex(c.name), c.index) << (c.name ? c.name : "(null)");
    EXPECT_STREQ(UFont::getFamilyName(4), "Times");
    EXPECT_STREQ(UFont::getFamilyName(6), "");
    EXPECT_STREQ(UFont::getFamilyName(-1), "");
}

TEST_F(UFontTest, FamilyTablesResolveToEngineFaces)
{
    tw::platform::TextEngine& engine = tw::platform::textEngine();
    for (int32 i = 0; i < UFont::kFamilyCount; ++i)
    {
        UFont font(i, 12, 0, 0, 1.0f);
        EXPECT_NE(font.getFontRef(), 0u) << i;
        // Index 0 is left out: its face comes from the theme font, not from a search for its own
        // name, and is checked after the loop.
        if (i > 0)
        {
            EXPECT_EQ(font.getFontRef(), engine.findFont(font.getName())) << i;
        }
    }
    // System takes the table's face of the theme font.
    UFont system(0, 12, 0, 0, 1.0f);
    EXPECT_EQ(system.getFontRef(), UFontTable::instance()->findFont("lucida grande")->getFontRef());
}

TEST_F(UFontTest, StyleBits)
{
    UFont font;
    font.setStyle(UFont::kUnderline);
    // Bold is 0x01 and underline 0x04. addStyle returns the combined bits, and removing underline
    // leaves 0x01.
    EXPECT_EQ(font.addStyle(UFont::kBold), 0x05);
    font.removeStyle(UFont::kUnderline);
    EXPECT_EQ(font.getStyle(), 0x01);
}

TEST_F(UFontTest, CopiesShareMetricsAndOutliveTheOriginal)
{
    auto* first = new UFont(1, 12, 0, 0, 1.0f);
    UFontMetrics* metrics = first->getMetrics();
    UFont copy(*first);
    UFont sized(*first, 20);
    EXPECT_EQ(copy.getMetrics(), metrics);
    // Sizes 12 and 20 share one record, so its values cannot depend on the size; the ascent of
    // 0.75 below is not in points.
    EXPECT_EQ(sized.getMetrics(), metrics);
    EXPECT_EQ(sized.getSize(), 20);
    // The record outlives the font that first made it as long as a copy still refers to it.
    first->release();
    EXPECT_FLOAT_EQ(copy.getMetrics()->ascent, 0.75f);

    UFont assigned;
    assigned = copy;
    UFont& same = assigned;
    assigned = same;  // self-assignment keeps the metrics
    EXPECT_EQ(assigned.getMetrics(), metrics);
    EXPECT_EQ(assigned.getFontRef(), copy.getFontRef());

    CmObject* cloned = copy.clone();
    EXPECT_EQ(static_cast<UFont*>(cloned)->getMetrics(), metrics);
    cloned->release();

    // A new face drops the shared record; the others keep it.
    copy.setFontRef(3, "Helvetica");
    EXPECT_NE(copy.getMetrics(), metrics);
    EXPECT_EQ(assigned.getMetrics(), metrics);
}

TEST_F(UFontTest, EqualityIsTheFace)
{
    UFont a(2, 12, 0, 0, 1.0f);
    UFont b(2, 30, UFont::kBold, 1, 1.0f);
    b.setColor(UColor(UColor::kRed));
    // Size, style, mode and colour all differ here, yet the fonts are equal. Code that needs an
    // exact match has to compare those itself.
    EXPECT_TRUE(a == b);
    UFont c(3, 12, 0, 0, 1.0f);
    EXPECT_FALSE(a == c);
}

TEST_F(UFontTest, LayoutCacheKeyIsSizeStyleNameAndColour)
{
    UFont font(1, 12, 0, 0, 1.0f);
    tw::platform::TextLayout* plain = nullptr;
    ASSERT_TRUE(font.createTextLayout(plain));
    ASSERT_NE(plain, nullptr);

    UFont opaque(font);
    opaque.setMode(1);
    tw::platform::TextLayout* again = nullptr;
    ASSERT_TRUE(opaque.createTextLayout(again));
    // The mode is not part of the key, so the second font gets the very same layout and the cache
    // does not grow.
    EXPECT_EQ(again, plain);
    EXPECT_EQ(ATSUITextLayout::getCacheCount(), 1);

    UFont red(font);
    red.setColor(UColor(UColor::kRed));
    tw::platform::TextLayout* redLayout = nullptr;
    ASSERT_TRUE(red.createTextLayout(redLayout));
    EXPECT_NE(redLayout, plain);
    // The engine's colour channels have 16 bits: the 8-bit value 0xFF moves to the high byte, and
    // the low byte stays zero.
    EXPECT_EQ(redLayout->style().red, 0xFF00);

    UFont bold(font);
    bold.addStyle(UFont::kBold | UFont::kItalic);
    tw::platform::TextLayout* boldLayout = nullptr;
    ASSERT_TRUE(bold.createTextLayout(boldLayout));
    EXPECT_TRUE(boldLayout->style().bold);
    EXPECT_TRUE(boldLayout->style().italic);
    EXPECT_FALSE(boldLayout->style().underline);
    EXPECT_EQ(ATSUITextLayout::getCacheCount(), 3);
}

TEST_F(UFontTest, FontWithoutFaceTakesTheTableDefault)
{
    UFont font;
    tw::platform::TextLayout* layout = nullptr;
    // Asking for a layout changes the font: it takes over the default's name and face, so it is no
    // longer without a face afterwards.
    ASSERT_TRUE(font.createTextLayout(layout));
    UFont* standard = UFontTable::instance()->getDefaultFont();
    EXPECT_STREQ(font.getName(), "Lucida Grande");
    EXPECT_EQ(font.getFontRef(), standard->getFontRef());
    EXPECT_EQ(layout->style().font, standard->getFontRef());
}

TEST_F(UFontTest, LayoutCacheIsBounded)
{
    UFont font(1, 1, 0, 0, 1.0f);
    // Each size is a new key, so the loop asks for 40 layouts more than fit. The count then stays
    // at the limit, and a layout pointer should not be kept across later requests.
    for (int size = 1; size <= ATSUITextLayout::kMaxCachedLayouts + 40; ++size)
    {
        font.setSize(size);
        tw::platform::TextLayout* layout = nullptr;
        ASSERT_TRUE(font.createTextLayout(layout));
        EXPECT_EQ(layout->style().size, double(size));
    }
    EXPECT_EQ(ATSUITextLayout::getCacheCount(), ATSUITextLayout::kMaxCachedLayouts);
}

TEST_F(UFontTest, ImpossibleLayoutFallsBackToTheFirstCachedOne)
{
    UFont font(1, 12, 0, 0, 1.0f);
    UFont broken(font, -5);
    tw::platform::TextLayout* layout = nullptr;
    // With an empty cache there is nothing to fall back to, so the call fails and leaves the
    // pointer null.
    EXPECT_FALSE(broken.createTextLayout(layout));
    EXPECT_EQ(layout, nullptr);

    tw::platform::TextLayout* first = nullptr;
    ASSERT_TRUE(font.createTextLayout(first));
    // Success does not promise a layout that matches the font: this one has size 12, not -5. The
    // failed layout is not cached either, so the count stays 1.
    EXPECT_TRUE(broken.createTextLayout(layout));
    EXPECT_EQ(layout, first);
    EXPECT_EQ(ATSUITextLayout::getCacheCount(), 1);
}

TEST_F(UFontTest, ClonedLayoutOwnsItsOwnEngineLayout)
{
    UFont font(3, 14, UFont::kUnderline, 0, 1.0f);
    // Built directly and not through a font's request, so the record is outside the cache and the
    // test releases it itself.
    auto* record = new ATSUITextLayout(font);
    ASSERT_TRUE(record->isValid());
    auto* copy = static_cast<ATSUITextLayout*>(record->clone());
    ASSERT_TRUE(copy->isValid());
    EXPECT_NE(copy->getLayout(), record->getLayout());
    EXPECT_TRUE(copy->matches(font));
    EXPECT_TRUE(copy->getLayout()->style().underline);
    record->release();
    // The copy still works after the original is gone.
    const char16_t text[] = u"abc";
    // At size 14 each character is 7 wide, half the size, so three of them end at 21.
    EXPECT_DOUBLE_EQ(copy->getLayout()->measure(text, 3).after, 21.0);
    copy->release();
}
