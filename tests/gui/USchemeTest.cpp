/*
 * Checks the scheme that holds the colours, pens, brushes, fonts and metrics of the user
 * interface, each addressed by id or by key. A scheme starts with plain defaults, takes colours
 * from the platform theme and fonts from the font table, and can then be changed by a skin, a
 * colour theme or single setters. Colours that a skin names without a matching id are kept apart,
 * by name. Font service, language, default scheme and skin description belong to the whole
 * process, so tests that swap one of the first three put it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmaps/UFontService.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UHelpButton.h"
#include "gui/views/ULanguageInfo.h"
#include "skin/FColorNode.h"
#include "skin/FFontNode.h"
#include "skin/FSizeNode.h"
#include "skin/theme/UColorTheme.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Named colour indexes used below.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kGray20 = 4;
constexpr int kGray30 = 5;
constexpr int kBlue = 18;
constexpr int kLightYellow = 25;

// The platform theme's colours (8-bit value repeated in both bytes).
UColor themeGrey(int value)
{
    // Multiplying by 257 copies the byte into both halves of the 16-bit channel: 0xE4 * 257 =
    // 0xE4E4.
    return UColor(value * 257, value * 257, value * 257);
}
const UColor kHighlight(0xB5 * 257, 0xD5 * 257, 0xFF * 257);

// A scheme as the application makes it at start-up.
// Fonts of the text engine without "Monaco" and "Charcoal", so that the
// scheme's faces of those names fall back, installed while it lives.
class FontsWithoutTwoFaces : public UFontService
{
public:
    FontsWithoutTwoFaces()
    {
        // The service must be in place before the table is resolved, because resolving is what
        // makes the table use the shortened list.
        UFontService::set(this);
        UFontTable::instance()->resolveFonts();
    }
    ~FontsWithoutTwoFaces() override
    {
        // Back to the text engine's own service, and the table is resolved again so that later
        // tests find all faces.
        UFontService::set(nullptr);
        UFontTable::instance()->resolveFonts();
    }
    bool activateFolder(const char*) override { return false; }
    std::vector<int32> listFonts() override
    {
        std::vector<int32> fonts;
        for (int32 font : engine().listFonts())
        {
            // Filters by name, not by number, since the numbers are the engine's own.
            const std::string name = engine().fontName(font, false);
            if (name != "Monaco" && name != "Charcoal")
                fonts.push_back(font);
        }
        return fonts;
    }
    std::string fontName(int32 font, bool japanese) override { return engine().fontName(font, japanese); }
    int32 nearestFont(const char*) override { return 0; }

private:
    // The text engine's service, in use before this one.
    UFontService& engine()
    {
        // With this object taken out, get answers the engine's service, and afterwards this one is
        // put back. Without the first step get would return this object, and fontName would call
        // itself without end.
        UFontService::set(nullptr);
        UFontService& service = UFontService::get();
        UFontService::set(this);
        return service;
    }
};

struct LoadedScheme
{
    // Loads colours and fonts into a new scheme and keeps its one reference, which the destructor
    // releases.
    LoadedScheme()
    {
        scheme = new UScheme;
        scheme->loadColors();
        scheme->loadFonts();
    }
    ~LoadedScheme() { scheme->release(); }
    // Copying is forbidden because two holders would each release the same single reference.
    LoadedScheme(const LoadedScheme&) = delete;
    LoadedScheme& operator=(const LoadedScheme&) = delete;
    UScheme* scheme;
};

TEST(UScheme, KeyTablesAnswerIdsByExactKey)
{
    struct Case
    {
        int32 (*lookUp)(const char*);
        const char* key;
        int32 id;
    };
    // Keys must match exactly: another case, a trailing space, an empty text, a null pointer or a
    // key of another table gives -1.
    const Case cases[] = {
        {UScheme::getColorId, "buttonface", 0},         {UScheme::getColorId, "frame", 6},
        {UScheme::getColorId, "Frame", -1},             {UScheme::getColorId, "select", 25},
        {UScheme::getColorId, "listback", 28},          {UScheme::getColorId, "datafieldledback", 38},
        {UScheme::getColorId, "", -1},                  {UScheme::getColorId, nullptr, -1},
        {UScheme::getColorId, "frame ", -1},            {UScheme::getMetricId, "margin", 0},
        {UScheme::getMetricId, "taboverlap", 14},       {UScheme::getMetricId, "columnheaderheight", 15},
        {UScheme::getMetricId, "Margin", -1},           {UScheme::getMetricId, "frame", -1},
        {UScheme::getFontId, "message", 0},             {UScheme::getFontId, "smallsongpos", 13},
        {UScheme::getFontId, "monospaced", 7},          {UScheme::getFontId, "Label", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookUp(c.key), c.id) << (c.key ? c.key : "(null)");
}

TEST(UScheme, KeyTablesRoundTripEveryIdAndRefuseOthers)
{
    for (int32 id = 0; id < UScheme::kColorCount; ++id)
        EXPECT_EQ(UScheme::getColorId(UScheme::getColorName(id)), id);
    for (int32 id = 0; id < UScheme::kMetricCount; ++id)
        EXPECT_EQ(UScheme::getMetricId(UScheme::getMetricName(id)), id);
    for (int32 id = 0; id < UScheme::kFontCount; ++id)
        EXPECT_EQ(UScheme::getFontId(UScheme::getFontName(id)), id);
    // The first id past the end, 39, 16 or 14, gives a null name, as does -1.
    EXPECT_EQ(UScheme::getColorName(39), nullptr);
    EXPECT_EQ(UScheme::getColorName(-1), nullptr);
    EXPECT_EQ(UScheme::getMetricName(16), nullptr);
    EXPECT_EQ(UScheme::getFontName(14), nullptr);
}

TEST(UScheme, ConstructionGivesThePlainDefaults)
{
    // Nothing is loaded here, so each pen is black and each brush white.
    UScheme scheme;
    for (int32 id = 0; id < UScheme::kColorCount; ++id)
    {
        EXPECT_EQ(scheme.getPen(id).getColor(), UColor(kBlack)) << id;
        EXPECT_EQ(scheme.getBrush(id).getColor(), UColor(kWhite)) << id;
    }
    // Listed in id order, so the position in this array is the metric's id: margin, id 0, is 8.
    const int32 metrics[] = {8, 26, 82, 20, 80, 2, 15, 14, 18, 18, 2, 2, 23, 50, 3, 16};
    for (int32 id = 0; id < UScheme::kMetricCount; ++id)
        EXPECT_EQ(scheme.getMetric(id), metrics[id]) << UScheme::getMetricName(id);
    EXPECT_EQ(scheme.getTransparentColor(), UColor(kWhite));
    EXPECT_EQ(scheme.getSkinColors().getCount(), 0);
    EXPECT_TRUE(scheme.isKindOf("UScheme"));
    EXPECT_TRUE(scheme.isKindOf("CmObject"));
    EXPECT_STREQ(scheme.getClassName(), "UScheme");
}

TEST(UScheme, LoadColorsTakesTheThemeWhereTheTableNamesOne)
{
    LoadedScheme s;
    struct Case
    {
        const char* key;
        UColor color;
    };
    const Case cases[] = {
        {"buttonface", themeGrey(0xE4)},        // theme brush 29
        {"buttonbottom", themeGrey(0x8C)},      // theme brush 32
        {"windowback", themeGrey(0xEC)},        // theme brush 15
        {"labelcolorinactive", themeGrey(0x80)}, // theme text 2
        {"frame", UColor(kBlack)},              // no theme source
        {"framebottom", UColor(7)},             // Gray 50
        {"tooltipback", UColor(kLightYellow)},
        {"hyperlink", UColor(kBlue)},
        {"select", kHighlight},                 // the primary highlight
        {"listselect", kHighlight},
    };
    for (const Case& c : cases)
    {
        const int32 id = UScheme::getColorId(c.key);
        EXPECT_EQ(s.scheme->getColor(id), c.color) << c.key;
        // Loading has to change the pen along with the colour, because drawing code may take
        // either.
        EXPECT_EQ(s.scheme->getPen(id).getColor(), c.color) << c.key;
    }
}

TEST(UScheme, GraySchemeKeepsTheBuiltInGreys)
{
    auto* scheme = new UGrayScheme;
    scheme->loadColors();
    // The loaded plain scheme above has the theme's greys for these two. This class keeps its own,
    // and its list selection too, but still takes the platform highlight for the selection.
    EXPECT_EQ(scheme->getColor(UScheme::kButtonFace), UColor(kGray20));
    EXPECT_EQ(scheme->getColor(UScheme::kWindowBack), UColor(kGray20));
    EXPECT_EQ(scheme->getColor(UScheme::kSelect), kHighlight);
    EXPECT_EQ(scheme->getColor(UScheme::kListSelect), UColor(kGray30));
    EXPECT_STREQ(scheme->getClassName(), "UGrayScheme");
    EXPECT_TRUE(scheme->isKindOf("UScheme"));
    EXPECT_TRUE(scheme->isKindOf("CmObject"));
    // A clone made through the base class must still be a gray scheme, or it would lose these
    // rules.
    CmObject* copy = scheme->clone();
    EXPECT_STREQ(copy->getClassName(), "UGrayScheme");
    copy->release();
    scheme->release();
}

TEST(UScheme, LoadFontsGivesTableSizesAndStylesWithAFallbackFace)
{
    // Declared before the scheme, so the shortened font list stays installed until the scheme has
    // been released.
    FontsWithoutTwoFaces fonts;
    LoadedScheme s;
    // Wrong values on purpose: loadFonts is expected to set both metrics again, to 15 and 23, as
    // checked at the end.
    s.scheme->setMetric(UScheme::kScrollBarWidth, 99).setMetric(UScheme::kTabHeight, 99);
    s.scheme->loadFonts();
    // In id order; the large data font, 14 points, is the one bold entry.
    const int32 sizes[] = {13, 11, 10, 9, 11, 10, 14, 12, 9, 11, 12, 11, 12, 10};
    for (int32 id = 0; id < UScheme::kFontCount; ++id)
    {
        const UFont& font = s.scheme->getFont(id);
        EXPECT_EQ(font.getSize(), sizes[id]) << UScheme::getFontName(id);
        EXPECT_EQ(font.getStyle(), id == UScheme::kLargeDataFont ? UFont::kBold : 0);
        // "Monaco" and "Charcoal" are not in the font table: they fall back.
        EXPECT_STREQ(font.getName(), UFontTable::instance()->findFont("Lucida Grande")->getName());
    }
    EXPECT_EQ(s.scheme->getMetric(UScheme::kScrollBarWidth), 15);
    EXPECT_EQ(s.scheme->getMetric(UScheme::kTabHeight), 23);
}

TEST(UScheme, JapaneseFontsTakeTheJapaneseFace)
{
    UFont* osaka = UFontTable::instance()->findFont("Osaka");
    if (!osaka)
        GTEST_SKIP() << "the font table has no Japanese face here";
    const int32 before = ULanguageInfo::getLanguage();
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    LoadedScheme s;
    // The language matters while the fonts are loaded, so it can be set back at once; the scheme
    // keeps the faces it chose.
    ULanguageInfo::setLanguage(before);
    for (int32 id = 0; id < UScheme::kFontCount; ++id)
        EXPECT_STREQ(s.scheme->getFont(id).getName(), osaka->getName());
    EXPECT_EQ(s.scheme->getFont(UScheme::kMessageFont).getSize(), 13);
    EXPECT_EQ(s.scheme->getFont(UScheme::kLargeDataFont).getStyle(), UFont::kBold);
}

TEST(UScheme, SkinColoursAreFoundByNameAndFallBack)
{
    LoadedScheme s;
    UColor color(kBlack);
    EXPECT_FALSE(s.scheme->findSkinColor("valuebar", color));
    EXPECT_EQ(color, UColor(kBlack));  // untouched
    // When the name is missing, getSkinColor fills in the fallback but still returns false, while
    // findSkinColor leaves the colour alone. The return value is how a caller tells a real skin
    // colour from a fallback.
    EXPECT_FALSE(s.scheme->getSkinColor("valuebar", kBlue, color));
    EXPECT_EQ(color, UColor(kBlue));

    s.scheme->setSkinColor("valuebar", UColor(0x102030u));
    // Setting the same name again replaces the entry, so the count stays at 1.
    s.scheme->setSkinColor("valuebar", UColor(0x405060u));
    EXPECT_EQ(s.scheme->getSkinColors().getCount(), 1);
    EXPECT_TRUE(s.scheme->getSkinColor("valuebar", kBlue, color));
    EXPECT_EQ(color.getRGB(), 0x405060u);

    EXPECT_FALSE(s.scheme->getSkinColorRGB("other", 0xABCDEFu, color));
    EXPECT_EQ(color.getRGB(), 0xABCDEFu);
    // The fallback can also be an RGB value or, as here, the scheme's own entry for an id.
    EXPECT_FALSE(s.scheme->getSkinColorOrScheme("other", UScheme::kListBack, color));
    EXPECT_EQ(color, s.scheme->getColor(UScheme::kListBack));
    EXPECT_TRUE(s.scheme->getSkinColorOrScheme("valuebar", UScheme::kListBack, color));
    EXPECT_EQ(color.getRGB(), 0x405060u);

    // Loading the defaults empties the list of skin colours, and the lookup falls back again.
    s.scheme->loadDefaults();
    EXPECT_EQ(s.scheme->getSkinColors().getCount(), 0);
    EXPECT_FALSE(s.scheme->getSkinColor("valuebar", kBlue, color));
    EXPECT_EQ(color, UColor(kBlue));
}

TEST(UScheme, LoadFromSkinSetsEntriesByKeyAndKeepsOtherColours)
{
    LoadedScheme s;
    FTagNode schemeNode("scheme");
    auto* listBack = new FColorNode("listback");
    listBack->setColor(UColor(0x336699u));
    schemeNode.appendChild(listBack);
    // No scheme entry has this key, so the colour is kept as a skin colour under its name.
    auto* valueBar = new FColorNode("valuebar");
    valueBar->setColor(UColor(0x010203u));
    schemeNode.appendChild(valueBar);
    schemeNode.appendChild(new FSizeNode("margin", 12));
    // An unknown metric has nowhere to go, and the load still succeeds.
    schemeNode.appendChild(new FSizeNode("nosuchmetric", 77));
    auto* familyFont = new FFontNode("label");
    familyFont->setFace("NoSuchFace, Helvetica");
    familyFont->setSize(17);
    familyFont->setStyle(UFont::kItalic);
    schemeNode.appendChild(familyFont);
    auto* tableFont = new FFontNode("data");
    // The blanks around the name must not keep the face from being found in the font table.
    tableFont->setFace(" Lucida Grande ");
    tableFont->setSize(21);
    schemeNode.appendChild(tableFont);
    auto* unknownFace = new FFontNode("list");
    unknownFace->setFace("NoSuchFace");
    schemeNode.appendChild(unknownFace);
    schemeNode.appendChild(new FTagNode("plain"));
    auto* cursor = new FTagNode("cursor");
    schemeNode.appendChild(cursor);

    // A copy, as getFont gives a reference into the scheme that would change together with it.
    const UFont listBefore(s.scheme->getFont(UScheme::kListFont));
    EXPECT_TRUE(s.scheme->loadFromSkin(schemeNode));

    EXPECT_EQ(s.scheme->getColor(UScheme::kListBack).getRGB(), 0x336699u);
    EXPECT_EQ(s.scheme->getPen(UScheme::kListBack).getColor().getRGB(), 0x336699u);
    UColor color;
    EXPECT_TRUE(s.scheme->getSkinColor("valuebar", kBlue, color));
    EXPECT_EQ(color.getRGB(), 0x010203u);
    EXPECT_EQ(s.scheme->getMetric(UScheme::kMargin), 12);
    EXPECT_EQ(s.scheme->getFont(UScheme::kLabelFont).getSize(), 17);
    EXPECT_EQ(s.scheme->getFont(UScheme::kLabelFont).getStyle(), UFont::kItalic);
    EXPECT_EQ(s.scheme->getFont(UScheme::kDataFont).getSize(), 21);
    EXPECT_STREQ(s.scheme->getFont(UScheme::kDataFont).getName(),
                 UFontTable::instance()->findFont("Lucida Grande")->getName());
    // This node names an unknown face and sets no size, so the font keeps the size it had.
    EXPECT_EQ(s.scheme->getFont(UScheme::kListFont).getSize(), listBefore.getSize());

    // A skin reloaded from scratch forgets the skin colours.
    s.scheme->loadDefaults();
    EXPECT_FALSE(s.scheme->getSkinColor("valuebar", kBlue, color));
    EXPECT_EQ(color, UColor(kBlue));
}

TEST(UScheme, ColorThemeItemsNeedThePrefixAndAKnownKey)
{
    LoadedScheme s;
    const UColor listBack = s.scheme->getColor(UScheme::kListBack);
    const UColor frame = s.scheme->getColor(UScheme::kFrame);
    UColorTheme theme("UColorTheme");
    // The second argument asks for the item to be created when it is absent. Neither this name nor
    // the next one reaches the scheme, and applying the theme still reports success.
    theme.findItem("listback", true)->set(1, 0, 0);        // no prefix: ignored
    theme.findItem("scheme.nosuchcolor", true)->set(1, 0, 0);
    EXPECT_TRUE(s.scheme->applyColorTheme(theme));
    EXPECT_EQ(s.scheme->getColor(UScheme::kListBack), listBack);

    theme.findItem("scheme.listback", true)->set(0.5f, 2.0f, -1.0f);  // limited to 0..1
    theme.findItem("scheme.frame", true)->set(0, 0, 1);
    s.scheme->applyColorTheme(theme);
    const UColor& changed = s.scheme->getColor(UScheme::kListBack);
    // The parts are limited to 0 to 1, scaled by 255 and cut to whole numbers: 0.5 gives 127, 2.0
    // gives 255 and -1.0 gives 0. The result goes into the high byte, hence the factor 256.
    EXPECT_EQ(changed.getRed(), 127 * 256);
    EXPECT_EQ(changed.getGreen(), 255 * 256);
    EXPECT_EQ(changed.getBlue(), 0);
    EXPECT_EQ(s.scheme->getPen(UScheme::kListBack).getColor(), changed);
    EXPECT_NE(s.scheme->getColor(UScheme::kFrame), frame);
    EXPECT_EQ(s.scheme->getColor(UScheme::kFrame).getBlue(), 255 * 256);
}

TEST(UScheme, WritesOneNodePerIdAndReplacesOnlyItsKind)
{
    LoadedScheme s;
    s.scheme->setMetric(UScheme::kTabWidth, 61);
    FTagNode node("scheme");
    node.appendChild(new FColorNode("stale"));
    node.appendChild(new FTagNode("keep"));
    s.scheme->writeColors(node, false);
    // Without replacing, the colours are appended to the two nodes already there, the stale colour
    // included.
    EXPECT_EQ(node.countChildren(), 2 + UScheme::kColorCount);

    s.scheme->writeColors(node, true);  // the stale and the first written go
    s.scheme->writeFonts(node, true);
    s.scheme->writeMetrics(node, true);
    // Replacing removes the nodes of the kind being written and no others. The plain node moves to
    // the front, followed by colours, fonts and metrics in the order of the calls. The index sums
    // below depend on that order and on one node per id.
    ASSERT_EQ(node.countChildren(), 1 + UScheme::kColorCount + UScheme::kFontCount + UScheme::kMetricCount);
    EXPECT_STREQ(node.getChild(0)->getName(), "keep");
    auto* firstColor = static_cast<FColorNode*>(node.getChild(1));
    // The tag is what tells that the cast above fits the node.
    EXPECT_EQ(firstColor->getTagIndex(), FTagNode::kColor);
    EXPECT_STREQ(firstColor->getName(), "buttonface");
    EXPECT_EQ(firstColor->getColor(), s.scheme->getColor(UScheme::kButtonFace));
    auto* largeData = static_cast<FFontNode*>(node.getChild(1 + UScheme::kColorCount + UScheme::kLargeDataFont));
    EXPECT_STREQ(largeData->getName(), "largedata");
    EXPECT_EQ(largeData->getSize(), 14);
    EXPECT_EQ(largeData->getStyle(), UFont::kBold);
    auto* tabWidth = static_cast<FSizeNode*>(
        node.getChild(1 + UScheme::kColorCount + UScheme::kFontCount + UScheme::kTabWidth));
    EXPECT_STREQ(tabWidth->getName(), "tabwidth");
    EXPECT_EQ(tabWidth->getValue(), 61);

    // What was written reads back into another scheme.
    UScheme other;
    // Reading the nodes back into an unloaded scheme shows that keys and values are complete
    // without help from the theme.
    other.loadFromSkin(node);
    EXPECT_EQ(other.getMetric(UScheme::kTabWidth), 61);
    EXPECT_EQ(other.getColor(UScheme::kSelect), s.scheme->getColor(UScheme::kSelect));
    EXPECT_EQ(other.getFont(UScheme::kLargeDataFont).getSize(), 14);
}

TEST(UScheme, SkinColorHueChangesSchemeAndDescription)
{
    LoadedScheme s;
    UIWizard* wizard = UIWizard::instance();
    s.scheme->setSkinColor("accent", UColor(255 * 256, 0, 0));
    // Pure red has hue 0. Turning it to 120 gives green and keeps saturation and value.
    UColor& result = UScheme::setSkinColorHue("accent", 120, *s.scheme);
    UColor hsv;
    EXPECT_TRUE(s.scheme->findSkinColor("accent", hsv));
    int32 hue = 0, saturation = 0, value = 0;
    hsv.getHSV(hue, saturation, value);
    // A hue that has gone through RGB and back may be off by rounding, so a difference of 1 is
    // accepted.
    EXPECT_NEAR(hue, 120, 1);
    EXPECT_EQ(result, hsv);
    UColor described;
    // The new colour also goes into the skin's description, so that the description and the scheme
    // agree.
    EXPECT_TRUE(wizard->getDescription()->getColor("accent", described));
    EXPECT_EQ(described, hsv);
    // The same process-wide colour every time; unchanged for an unknown name.
    EXPECT_EQ(&UScheme::setSkinColorHue("nosuchcolor", 10, *s.scheme), &result);
    EXPECT_EQ(result, hsv);
}

TEST(UScheme, CreateControlMakesTheStandardControls)
{
    LoadedScheme s;
    const URect frame(0, 0, 80, 20);
    struct Case
    {
        int32 kind;
        const char* className;
    };
    const Case cases[] = {{0, "UTextButton"}, {1, "UHelpButton"}, {2, "UCheckBox"},
                          {3, "URadioButton"}, {4, "UScrollBar"}, {5, "USlider"}};
    for (const Case& c : cases)
    {
        // Starts with the test's own reference. A control that uses the value adds a second, and
        // releasing the control must bring the count back to 1.
        auto* value = new UValue;
        UControl* control = s.scheme->createControl(c.kind, frame, 0, value, "Title");
        ASSERT_NE(control, nullptr) << c.kind;
        EXPECT_STREQ(control->getClassName(), c.className);
        EXPECT_TRUE(control->isKindOf("UControl"));
        if (c.kind == UScheme::kCheckBox || c.kind == UScheme::kRadioButton)
        {
            // Check boxes and radio buttons are as wide as their box and title.
            auto* box = static_cast<UCheckBoxBase*>(control);
            UScheme* boxScheme = box->getScheme();
            const UFont font = boxScheme ? boxScheme->getFont(UScheme::kLabelFont) : UFont();
            // The width given in the frame, 80, is replaced by the box size, 10 for the gaps and
            // the measured title. The font must be the one the box itself uses, and a box without
            // a scheme is measured with a default font.
            EXPECT_EQ(control->getFrame().getWidth(), box->getBoxSize() + 10 + UFont::getStringWidth(font, "Title"));
        }
        else
            EXPECT_EQ(control->getFrame().getWidth(), 80);
        // The help button does not take the value, so its checks are left out; the count of 1
        // further down holds for it too.
        if (c.kind != 1)
        {
            EXPECT_EQ(control->getValue(), value);
            EXPECT_EQ(value->getRefCount(), 2);
        }
        control->release();
        EXPECT_EQ(value->getRefCount(), 1);
        value->release();
    }
    auto* help = static_cast<UHelpButton*>(s.scheme->createControl(1, frame, 0, nullptr, "window/windows"));
    // For a help button the title argument is the topic to open, and the button is labelled "Help"
    // regardless.
    EXPECT_STREQ(help->getHelpTopic(), "window/windows");
    EXPECT_STREQ(help->getTitle(), "Help");
    help->release();
    // Kinds outside 0 to 5 make no control, so callers have to expect a null pointer.
    for (int32 kind : {6, 7, -1})
        EXPECT_EQ(s.scheme->createControl(kind, frame, 0, nullptr, "x"), nullptr) << kind;
}

TEST(UScheme, ClonesAreIndependent)
{
    LoadedScheme s;
    s.scheme->setSkinColor("valuebar", UColor(0x112233u));
    s.scheme->setMetric(UScheme::kMargin, 5);
    s.scheme->setTransparentColor(UColor(0x00FF00u));
    auto* copy = static_cast<UScheme*>(s.scheme->clone());
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(copy->getColor(UScheme::kSelect), s.scheme->getColor(UScheme::kSelect));
    EXPECT_EQ(copy->getMetric(UScheme::kMargin), 5);
    EXPECT_EQ(copy->getTransparentColor().getRGB(), 0x00FF00u);
    EXPECT_EQ(copy->getFont(UScheme::kMessageFont).getSize(), 13);

    // Each kind of entry is changed in the copy and then looked up in the original, which must not
    // share pens, brushes, fonts or the list of skin colours with it.
    copy->getPen(UScheme::kFrame).setColor(UColor(kWhite));
    copy->getBrush(UScheme::kFrame).setColor(UColor(kBlue));
    copy->setMetric(UScheme::kMargin, 9);
    copy->setSkinColor("valuebar", UColor(0x445566u));
    copy->getFont(UScheme::kMessageFont).setSize(30);
    EXPECT_EQ(s.scheme->getPen(UScheme::kFrame).getColor(), UColor(kBlack));
    EXPECT_EQ(s.scheme->getColor(UScheme::kFrame), UColor(kBlack));
    EXPECT_EQ(s.scheme->getMetric(UScheme::kMargin), 5);
    UColor color;
    s.scheme->findSkinColor("valuebar", color);
    EXPECT_EQ(color.getRGB(), 0x112233u);
    EXPECT_EQ(s.scheme->getFont(UScheme::kMessageFont).getSize(), 13);
    copy->release();
}

TEST(UScheme, CurrentSchemeFallsBackToTheDefault)
{
    // Both pointers belong to the process and are kept for restoring. The schemes below are on the
    // stack, and a pointer left to one of them would be invalid after the test.
    UScheme* savedDefault = UScheme::getDefaultScheme();
    UScheme* savedCurrent = UScheme::getCurrentScheme();
    UScheme application;
    UScheme window;
    UScheme::setDefaultScheme(&application);
    // With no current scheme, getScheme answers the default one; a current scheme takes
    // precedence.
    UScheme::setCurrentScheme(nullptr);
    EXPECT_EQ(UScheme::getScheme(), &application);
    UScheme::setCurrentScheme(&window);
    EXPECT_EQ(UScheme::getScheme(), &window);
    UScheme::setCurrentScheme(savedCurrent);
    UScheme::setDefaultScheme(savedDefault);
}

TEST(UScheme, IdsOutsideTheTablesHaveADefinedAnswer)
{
    LoadedScheme s;
    // Comparing addresses shows that an id outside the table gives entry 0 itself and not an equal
    // copy.
    EXPECT_EQ(&s.scheme->getColor(-1), &s.scheme->getColor(0));
    EXPECT_EQ(&s.scheme->getPen(39), &s.scheme->getPen(0));
    EXPECT_EQ(&s.scheme->getBrush(1000), &s.scheme->getBrush(0));
    EXPECT_EQ(&s.scheme->getFont(14), &s.scheme->getFont(0));
    EXPECT_EQ(s.scheme->getMetric(16), s.scheme->getMetric(0));
    // Writing differs from reading: a metric outside the table is dropped and does not land in
    // entry 0, which keeps its 8.
    s.scheme->setMetric(16, 99).setMetric(-1, 99);
    EXPECT_EQ(s.scheme->getMetric(0), 8);
    EXPECT_EQ(UScheme::getDefaultColorIndex(99), kBlack);
}

}  // namespace
