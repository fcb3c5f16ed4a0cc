/*
 * Measures, converts, places and draws text in a small bitmap and checks the numbers and the inked
 * pixels. The fixed-metric engine gives each character half the font size as its advance, so
 * widths and positions can be worked out by hand and compared exactly. Engine and language are
 * global state, which SetUp sets and TearDown puts back, so tests do not depend on their order.
 * The tests at the end switch to Pango, where faces vary, and rely on rough limits and on the
 * engine's counters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/TextEngine.h"

namespace {

using tw::platform::DrawContext;

// Pixels for drawing tests: a context flipped to v-down as a device's is.
struct Canvas
{
    static constexpr int width = 200;
    static constexpr int height = 60;
    static constexpr size_t rowBytes = 832;  // 800 bytes padded to 64

    // The two steps map v to 60 - v, so v = 0 is the top row as on a device. The order matters:
    // scaling first would turn the translation around and move the drawing out of the bitmap.
    Canvas() : memory(rowBytes * height, 0)
    {
        context = DrawContext::createBitmapContext(memory.data(), width, height, rowBytes,
                                                   tw::platform::PixelLayout::PremultipliedFirst);
        context->translate(0, height);
        context->scale(1, -1);
    }
    // Reads the first of a pixel's four bytes, its alpha in this layout, so black text counts as
    // ink. Any coverage above 0 is enough here, and the coordinates must lie inside the canvas
    // because they are not checked.
    bool inked(int x, int y)
    {
        context->synchronize();
        return memory[size_t(y) * rowBytes + size_t(x) * 4] != 0;
    }
    // The inked box, right and bottom excluded; empty when nothing was drawn.
    FTypes::Rect inkBounds()
    {
        // The box starts inside out, so the first inked pixel sets all four sides: a single one at
        // (5, 7) gives (5, 7, 6, 8). Pixels must be more than half covered, which keeps faint
        // edges from widening the box.
        context->synchronize();
        FTypes::Rect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (memory[size_t(y) * rowBytes + size_t(x) * 4] > 0x80)
                {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.left == INT32_MAX ? FTypes::Rect() : box;
    }

    // Declared before the context, which draws into this memory. Members are destroyed in reverse
    // order, so the context goes first, and the vector must not be resized while the context
    // exists.
    std::vector<uint8_t> memory;
    std::unique_ptr<DrawContext> context;
};

class UTextDrawingTest : public ::testing::Test
{
protected:
    // The language is saved before it is changed. English makes a byte one character, which the
    // simple width calculations rely on.
    void SetUp() override
    {
        savedLanguage = ULanguageInfo::getLanguage();
        ULanguageInfo::setLanguage(ULanguageInfo::english);
        useEngine(tw::platform::TextEngineKind::FixedMetric);
    }
    // Also runs after a failed or skipped test, so a Pango test cannot leave its engine behind.
    // The engine goes back to the fixed-metric one and not to a remembered one.
    void TearDown() override
    {
        useEngine(tw::platform::TextEngineKind::FixedMetric);
        ULanguageInfo::setLanguage(savedLanguage);
    }
    // The cached layouts come from the engine in use so far and are dropped before the switch.
    // Fonts are resolved and the family tables filled afterwards, since they have to reflect what
    // the new engine offers.
    static void useEngine(tw::platform::TextEngineKind kind)
    {
        ATSUITextLayout::destroyCache();
        tw::platform::selectTextEngine(kind);
        UFontTable::instance()->resolveFonts();
        UFont::initFamilyTables();
    }
    // What a device's drawString does: measure, place, draw.
    static void drawAligned(DrawContext& context, UFont& font, const char* text, const FTypes::Rect& rect,
                            int32 align, int32 margin)
    {
        UFontInfo metrics;
        UTextDrawing::getFontMetrics(font, metrics);
        // The placement needs the width and the metrics, so both are fetched first. Measuring and
        // drawing get the same last argument, as a different one could make the drawn width differ
        // from the placed one.
        const int32 width = UTextDrawing::getStringWidth(&context, font, text, false);
        const FTypes::Point at = UTextDrawing::getStringPosition(rect, align, margin, width, metrics);
        UTextDrawing::drawStringAt(&context, font, text, at.h, at.v, false);
    }

    int32 savedLanguage = 0;
};

// The fixed-metric engine: advance size / 2, ascent 3/4, descent 1/4.
UFontInfo fixedMetrics(int32 size)
{
    // In the order height, ascent, descent, leading: size 12 gives 12, 9, 3, 0 and size 20 gives
    // 20, 15, 5, 0. Both divide evenly by 4; another size would lose its remainder.
    return UFontInfo{size, size * 3 / 4, size / 4, 0};
}

}  // namespace

TEST_F(UTextDrawingTest, MetricsAndWidths)
{
    UFont font(1, 12, 0, 0, 1.0f);
    UFontInfo metrics;
    UTextDrawing::getFontMetrics(font, metrics);
    EXPECT_EQ(metrics.height, 12);
    EXPECT_EQ(metrics.ascent, 9);
    EXPECT_EQ(metrics.descent, 3);
    EXPECT_EQ(metrics.leading, 0);

    UFontInfo measured;
    UFont::getFontMetrics(font, measured);
    EXPECT_EQ(measured.height, 12);

    EXPECT_EQ(UFont::getStringWidth(font, "Hello"), 30);
    EXPECT_EQ(UFont::getStringWidth(font, ""), 0);
    EXPECT_EQ(UFont::getStringWidth(font, nullptr), 0);
    EXPECT_EQ(UTextDrawing::getStringWidth(nullptr, font, nullptr, true), 0);

    // Filled with odd values to show that the call overwrites all four sides. An empty text has no
    // width but still the height of a line.
    FTypes::Rect rect(1, 2, 3, 4);
    UFont::getStringRect(font, "", rect);
    EXPECT_EQ(rect, FTypes::Rect(0, 0, 0, 12));
    UFont::getStringRect(font, "abcd", rect);
    EXPECT_EQ(rect, FTypes::Rect(0, 0, 24, 12));
}

// 6000 characters at 6 each make 36000, just past the 32767 that a signed 16-bit width could hold.
// The second font gives 6000 * 2000 = 12000000.
TEST_F(UTextDrawingTest, WideTextKeepsAPositiveWidth)
{
    UFont font(1, 12, 0, 0, 1.0f);
    const std::string wide(6000, 'x');
    EXPECT_EQ(UFont::getStringWidth(font, wide.c_str()), 36000);
    UFont huge(1, 4000, 0, 0, 1.0f);
    EXPECT_EQ(UFont::getStringWidth(huge, wide.c_str()), 12000000);
}

TEST_F(UTextDrawingTest, ALayoutInHandMeasuresAsTheFontDoes)
{
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    UFont font(1, 14, 0, 0, 1.0f);
    tw::platform::TextLayout* layout = nullptr;
    // ASSERT and not EXPECT, because the layout is dereferenced right below. The last text of the
    // list ends in half a character, and both ways of measuring have to agree on that too.
    ASSERT_TRUE(font.createTextLayout(layout));
    for (const char* text : {"Hello", "", "A\x82\xa0", "abc\x82"})
        EXPECT_EQ(UTextDrawing::getStringWidth(*layout, font, text), UFont::getStringWidth(font, text)) << text;
    EXPECT_EQ(UTextDrawing::getStringWidth(*layout, font, nullptr), 0);
}

// The same three bytes are three characters in English, 3 * 6 = 18, and two in Japanese, 2 * 6 =
// 12. The language is read at the time of measuring, so the font need not be made anew after a
// change.
TEST_F(UTextDrawingTest, TextIsReadInTheApplicationEncoding)
{
    UFont font(1, 12, 0, 0, 1.0f);
    // "A" and a hiragana in Shift-JIS; three Mac Roman characters.
    const char* text = "A\x82\xa0";
    EXPECT_EQ(UFont::getStringWidth(font, text), 18);
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    EXPECT_EQ(UFont::getStringWidth(font, text), 12);

    const char16_t* units = nullptr;
    int32 count = 0;
    ASSERT_TRUE(UTextDrawing::convertText(font, text, units, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(units[0], u'A');
    EXPECT_EQ(units[1], u'\u3042');
}

// A lead byte without its second byte, a lead byte followed by one that cannot be a second byte,
// and bytes that stand for no character. One bad spot rejects the whole text: the intact "abc" in
// front is not measured or drawn either. The single canvas collects the drawing of all three
// texts.
TEST_F(UTextDrawingTest, BrokenDoubleByteTextIsNeitherMeasuredNorDrawn)
{
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    UFont font(1, 20, 0, 0, 1.0f);
    Canvas canvas;
    for (const char* broken : {"abc\x82", "\x82\x20", "\xa0\xa0\xa0\xa0\xff"})
    {
        EXPECT_EQ(UFont::getStringWidth(font, broken), 0) << broken;
        UTextDrawing::drawStringAt(canvas.context.get(), font, broken, 10, 40, true);
    }
    EXPECT_EQ(canvas.inkBounds(), FTypes::Rect());
}

// Each byte is added to 0xF000, whatever the language: 0x61 becomes 0xF061. As Japanese text the
// final 0x82 would be half a character and spoil the whole string, but here it counts and the
// width is 2 * 6 = 12.
TEST_F(UTextDrawingTest, SymbolFontsMapBytesUnconverted)
{
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    UFont font(5, 12, 0, 0, 1.0f);
    font.setFlags(UFont::kSymbolFont);
    const char16_t* units = nullptr;
    int32 count = 0;
    ASSERT_TRUE(UTextDrawing::convertText(font, "a\x82", units, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(units[0], char16_t(0xF061));
    EXPECT_EQ(units[1], char16_t(0xF082));
    EXPECT_EQ(UFont::getStringWidth(font, "a\x82"), 12);
}

// The low digit places the text horizontally, 1 left and 2 right, the high one vertically, 1 top
// and 2 bottom. Other digits centre it and ignore the margin, as 0x33 shows. The result is the
// start of the baseline: centred in height it is (20 - 12) / 2 + 9 = 13, at the bottom the
// rectangle's lower edge, at the top ascent - descent + 1 = 7.
TEST_F(UTextDrawingTest, PlacementOfEveryAlignment)
{
    const UFontInfo m = fixedMetrics(12);
    const FTypes::Rect rect(0, 0, 100, 20);
    // Widths of 130 and 131 in a rectangle of 100 both give -15, because the division rounds
    // toward zero. A text that is too wide therefore sticks out on both sides and is not moved to
    // the left edge.
    struct Case
    {
        int32 align, margin, width;
        FTypes::Point expected;
    } cases[] = {
        {0x11, 4, 30, {4, 9 - 3 + 1}},     {0x22, 3, 30, {67, 20}},        {0x12, 3, 30, {67, 7}},
        {0x21, 4, 30, {4, 20}},            {0x00, 9, 30, {35, 4 + 9}},     {0x01, 2, 30, {2, 13}},
        {0x02, 2, 30, {68, 13}},           {0x10, 5, 31, {34, 7}},         {0x20, 5, 31, {34, 20}},
        {0x00, 0, 130, {-15, 13}},         {0x00, 0, 131, {-15, 13}},      {0x33, 7, 30, {35, 13}},
    };
    for (const Case& c : cases)
    {
        const FTypes::Point at = UTextDrawing::getStringPosition(rect, c.align, c.margin, c.width, m);
        EXPECT_EQ(at.h, c.expected.h) << std::hex << c.align << std::dec << " width " << c.width;
        EXPECT_EQ(at.v, c.expected.v) << std::hex << c.align;
    }
    // Extreme rectangles do not overflow.
    const FTypes::Point far = UTextDrawing::getStringPosition(FTypes::Rect(INT32_MIN, 0, INT32_MAX, 10), 0x02,
                                                              -10, -10, m);
    // Right alignment computes right edge - margin - width, here INT32_MAX + 10 + 10. The result
    // has to stop at INT32_MAX and not wrap round to a negative position.
    EXPECT_EQ(far.h, INT32_MAX);
}

// The box goes one pixel beyond ascent and descent, from 30 - 10 = 20 to 30 + 4 = 34, but adds
// nothing at the sides.
TEST_F(UTextDrawingTest, OpaqueBoxSpansAscentToDescent)
{
    const FTypes::Rect box = UTextDrawing::getOpaqueRect(10, 30, 40, fixedMetrics(12));
    EXPECT_EQ(box, FTypes::Rect(10, 30 - 9 - 1, 50, 30 + 3 + 1));
}

// Drawn text lands where the placement says, in both encodings: the fixed
// engine draws each character as a box of 7/10 of the size standing on the
// baseline, a tenth of the advance clear on both sides.
TEST_F(UTextDrawingTest, DrawnTextSitsInItsPlaceInBothEncodings)
{
    const FTypes::Rect rect(10, 5, 190, 55);
    const int32 aligns[] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22};
    struct Encoding
    {
        int32 language;
        const char* text;
        // Counted in characters and not in bytes: the Japanese text has three bytes but two
        // characters, so its width is 20 where the English one has 30.
        int32 characters;
    } encodings[] = {{ULanguageInfo::english, "Ab\x8a", 3}, {ULanguageInfo::japanese, "A\x82\xa0", 2}};
    for (const Encoding& e : encodings)
    {
        ULanguageInfo::setLanguage(e.language);
        for (int32 align : aligns)
        {
            UFont font(1, 20, 0, 0, 1.0f);
            Canvas canvas;
            drawAligned(*canvas.context, font, e.text, rect, align, 4);
            const int32 width = e.characters * 10;
            const FTypes::Point at = UTextDrawing::getStringPosition(rect, align, 4, width, fixedMetrics(20));
            const FTypes::Rect ink = canvas.inkBounds();
            // At size 20 a character advances by 10, and its box is 8 wide and 14 high. Ink
            // therefore starts one pixel after the placed position, ends one before the end of the
            // width, and stands on the baseline.
            EXPECT_EQ(ink.left, at.h + 1) << e.language << " " << std::hex << align;
            EXPECT_EQ(ink.right, at.h + width - 1) << e.language << " " << std::hex << align;
            EXPECT_EQ(ink.top, at.v - 14) << e.language << " " << std::hex << align;
            EXPECT_EQ(ink.bottom, at.v) << e.language << " " << std::hex << align;
        }
    }
}

TEST_F(UTextDrawingTest, DrawingPutsTheContextBack)
{
    UFont font(1, 12, 0, 0, 1.0f);
    Canvas canvas;
    tw::platform::DrawCallLog log;
    canvas.context->setCallLog(&log);
    EXPECT_EQ(UTextDrawing::getStringWidth(canvas.context.get(), font, "ab", false), 12);
    UTextDrawing::drawStringAt(canvas.context.get(), font, "ab", 20, 30, false);
    // The log is a local object, so the context must let go of it. The fill further down is then
    // not recorded either.
    canvas.context->setCallLog(nullptr);
    // Measuring and drawing each scale twice, once to turn the context for the text and once to
    // turn it back.
    EXPECT_EQ(log.count("scale"), 4);
    const std::vector<std::string> antialias = log.named("setShouldAntialias");
    ASSERT_EQ(antialias.size(), 4u);
    // Entries 0 and 2 set antialiasing for the text, while 1 and 3 restore it. The restored values
    // must agree with each other and differ from the one set for the text.
    EXPECT_EQ(antialias[1], antialias[3]);
    EXPECT_NE(antialias[0], antialias[1]);
    EXPECT_EQ(log.count("drawText"), 1);
    // Still v-down: a box drawn now lands at the top.
    canvas.context->fillRect({0, 0, 2, 2});
    EXPECT_TRUE(canvas.inked(0, 0));
    // The text starts at column 20 with its baseline at 30, so the first character's box begins at
    // column 21 and covers row 25.
    EXPECT_TRUE(canvas.inked(21, 25));
}

TEST_F(UTextDrawingTest, NothingToDrawOnOrWithIsHarmless)
{
    UFont font(1, 12, 0, 0, 1.0f);
    UTextDrawing::drawStringAt(nullptr, font, "abc", 0, 0, true);
    Canvas canvas;
    UTextDrawing::drawStringAt(canvas.context.get(), font, nullptr, 10, 30, true);
    // A font derived from a good one with the argument 0 gives no width and no ink. The empty box
    // below covers this call and the one with the null text.
    UFont broken(font, 0);
    UTextDrawing::drawStringAt(canvas.context.get(), broken, "abc", 10, 30, true);
    EXPECT_EQ(UFont::getStringWidth(broken, "abc"), 0);
    EXPECT_EQ(canvas.inkBounds(), FTypes::Rect());

    // A colour that names a palette entry out of range draws, in black.
    UColor palette;
    palette.setPaletteIndex(999);
    font.setColor(palette);
    UTextDrawing::drawStringAt(canvas.context.get(), font, "abc", 10, 30, true);
    EXPECT_NE(canvas.inkBounds(), FTypes::Rect());
}

// The Pango engine measures real faces: only rough bounds hold.
class UTextDrawingPangoTest : public UTextDrawingTest
{
protected:
    // The base part runs first, so language and engine are in a known state before the check for
    // faces. GTEST_SKIP leaves this function before the switch, and the test body is then not run.
    void SetUp() override
    {
        UTextDrawingTest::SetUp();
        if (tw::platform::pangoTextEngine().listFonts().empty())
            GTEST_SKIP() << "no installed faces";
        useEngine(tw::platform::TextEngineKind::Pango);
    }
};

TEST_F(UTextDrawingPangoTest, MeasuresAndDrawsRoughly)
{
    UFont font(2, 12, 0, 0, 1.0f);
    const int32 width = UFont::getStringWidth(font, "Hello");
    EXPECT_GT(width, 15);
    EXPECT_LT(width, 60);
    UFontInfo metrics;
    UFont::getFontMetrics(font, metrics);
    EXPECT_GE(metrics.height, 8);
    EXPECT_LE(metrics.height, 24);
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);

    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    UFont japanese(0, 12, 0, 0, 1.0f);
    // Two characters of two bytes each. The limit is low on purpose, as it merely has to show that
    // the text was converted and found some glyphs.
    EXPECT_GT(UFont::getStringWidth(japanese, "\x82\xa0\x82\xa2"), 4);
    Canvas canvas;
    UTextDrawing::drawStringAt(canvas.context.get(), font, "Hello", 10, 40, true);
    const FTypes::Rect ink = canvas.inkBounds();
    // One pixel of room at the left and two at the right allow for glyphs that reach past their
    // advance and for smoothed edges. Below the baseline at 40 four rows are allowed.
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.right, 10 + width + 2);
    EXPECT_LE(ink.bottom, 44);
}

TEST_F(UTextDrawingPangoTest, PortsShareTheFontsMetricsAndLabelsAreLaidOutOnce)
{
    tw::platform::TextEngine& engine = tw::platform::textEngine();
    DeviceFixture fixture(300, 100);
    auto* window = new TestWindow(URect(0, 0, 300, 100));
    window->setDrawDevice(fixture.device);
    // A font that has not fetched its metrics, as views keep them.
    const UFont family(2, 13, 0, 0, 1.0f);
    UFont font(int(family.getFontRef()), family.getName(), 13, 0, 0, 1.0f);
    const char* labels[] = {"Cutoff", "Resonance", "Attack", "Release"};
    // A new port on each call, so nothing remembered by a port can explain a low count. The
    // baselines differ by 20 per label, yet a label's layout has to be found again from one call
    // to the next.
    auto drawLabels = [&] {
        UDrawPort port(window);
        port.setFont(font);
        UFontInfo metrics;
        port.getFontMetrics(metrics);
        int32 v = 20;
        for (const char* label : labels)
        {
            port.drawString(label, URect(10, v - 15, 150, v + 5), 0x11, 2);
            v += 20;
        }
    };
    // The counters belong to the engine and may already stand above zero, so the checks use
    // differences.
    const uint64_t measuredBefore = engine.metricsMeasurements();
    const uint64_t laidOutBefore = engine.textsLaidOut();
    for (int i = 0; i < 10; ++i)
        drawLabels();
    EXPECT_LE(engine.metricsMeasurements() - measuredBefore, 1u) << "ten ports, one face: measured once at most";
    // Ten rounds of four labels make 40 drawings but at most 4 layouts.
    EXPECT_LE(engine.textsLaidOut() - laidOutBefore, std::size(labels)) << "each label laid out once";
    const uint64_t measured = engine.metricsMeasurements();
    const uint64_t laidOut = engine.textsLaidOut();
    for (int i = 0; i < 10; ++i)
        drawLabels();
    // By now metrics and layouts are known, so ten further rounds must leave both counters exactly
    // where they were.
    EXPECT_EQ(engine.metricsMeasurements(), measured);
    EXPECT_EQ(engine.textsLaidOut(), laidOut);
    // Guards against an empty success: had no text been drawn at all, the counters would have
    // stayed low as well.
    EXPECT_GT(fixture.bitmap.countWhere([](const DrawTestBitmap::Pixel& p) { return p.a > 0x80; }), 50);
    window->release();
}
