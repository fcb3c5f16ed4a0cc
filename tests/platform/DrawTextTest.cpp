#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/DrawTestBitmap.h"
#include "platform/draw/TextEngine.h"

using namespace tw::platform;
using Pixel = DrawTestBitmap::Pixel;

namespace {

TextStyle styleOf(TextEngine& engine, const char* face, double size)
{
    TextStyle style;
    style.font = engine.findFont(face);
    style.size = size;
    return style;
}

bool isInked(const Pixel& p)
{
    return p.a > 0;
}

// Draws the text the way the draw device does: the flipped context is
// flipped back and the baseline's v negated.
void drawAt(DrawContext& context, TextLayout& layout, const std::u16string& text, double h, double v)
{
    context.saveState();
    context.scale(1, -1);
    context.drawText(layout, text.data(), text.size(), h, -v);
    context.restoreState();
}

}  // namespace

TEST(DrawTextTest, FixedMetricEngineMeasuresHalfTheSizePerCharacter)
{
    TextEngine& engine = fixedMetricTextEngine();
    auto layout = engine.createLayout(styleOf(engine, "Lucida Grande", 12));
    ASSERT_NE(layout, nullptr);
    const std::u16string text = u"Hello";
    const TextBounds bounds = layout->measure(text.data(), text.size());
    EXPECT_EQ(bounds.before, 0);
    EXPECT_EQ(bounds.after, 30);
    EXPECT_EQ(bounds.ascent, 9);
    EXPECT_EQ(bounds.descent, -3);
    // A surrogate pair is one character.
    const std::u16string astral = u"a\U0001F600b";
    EXPECT_EQ(layout->measure(astral.data(), astral.size()).after, 18);
    EXPECT_EQ(layout->measure(nullptr, 0).after, 0);

    FontHorizontalMetrics metrics;
    ASSERT_TRUE(engine.fontMetrics(layout->style().font, metrics));
    EXPECT_FLOAT_EQ(metrics.ascent, 0.75f);
    EXPECT_FLOAT_EQ(metrics.descent, -0.25f);
    EXPECT_FLOAT_EQ(metrics.leading, 0);
    EXPECT_FALSE(engine.fontMetrics(0, metrics));
}

TEST(DrawTextTest, FixedMetricEngineDrawsBoxesOnTheBaseline)
{
    TextEngine& engine = fixedMetricTextEngine();
    TextStyle style = styleOf(engine, "Geneva", 10);
    style.red = 0xFFFF;
    auto layout = engine.createLayout(style);
    ASSERT_NE(layout, nullptr);
    DrawTestBitmap bitmap(60, 30);
    auto context = bitmap.flippedContext();
    drawAt(*context, *layout, u"A B", 10, 20);
    bitmap.writeSnapshot("fixed-text");
    // Each character takes 5 pixels; its box covers 4 of them and rises
    // 7 pixels (the cap height) from the baseline at row 20.
    EXPECT_EQ(bitmap.pixel(12, 19), (Pixel{255, 255, 0, 0}));
    EXPECT_EQ(bitmap.pixel(12, 13), (Pixel{255, 255, 0, 0}));
    EXPECT_EQ(bitmap.pixel(12, 12), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(bitmap.pixel(12, 20), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(bitmap.pixel(17, 16), (Pixel{0, 0, 0, 0}));  // the space
    EXPECT_EQ(bitmap.pixel(22, 16), (Pixel{255, 255, 0, 0}));
    EXPECT_EQ(bitmap.pixel(26, 16), (Pixel{0, 0, 0, 0}));  // past the text
}

TEST(DrawTextTest, FixedMetricEngineKnowsTheClassicFacesAndActivatedFolders)
{
    TextEngine& engine = fixedMetricTextEngine();
    std::vector<std::string> names;
    for (FontRef font : engine.listFonts())
        names.push_back(engine.fontName(font));
    for (const char* face : {"Lucida Grande", "Geneva", "Helvetica", "Courier", "Times Roman", "Symbol", "Osaka",
                             "Monaco", "Charcoal", "Chicago"})
        EXPECT_NE(std::find(names.begin(), names.end(), face), names.end()) << face;
    EXPECT_EQ(engine.fontName(engine.findFont("monaco")), "Monaco");
    EXPECT_NE(engine.findFont("No Such Face"), 0u);
    EXPECT_EQ(engine.fontName(0), "");
    EXPECT_EQ(engine.createLayout(styleOf(engine, "Geneva", 0)), nullptr);
    EXPECT_EQ(engine.createLayout(styleOf(engine, "Geneva", NAN)), nullptr);

    const auto folder = std::filesystem::temp_directory_path() / "tw-draw-fonts-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Korvalund Serif.ttf") << "not a real font";
    std::ofstream(folder / "readme.txt") << "text";
    EXPECT_TRUE(engine.activateFontFolder(folder.c_str()));
    EXPECT_EQ(engine.fontName(engine.findFont("Korvalund Serif")), "Korvalund Serif");
    EXPECT_FALSE(engine.activateFontFolder(folder.c_str()));  // nothing new
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(engine.activateFontFolder("/no/such/folder"));
}

TEST(DrawTextTest, EngineOfTheProcessCanBeChosen)
{
    selectTextEngine(TextEngineKind::Pango);
    EXPECT_STREQ(textEngine().name(), "pango");
    selectTextEngine(TextEngineKind::FixedMetric);
    EXPECT_STREQ(textEngine().name(), "fixed-metric");
}

class PangoTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (engine.listFonts().empty() || engine.fontName(engine.findFont("DejaVu Sans")) != "DejaVu Sans")
            GTEST_SKIP() << "the DejaVu faces are not installed (fonts-dejavu-core)";
    }
    TextEngine& engine = pangoTextEngine();
};

