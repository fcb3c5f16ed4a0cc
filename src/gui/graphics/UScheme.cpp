/*
 * Holds the look of the user interface as pens, brushes, fonts and metrics indexed by id, plus a
 * list of skin colours found by name. Constant tables give each id its key and default;
 * loadDefaults starts from them and asks the platform theme for better values, then loadFromSkin
 * and applyColorTheme can overwrite single entries by key. The write methods turn the entries back
 * into skin nodes with the same keys. Pens and brushes are set together through setSchemeColor,
 * while readers of a scheme colour get the brush's.
 */
#include "gui/graphics/UScheme.h"

#include <algorithm>
#include <cstring>

#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/URadioButton.h"
#include "gui/controls/UScrollBar.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UTextButton.h"
#include "gui/graphics/URect.h"
#include "gui/views/UHelpButton.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/DrawTheme.h"
#include "skin/FColorNode.h"
#include "skin/FCursorNode.h"
#include "skin/FFontNode.h"
#include "skin/FSizeNode.h"
#include "skin/theme/UColorTheme.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

// Both start null, and getScheme prefers currentScheme, so it returns null until one of them is
// set.
UScheme* UScheme::defaultScheme = nullptr;
UScheme* UScheme::currentScheme = nullptr;

namespace {

// Named colour indexes of the defaults.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kGray10 = 3;
constexpr int kGray20 = 4;
constexpr int kGray30 = 5;
constexpr int kGray50 = 7;
constexpr int kGray60 = 8;
constexpr int kGray70 = 9;
constexpr int kGray80 = 10;
constexpr int kRed = 12;
constexpr int kBlue = 18;
constexpr int kLightYellow = 25;

// Chooses the platform call that themeNumber is passed to; with kNoTheme the number is ignored and
// the default colour stands.
enum ThemeSource
{
    kNoTheme,
    kThemeBrush,
    kThemeText,
};

struct ColorEntry
{
    const char* key;
    int defaultColor;
    ThemeSource source;
    int themeNumber;
};

// A row's position is its id: findKey returns the index, and pens and brushes use the same one, so
// "windowback" is 17. Rows must stay in the order of the ids in the class. A missing row would
// leave a null key, which findKey would pass to strcmp.
constexpr ColorEntry kColors[UScheme::kColorCount] = {
    {"buttonface", kGray20, kThemeBrush, 29},
    {"buttonhilight", kWhite, kThemeBrush, 35},
    {"buttontop", kWhite, kThemeBrush, 33},
    {"buttonbottom", kGray60, kThemeBrush, 32},
    {"buttontop2", kWhite, kThemeBrush, 35},
    {"buttonbottom2", kGray80, kThemeBrush, 34},
    {"frame", kBlack, kNoTheme, 0},
    {"frametop", kWhite, kNoTheme, 0},
    {"framebottom", kGray50, kNoTheme, 0},
    {"frame2", kBlack, kNoTheme, 0},
    {"frametop2", kWhite, kNoTheme, 0},
    {"framebottom2", kGray50, kNoTheme, 0},
    {"datafieldback", kWhite, kThemeBrush, 26},
    {"datafieldfore", kBlack, kNoTheme, 0},
    {"datafieldforeinactive", kGray50, kNoTheme, 0},
    {"datafieldtop", kGray80, kNoTheme, 0},
    {"datafieldbottom", kWhite, kNoTheme, 0},
    {"windowback", kGray20, kThemeBrush, 15},
    {"dialogback", kGray20, kThemeBrush, 1},
    {"panelback", kGray20, kThemeBrush, 7},
    {"labelcolor", kBlack, kThemeText, 1},
    {"labelcolorinactive", kGray50, kThemeText, 2},
    {"workarea", kGray10, kThemeBrush, 26},
    {"multipane", kGray10, kThemeBrush, 1},
    {"focus", kGray70, kThemeBrush, 19},
    {"select", kRed, kNoTheme, 0},
    {"text", kBlack, kNoTheme, 0},
    {"textselect", kBlack, kNoTheme, 0},
    {"listback", kWhite, kThemeBrush, 10},
    {"listfore", kBlack, kThemeText, 22},
    {"listselect", kGray30, kThemeBrush, 19},
    {"listselecttext", kBlack, kThemeText, 22},
    {"tooltipback", kLightYellow, kNoTheme, 0},
    {"tooltipfore", kBlack, kNoTheme, 0},
    {"menuback", kGray20, kThemeBrush, 54},
    {"hyperlink", kBlue, kNoTheme, 0},
    {"preferenceheader", kGray70, kNoTheme, 0},
    {"sortmarker", kGray50, kNoTheme, 0},
    {"datafieldledback", kBlack, kNoTheme, 0},
};

struct MetricEntry
{
    const char* key;
    int32 defaultValue;
};

// Indexed by metric id like kColors, so the rows must follow the ids: "margin" is 0 and
// "scrollbarwidth" is 6.
constexpr MetricEntry kMetrics[UScheme::kMetricCount] = {
    {"margin", 8},          {"buttonheight", 26},     {"buttonwidth", 82},       {"datafieldheight", 20},
    {"datafieldwidth", 80}, {"datafieldborder", 2},   {"scrollbarwidth", 15},    {"listrowheight", 14},
    {"radiobuttonheight", 18}, {"checkboxheight", 18}, {"texteditframe", 2},     {"listboxframe", 2},
    {"tabheight", 23},      {"tabwidth", 50},         {"taboverlap", 3},         {"columnheaderheight", 16},
};

struct FontEntry
{
    const char* key;
    const char* face;
    int32 size;
    int16 style;
};

// Indexed by font id. The face is only a wish: loadFonts may put another one in its place, but
// size and style are applied whichever face is found.
constexpr FontEntry kFonts[UScheme::kFontCount] = {
    {"message", "Lucida Grande", 13, 0},  {"label", "Lucida Grande", 11, 0},
    {"smalllabel", "Lucida Grande", 10, 0}, {"tinylabel", "Lucida Grande", 9, 0},
    {"data", "Lucida Grande", 11, 0},     {"smalldata", "Lucida Grande", 10, 0},
    {"largedata", "Lucida Grande", 14, 1}, {"monospaced", "Monaco", 12, 0},
    {"smallmonospaced", "Monaco", 9, 0},  {"list", "Lucida Grande", 11, 0},
    {"tab", "Lucida Grande", 12, 0},      {"column", "Lucida Grande", 11, 0},
    {"songpos", "Charcoal", 12, 0},       {"smallsongpos", "Charcoal", 10, 0},
};

constexpr const char* kDefaultFace = "Lucida Grande";
constexpr const char* kJapaneseFace = "Osaka";
constexpr const char* kThemePrefix = "scheme.";

// Theme numbers of the platform: the primary highlight brush, the scroll bar
// width and the large tab height.
constexpr int kThemeHighlightBrush = -3;
constexpr int kThemeScrollBarWidth = 0;
constexpr int kThemeLargeTabHeight = 10;

// The array's length is deduced from the table, so one search serves all three. Keys match
// exactly, including case; a null or unknown key gives -1, which callers must test before
// indexing.
template<size_t N, typename Entry>
int32 findKey(const Entry (&table)[N], const char* key)
{
    if (!key)
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(table[i].key, key) == 0)
            return int32(i);
    return -1;
}

UColor toColor(const tw::platform::RgbColor16& rgb)
{
    return UColor(rgb.red, rgb.green, rgb.blue);
}

// Null counts as the empty name on both sides, which agrees with USkinColorEntry storing a null
// name as "".
bool sameName(const char* a, const char* b)
{
    FString name;
    name = a ? a : "";
    return name.compare(b ? b : "", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------- USkinColorEntry

USkinColorEntry::USkinColorEntry() = default;

USkinColorEntry::USkinColorEntry(const char* entryName, const UColor& entryColor)
{
    name = entryName ? entryName : "";
    color = entryColor;
}

USkinColorEntry::USkinColorEntry(const USkinColorEntry& other) : CmObject()
{
    name = other.name;
    color = other.color;
}

USkinColorEntry::~USkinColorEntry() = default;

CmObject* USkinColorEntry::clone() const
{
    return new USkinColorEntry(*this);
}

// ---------------------------------------------------------------- construction

UScheme::UScheme()
{
    // Metrics get their defaults here because loadDefaults does not reset them: loadFonts replaces
    // at most the scroll bar width and the tab height. Pens, brushes and fonts are not filled from
    // the tables until a load method runs.
    for (int32 id = 0; id < kMetricCount; ++id)
        metrics[id] = kMetrics[id].defaultValue;
    transparentColor = UColor(kWhite);
    // The list owns its entries, so setSkinColor can add a new one without keeping a pointer to
    // delete later.
    skinColors.setOwnership(CmContainer::kOwned);
}

UScheme::UScheme(const UScheme& other) : CmObject()
{
    for (int32 id = 0; id < kColorCount; ++id)
    {
        pens[id] = other.pens[id];
        brushes[id] = other.brushes[id];
    }
    for (int32 id = 0; id < kFontCount; ++id)
        fonts[id] = other.fonts[id];
    for (int32 id = 0; id < kMetricCount; ++id)
        metrics[id] = other.metrics[id];
    transparentColor = other.transparentColor;
    skinColors.setOwnership(CmContainer::kOwned);
    // Each entry is cloned because setSkinColor changes entries in place; with shared entries a
    // change in one scheme would show in the other, and both lists would own the same object.
    for (int32 i = 0; i < other.skinColors.getCount(); ++i)
        skinColors.add(other.skinColors.at(i)->clone());
}

UScheme::~UScheme() = default;

CmObject* UScheme::clone() const
{
    return new UScheme(*this);
}

UScheme* UScheme::getScheme()
{
    return currentScheme ? currentScheme : defaultScheme;
}

// ---------------------------------------------------------------- key tables

int32 UScheme::getColorId(const char* key)
{
    return findKey(kColors, key);
}

int32 UScheme::getMetricId(const char* key)
{
    return findKey(kMetrics, key);
}

int32 UScheme::getFontId(const char* key)
{
    return findKey(kFonts, key);
}

const char* UScheme::getColorName(int32 id)
{
    return id >= 0 && id < kColorCount ? kColors[id].key : nullptr;
}

const char* UScheme::getMetricName(int32 id)
{
    return id >= 0 && id < kMetricCount ? kMetrics[id].key : nullptr;
}

const char* UScheme::getFontName(int32 id)
{
    return id >= 0 && id < kFontCount ? kFonts[id].key : nullptr;
}

int32 UScheme::getDefaultColorIndex(int32 id)
{
    return id >= 0 && id < kColorCount ? kColors[id].defaultColor : kBlack;
}

int32 UScheme::getDefaultMetric(int32 id)
{
    return id >= 0 && id < kMetricCount ? kMetrics[id].defaultValue : 0;
}

// ---------------------------------------------------------------- entries

namespace {
// Maps a bad id to entry 0, so the getters can always return a reference. For example,
// getMetric(-1) gives the "margin" value and getColor(-1) the "buttonface" colour. The setters
// ignore a bad id instead, so entry 0 is not overwritten by mistake.
int32 within(int32 id, int32 count)
{
    return id >= 0 && id < count ? id : 0;
}
}  // namespace

// The reference leads into the brush: a change made through it does not reach the pen of the same
// id. Use setSchemeColor to keep the two equal.
UColor& UScheme::getColor(int32 id)
{
    return brushes[within(id, kColorCount)].getColor();
}

UBrush& UScheme::getBrush(int32 id)
{
    return brushes[within(id, kColorCount)];
}

UPen& UScheme::getPen(int32 id)
{
    return pens[within(id, kColorCount)];
}

UFont& UScheme::getFont(int32 id)
{
    return fonts[within(id, kFontCount)];
}

int32 UScheme::getMetric(int32 id) const
{
    return metrics[within(id, kMetricCount)];
}

UScheme& UScheme::setMetric(int32 id, int32 value)
{
    if (id >= 0 && id < kMetricCount)
        metrics[id] = value;
    return *this;
}

void UScheme::setSchemeColor(int32 id, const UColor& color)
{
    if (id < 0 || id >= kColorCount)
        return;
    pens[id].setColor(color);
    brushes[id].setColor(color);
}

// ---------------------------------------------------------------- skin colours

bool UScheme::findSkinColor(const char* name, UColor& color) const
{
    // On a miss the caller's colour is left untouched; the three getSkinColor variants then fill
    // in their own fallback.
    for (int32 i = 0; i < skinColors.getCount(); ++i)
    {
        const auto* entry = static_cast<const USkinColorEntry*>(skinColors.at(i));
        if (sameName(entry->getName(), name))
        {
            color = entry->getColor();
            return true;
        }
    }
    return false;
}

// The colour is set either way; the result only tells whether it came from the skin list (true) or
// from the fallback.
bool UScheme::getSkinColor(const char* name, int32 namedColorIndex, UColor& color) const
{
    if (findSkinColor(name, color))
        return true;
    color = UColor(namedColorIndex);
    return false;
}

bool UScheme::getSkinColorRGB(const char* name, uint32 packed, UColor& color) const
{
    if (findSkinColor(name, color))
        return true;
    // The unsigned type matters: getSkinColor passes an int32 named index to UColor at this point,
    // while here the value is a packed colour.
    color = UColor(packed);
    return false;
}

bool UScheme::getSkinColorOrScheme(const char* name, int32 colorId, UColor& color)
{
    if (findSkinColor(name, color))
        return true;
    // An unknown colorId falls back once more, to entry 0, through getColor.
    color = getColor(colorId);
    return false;
}

// Overwrites an entry of the same name rather than adding a second, which keeps names unique, so
// the first match in findSkinColor is the only one.
void UScheme::setSkinColor(const char* name, const UColor& color)
{
    for (int32 i = 0; i < skinColors.getCount(); ++i)
    {
        auto* entry = static_cast<USkinColorEntry*>(skinColors.at(i));
        if (sameName(entry->getName(), name))
        {
            entry->setColor(color);
            return;
        }
    }
    skinColors.add(new USkinColorEntry(name, color));
}

// Changes the hue of an existing skin colour and returns a reference to one shared result. The
// next successful call overwrites that result, so copy it if it must last. When the name is not
// found nothing is changed, and the result still holds the colour of the last success, or a
// default UColor if there was none.
UColor& UScheme::setSkinColorHue(const char* name, int32 hue, UScheme& scheme)
{
    static UColor* result = new UColor;  // one colour for the whole process
    UColor color;
    if (scheme.findSkinColor(name, color))
    {
        color.setHue(hue);
        // findSkinColor handed out a copy, so the new hue has to be written back to the scheme.
        scheme.setSkinColor(name, color);
        // With a wizard running, its description gets the same colour, so the two stay in step.
        if (UIWizard* wizard = UIWizard::getGlobal())
            wizard->getDescription()->setColor(name, color);
        *result = color;
    }
    return *result;
}

// ---------------------------------------------------------------- loading

bool UScheme::loadDefaults()
{
    // Named skin colours have no defaults in the tables, so they are simply dropped;
    // setSchemeColor and the font loop then overwrite the entries that have ids.
    skinColors.removeAll();
    loadColors();
    loadFonts();
    return true;
}

// Gives every id its table colour, replaced where the theme call succeeds. "windowback" starts as
// kGray20 and takes theme brush 15 if there is one; "frame" has kNoTheme and stays black.
bool UScheme::loadColors()
{
    for (int32 id = 0; id < kColorCount; ++id)
    {
        UColor color(kColors[id].defaultColor);
        tw::platform::RgbColor16 theme;
        if (kColors[id].source == kThemeBrush && tw::platform::getThemeBrushColor(kColors[id].themeNumber, theme))
            color = toColor(theme);
        else if (kColors[id].source == kThemeText && tw::platform::getThemeTextColor(kColors[id].themeNumber, theme))
            color = toColor(theme);
        setSchemeColor(id, color);
    }
    tw::platform::RgbColor16 highlight;
    // Must follow the loop, which has just set both entries: kListSelect from its own theme brush,
    // kSelect from the table's red. If the highlight brush is not available, those values remain.
    if (tw::platform::getThemeBrushColor(kThemeHighlightBrush, highlight))
    {
        setSchemeColor(kSelect, toColor(highlight));
        setSchemeColor(kListSelect, toColor(highlight));
    }
    return true;
}

// Picks a face for each font id, then sets the table's size and style. It also reads the two
// metrics that the platform theme can supply.
bool UScheme::loadFonts()
{
    UFontTable* table = UFontTable::instance();
    const bool japanese = ULanguageInfo::getLanguage() == ULanguageInfo::japanese;
    for (int32 id = 0; id < kFontCount; ++id)
    {
        // In Japanese every entry asks for the one Japanese face, the monospaced ones included. If
        // the wanted face is missing, the default face is tried: "songpos" without Charcoal
        // becomes Lucida Grande, still at size 12.
        UFont* face = japanese ? table->findFont(kJapaneseFace) : table->findFont(kFonts[id].face);
        if (!face)
            face = table->findFont(kDefaultFace);
        if (face)
            fonts[id] = *face;
        // Size and style come after the copy, which would otherwise replace them with those of the
        // table's font. With no face found at all, they are applied to the font already there.
        fonts[id].setSize(kFonts[id].size);
        fonts[id].setStyle(kFonts[id].style);
    }
    int32 value = 0;
    // A metric is stored only when the call succeeds, so a failure leaves the earlier value, not
    // 0.
    if (tw::platform::getThemeMetric(kThemeScrollBarWidth, value))
        metrics[kScrollBarWidth] = value;
    if (tw::platform::getThemeMetric(kThemeLargeTabHeight, value))
        metrics[kTabHeight] = value;
    return true;
}

// Overlays the scheme with the node's children; entries the skin does not mention keep their
// values, and for a repeated name the last child wins. The tag index decides the cast, so each
// index must belong to the matching node class. Children of other kinds are skipped.
bool UScheme::loadFromSkin(FTagNode& schemeNode)
{
    for (int32 i = 0; i < schemeNode.countChildren(); ++i)
    {
        FTagNode* child = schemeNode.getChild(i);
        switch (child->getTagIndex())
        {
        case FTagNode::kColor: {
            const auto& node = static_cast<const FColorNode&>(*child);
            const int32 id = getColorId(node.getName());
            // A colour name that is not a scheme key is kept as a skin colour, whereas unknown
            // size and font names are dropped.
            if (id >= 0)
                setSchemeColor(id, node.getColor());
            else
                setSkinColor(node.getName(), node.getColor());
            break;
        }
        case FTagNode::kSize: {
            const auto& node = static_cast<const FSizeNode&>(*child);
            const int32 id = getMetricId(node.getName());
            if (id >= 0)
                metrics[id] = node.getValue();
            break;
        }
        case FTagNode::kFont: {
            const auto& node = static_cast<const FFontNode&>(*child);
            const int32 id = getFontId(node.getName());
            UFont font;
            // The table font is tried only when the family gives none. If both fail, the entry
            // keeps its font instead of taking the empty local one.
            if (id >= 0 && (node.getFamilyFont(font) || node.getTableFont(font)))
                fonts[id] = font;
            break;
        }
        case FTagNode::kCursor: {
            // The description loads the entry's file (loadSchemeCursors).
            const auto& node = static_cast<const FCursorNode&>(*child);
            // Cursors are handed to UCursor through static calls, not stored in this scheme, so
            // copying a scheme does not copy them.
            const int32 id = UCursor::getIdByName(node.getName());
            if (id >= 0 && node.getCursor())
                UCursor::setSkinCursor(id, node.getCursor());
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// Takes over only items named with the prefix. "scheme.windowback" loses its first 7 characters
// and "windowback" gives id 17. Unlike loadFromSkin, it skips a name that is not a key and does
// not add a skin colour.
bool UScheme::applyColorTheme(const UColorTheme& theme)
{
    const size_t prefixLength = std::strlen(kThemePrefix);
    const CmLinkedList& items = theme.getItems();
    for (int32 i = 0; i < items.getCount(); ++i)
    {
        const auto* item = static_cast<const UColorThemeItem*>(items.at(i));
        const char* name = item->getName();
        if (std::strncmp(name, kThemePrefix, prefixLength) != 0)
            continue;
        const int32 id = getColorId(name + prefixLength);
        if (id < 0)
            continue;
        UColor color;
        item->toColor(color);
        setSchemeColor(id, color);
    }
    return true;
}

namespace {

// Takes the node's children of the kind out and destroys them: the node
// owned them, and nothing else holds them once they are out.
void dropChildrenOfKind(FTagNode& node, int32 kind)
{
    // The pointers are collected before the removal, because afterwards the node can no longer be
    // asked for them. Deleting comes last, so the node never holds a destroyed child.
    std::vector<FTagNode*> doomed;
    for (int32 i = 0; i < node.countChildren(); ++i)
        if (node.getChild(i)->getTagIndex() == kind)
            doomed.push_back(node.getChild(i));
    node.removeChildrenOfKind(kind);
    for (FTagNode* child : doomed)
        delete child;
}

}  // namespace

// Writes the brush colours, one node per id; the named skin colours are not written. With replace,
// every colour child goes first, whatever its name. Without it the new nodes follow the old ones,
// and loadFromSkin, where the last child wins, then takes the new values.
void UScheme::writeColors(FTagNode& node, bool replace) const
{
    if (replace)
        dropChildrenOfKind(node, FTagNode::kColor);
    for (int32 id = 0; id < kColorCount; ++id)
    {
        auto* child = new FColorNode(kColors[id].key);
        child->setColor(brushes[id].getColor());
        node.appendChild(child);
    }
}

void UScheme::writeFonts(FTagNode& node, bool replace) const
{
    if (replace)
        dropChildrenOfKind(node, FTagNode::kFont);
    for (int32 id = 0; id < kFontCount; ++id)
    {
        // Written under the table key, which is what getFontId looks up when loadFromSkin reads
        // the node again.
        auto* child = new FFontNode(kFonts[id].key);
        child->setFont(fonts[id]);
        node.appendChild(child);
    }
}

void UScheme::writeMetrics(FTagNode& node, bool replace) const
{
    if (replace)
        dropChildrenOfKind(node, FTagNode::kSize);
    // The current values are written, not the defaults, so sizes taken from the platform theme end
    // up in the skin as fixed numbers.
    for (int32 id = 0; id < kMetricCount; ++id)
        node.appendChild(new FSizeNode(kMetrics[id].key, metrics[id]));
}

// ---------------------------------------------------------------- controls

UControl* UScheme::createControl(int32 kind, const URect& frame, int32 style, UValue* value, const char* title)
{
    // Not every argument reaches every control: the help button gets no value, the check box and
    // radio button ignore style, and the scroll bar and slider ignore title. An unknown kind
    // returns null, so callers must test the result.
    switch (kind)
    {
    case kTextButton:
        return new UTextButton(frame, style, value, title);
    case kHelpButton:
        return new UHelpButton(frame, style, nullptr, title);
    case kCheckBox:
        return new UCheckBox(frame, value, title);
    case kRadioButton:
        return new URadioButton(frame, value, title);
    case kScrollBar:
        return new UScrollBar(frame, style, value);
    case kSlider:
        return new USlider(frame, style, value);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- UGrayScheme

UGrayScheme::UGrayScheme() = default;

// The default copy runs UScheme's copy constructor, so the skin colours are cloned here too.
UGrayScheme::UGrayScheme(const UGrayScheme& other) = default;

UGrayScheme::~UGrayScheme() = default;

CmObject* UGrayScheme::clone() const
{
    return new UGrayScheme(*this);
}

// Uses the table colours alone and asks for no theme brush or text colour, so the controls stay
// grey whatever the platform theme is.
bool UGrayScheme::loadColors()
{
    for (int32 id = 0; id < kColorCount; ++id)
        setSchemeColor(id, UColor(getDefaultColorIndex(id)));
    // Set after the loop, which would otherwise put the table's red back. Only kSelect follows the
    // system highlight; kListSelect keeps kGray30, unlike in UScheme::loadColors.
    setSchemeColor(kSelect, toColor(tw::platform::getHighlightColor()));
    return true;
}