TEST_F(PangoTextTest, TwelvePointsAreAboutTwelvePixels)
{
    auto layout = engine.createLayout(styleOf(engine, "DejaVu Sans", 12));
    ASSERT_NE(layout, nullptr);
    const std::u16string text = u"Hello";
    const TextBounds bounds = layout->measure(text.data(), text.size());
    const double lineHeight = bounds.ascent - bounds.descent;
    EXPECT_GE(lineHeight, 12);
    EXPECT_LE(lineHeight, 16);
    EXPECT_GT(bounds.after, 25);
    EXPECT_LT(bounds.after, 40);

    // Twice the size, twice the width: metrics are not hinted to the screen.
    auto large = engine.createLayout(styleOf(engine, "DejaVu Sans", 24));
    EXPECT_NEAR(large->measure(text.data(), text.size()).after, 2 * bounds.after, 0.5);

    FontHorizontalMetrics metrics;
    ASSERT_TRUE(engine.fontMetrics(layout->style().font, metrics));
    EXPECT_NEAR(metrics.ascent, 0.93, 0.1);
    EXPECT_NEAR(metrics.descent, -0.24, 0.1);
    EXPECT_GT(metrics.capHeight, 0.6);
    EXPECT_LT(metrics.xHeight, metrics.capHeight);
}

TEST_F(PangoTextTest, ClassicFaceNamesResolveThroughFontconfig)
{
    const FontRef lucida = engine.findFont("Lucida Grande");
    ASSERT_NE(lucida, 0u);
    EXPECT_EQ(engine.fontName(lucida), "Lucida Grande");
    auto sans = engine.createLayout(styleOf(engine, "Lucida Grande", 12));
    auto mono = engine.createLayout(styleOf(engine, "Monaco", 12));
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(mono, nullptr);
    // Monaco falls back to a monospaced face: i and W take the same width.
    const std::u16string narrow = u"iiii", wide = u"WWWW";
    EXPECT_NEAR(mono->measure(narrow.data(), 4).after, mono->measure(wide.data(), 4).after, 0.01);
    EXPECT_LT(sans->measure(narrow.data(), 4).after, sans->measure(wide.data(), 4).after);
    // An unknown name still finds a face.
    EXPECT_NE(engine.findFont("Korvalund Nonexistent"), 0u);
}

TEST_F(PangoTextTest, DrawsUprightTextAroundTheBaseline)
{
    TextStyle style = styleOf(engine, "DejaVu Sans", 12);
    style.blue = 0xFFFF;
    auto layout = engine.createLayout(style);
    DrawTestBitmap bitmap(80, 30);
    auto context = bitmap.flippedContext();
    drawAt(*context, *layout, u"Hxg", 5, 20);
    bitmap.writeSnapshot("pango-text");
    // The H stands on the baseline: ink above row 20 near the left, none
    // far above the cap height; the g descends below the baseline.
    int above = 0, below = 0, inkAboveCap = 0;
    for (int x = 0; x < 80; ++x)
    {
        for (int y = 0; y < 20; ++y)
            above += isInked(bitmap.pixel(x, y)) ? 1 : 0;
        for (int y = 21; y < 30; ++y)
            below += isInked(bitmap.pixel(x, y)) ? 1 : 0;
        for (int y = 0; y < 5; ++y)
            inkAboveCap += isInked(bitmap.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(above, 40);
    EXPECT_GT(below, 3);
    EXPECT_EQ(inkAboveCap, 0);
    EXPECT_GT(bitmap.pixel(6, 15).b, 0);  // the H's left stem
}

// A text is drawn on one line whatever it holds: line and paragraph breaks
// do not start new lines.
TEST_F(PangoTextTest, TextsWithLineBreaksStayOnOneLine)
{
    auto layout = engine.createLayout(styleOf(engine, "DejaVu Sans", 12));
    ASSERT_NE(layout, nullptr);
    const std::u16string plain = u"AbCd";
    const TextBounds one = layout->measure(plain.data(), plain.size());
    for (const std::u16string text : {u"Ab\nCd", u"Ab\rCd", u"Ab\u2028Cd", u"Ab\u2029Cd", u"Ab\u0085Cd", u"AbCd\n"})
    {
        const TextBounds bounds = layout->measure(text.data(), text.size());
        EXPECT_EQ(bounds.ascent - bounds.descent, one.ascent - one.descent) << text.size();
        EXPECT_GE(bounds.after, one.after);
    }
    // The same layout lays a plain text out as before.
    EXPECT_EQ(layout->measure(plain.data(), plain.size()).after, one.after);
}

// The laid-out texts are kept for the 256 texts used last, across layouts:
// a text used again costs no layout while it is among them, the one used
// longest ago makes room for a new one, and a layout that goes takes only
// its own texts along.
TEST_F(PangoTextTest, KeepsTheTextsUsedLastAndForgetsTheOldest)
{
    auto first = engine.createLayout(styleOf(engine, "DejaVu Sans", 12));
    auto second = engine.createLayout(styleOf(engine, "DejaVu Sans", 13));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto textOf = [](int i) {
        const std::string digits = std::to_string(i);
        return u"Label " + std::u16string(digits.begin(), digits.end());
    };
    auto measure = [&](TextLayout& layout, int i) {
        const std::u16string text = textOf(i);
        return layout.measure(text.data(), text.size()).after;
    };
    for (int i = 0; i < 300; ++i)
        measure(i % 2 ? *second : *first, i);
    const uint64_t laidOut = engine.textsLaidOut();
    for (int i = 299; i >= 44; --i)
        measure(i % 2 ? *second : *first, i);
    EXPECT_EQ(engine.textsLaidOut(), laidOut) << "the last 256 texts are kept";
    measure(*first, 0);
    EXPECT_EQ(engine.textsLaidOut(), laidOut + 1) << "the first one was forgotten";
    // 299 was used longest ago, so 0 took its place; laid out again, it
    // takes the place of 298.
    measure(*second, 299);
    EXPECT_EQ(engine.textsLaidOut(), laidOut + 2);

    second.reset();
    const uint64_t afterDrop = engine.textsLaidOut();
    for (int i = 44; i < 298; i += 2)
        measure(*first, i);
    EXPECT_EQ(engine.textsLaidOut(), afterDrop) << "the first layout's texts stay";
}

namespace {

// The texts as a PangoLayout lays them out on a context set up as the Pango
// engine sets up its own (72 dpi, unhinted metrics and outlines, grey
// antialiasing, unrounded glyph positions), in a font described as the
// engine describes a listed face: the yardstick of what the engine draws.
class ReferenceLayouts
{
public:
    ReferenceLayouts() : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_))
    {
        pango_cairo_context_set_resolution(context_, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, FALSE);
    }
    ~ReferenceLayouts()
    {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    ReferenceLayouts(const ReferenceLayouts&) = delete;
    ReferenceLayouts& operator=(const ReferenceLayouts&) = delete;

    // A layout of the UTF-8 text in DejaVu Sans of the style; the caller unrefs it.
    PangoLayout* layOut(const TextStyle& style, const std::string& text)
    {
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
        pango_font_description_set_weight(description, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(description, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(description, style.size * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (style.underline)
        {
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        return layout;
    }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
};

std::string utf8Of(const std::u16string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80)
            result += char(c);
        else if (c < 0x800)
            result += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            result += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            result += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                       char(0x80 | (c & 0x3F))};
    }
    return result;
}

}  // namespace

// The engine lays most texts out itself rather than through a PangoLayout:
// every kind of text it meets is measured, bounded and drawn, pixel for
// pixel, as the layout of the same text is: scripts that fall back to other
// faces, right-to-left runs amid left-to-right ones, combining marks,
// characters no face has, and the texts that still go through a layout
// (tab stops, line breaks, an underline). Each is drawn twice, laid out
// anew and then found kept.
TEST_F(PangoTextTest, DrawsAndMeasuresTextsAsTheirPangoLayoutsDo)
{
    struct Case
    {
        std::u16string text;
        double size;
        bool bold;
        bool italic;
        bool underline;
    };
    const Case cases[] = {
        {u"Cutoff 440 Hz", 13, false, false, false},
        {u"Gr\u00F6\u00DFe \u2022 \u00DCber", 12, false, false, false},
        {u"e\u0301a\u0300o\u0308 fi ffl", 15, false, false, false},
        {u"\u05E9\u05DC\u05D5\u05DD", 12, false, false, false},
        {u"Gain \u05E9\u05DC\u05D5\u05DD 12 dB", 12, false, false, false},
        {u"123 \u05D0\u05D1\u05D2 abc", 12, false, false, false},
        {u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", 14, false, false, false},
        {u"Tokyo \u65E5\u672C\u8A9E", 12, false, false, false},
        {u"\uF041\uF042 a\U0001F600b \u0007", 12, false, false, false},
        {u"Bold italic", 11, true, true, false},
        {u"Tab\tstop", 12, false, false, false},
        {u"Line\nbreak\u2029end", 12, false, false, false},
        {u"Underlined text", 12, false, false, true},
        {u"Underlined \u05E9\u05DC\u05D5\u05DD", 12, false, false, true},
    };
    ReferenceLayouts reference;
    constexpr int width = 240;
    constexpr int height = 40;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(utf8Of(c.text));
        TextStyle style = styleOf(engine, "DejaVu Sans", c.size);
        style.bold = c.bold;
        style.italic = c.italic;
        style.underline = c.underline;
        auto layout = engine.createLayout(style);
        ASSERT_NE(layout, nullptr);
        PangoLayout* theirs = reference.layOut(style, utf8Of(c.text));
        PangoLayoutLine* line = pango_layout_get_line_readonly(theirs, 0);
        PangoRectangle ink{};
        PangoRectangle logical{};
        pango_layout_line_get_extents(line, &ink, &logical);

        const TextBounds bounds = layout->measure(c.text.data(), c.text.size());
        EXPECT_EQ(bounds.before, double(logical.x) / PANGO_SCALE);
        EXPECT_EQ(bounds.after, double(logical.x + logical.width) / PANGO_SCALE);
        EXPECT_EQ(bounds.ascent, -double(logical.y) / PANGO_SCALE);
        EXPECT_EQ(bounds.descent, -double(logical.y + logical.height) / PANGO_SCALE);
        const TextBounds inked = layout->inkBounds(c.text.data(), c.text.size());
        EXPECT_EQ(inked.before, double(ink.x) / PANGO_SCALE - 1);
        EXPECT_EQ(inked.after, double(ink.x + ink.width) / PANGO_SCALE + 1);
        EXPECT_EQ(inked.ascent, -double(ink.y) / PANGO_SCALE + 1);
        EXPECT_EQ(inked.descent, -double(ink.y + ink.height) / PANGO_SCALE - 1);

        cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(expected);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 6, 26);
        pango_cairo_show_layout_line(cr, line);
        cairo_destroy(cr);
        cairo_surface_flush(expected);
        g_object_unref(theirs);
        for (int pass = 0; pass < 2; ++pass)
        {
            cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            {
                auto context = DrawContext::createSurfaceContext(drawn);
                ASSERT_NE(context, nullptr);
                context->translate(0, height);
                context->scale(1, -1);
                drawAt(*context, *layout, c.text, 6, 26);
            }
            cairo_surface_flush(drawn);
            int differing = 0;
            int inkedPixels = 0;
            for (int y = 0; y < height; ++y)
            {
                const auto* ours = cairo_image_surface_get_data(drawn) + y * cairo_image_surface_get_stride(drawn);
                const auto* wanted =
                    cairo_image_surface_get_data(expected) + y * cairo_image_surface_get_stride(expected);
                for (int x = 0; x < width * 4; x += 4)
                {
                    differing += std::memcmp(ours + x, wanted + x, 4) != 0 ? 1 : 0;
                    inkedPixels += ours[x + 3] != 0 ? 1 : 0;
                }
            }
            cairo_surface_destroy(drawn);
            EXPECT_EQ(differing, 0) << "pass " << pass;
            EXPECT_GT(inkedPixels, 20) << "pass " << pass;
        }
        cairo_surface_destroy(expected);
    }
}
