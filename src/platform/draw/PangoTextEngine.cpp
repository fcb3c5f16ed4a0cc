#include "platform/draw/CairoDraw.h"
#include "platform/draw/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>
#include <strings.h>

namespace tw::platform {
namespace {

// The classic face names the drawing layer asks for, with the generic
// family fontconfig falls back to when no face of that name is installed.
struct ClassicFace
{
    const char* name;
    const char* generic;
};

constexpr ClassicFace classicFaces[] = {
    {"Lucida Grande", "sans-serif"}, {"Geneva", "sans-serif"},  {"Helvetica", "sans-serif"},
    {"Courier", "monospace"},        {"Times Roman", "serif"},  {"Symbol", "sans-serif"},
    {"Chicago", "sans-serif"},       {"Monaco", "monospace"},   {"Osaka", "sans-serif"},
    {"Charcoal", "sans-serif"},
};

// Sizes beyond this many points only cost memory in the glyph caches.
constexpr double maxTextSize = 4096;

struct Face
{
    std::string name;    // full display name
    std::string family;  // Pango family list
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle slant = PANGO_STYLE_NORMAL;
    PangoStretch stretch = PANGO_STRETCH_NORMAL;
};

PangoWeight weightOf(int fcWeight)
{
    if (fcWeight >= FC_WEIGHT_BOLD)
        return PANGO_WEIGHT_BOLD;
    if (fcWeight >= FC_WEIGHT_DEMIBOLD)
        return PANGO_WEIGHT_SEMIBOLD;
    if (fcWeight <= FC_WEIGHT_LIGHT)
        return PANGO_WEIGHT_LIGHT;
    return PANGO_WEIGHT_NORMAL;
}

PangoStretch stretchOf(int fcWidth)
{
    if (fcWidth <= FC_WIDTH_CONDENSED)
        return PANGO_STRETCH_CONDENSED;
    if (fcWidth >= FC_WIDTH_EXPANDED)
        return PANGO_STRETCH_EXPANDED;
    return PANGO_STRETCH_NORMAL;
}

std::string stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value)
        return reinterpret_cast<const char*>(value);
    return {};
}

Face faceOf(FcPattern* pattern)
{
    Face face;
    face.family = stringOf(pattern, FC_FAMILY);
    face.name = stringOf(pattern, FC_FULLNAME);
    if (face.name.empty())
    {
        face.name = face.family;
        const std::string style = stringOf(pattern, FC_STYLE);
        if (!style.empty() && style != "Regular" && style != "Book")
            face.name += " " + style;
    }
    int value = 0;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch)
        face.weight = weightOf(value);
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch && value != FC_SLANT_ROMAN)
        face.slant = value == FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_ITALIC;
    if (FcPatternGetInteger(pattern, FC_WIDTH, 0, &value) == FcResultMatch)
        face.stretch = stretchOf(value);
    return face;
}

PangoFontDescription* describe(const Face& face, double size, const TextStyle* style)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_weight(description, style && style->bold ? PANGO_WEIGHT_BOLD : face.weight);
    pango_font_description_set_style(description, style && style->italic ? PANGO_STYLE_ITALIC : face.slant);
    PangoStretch stretch = face.stretch;
    if (style && style->condensed)
        stretch = PANGO_STRETCH_CONDENSED;
    else if (style && style->extended)
        stretch = PANGO_STRETCH_EXPANDED;
    pango_font_description_set_stretch(description, stretch);
    // At 72 dpi a point is a pixel: the size is given in user-space units.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

// Texts laid out for every layout of the engine, most recently used first:
// a label drawn again, or measured and then drawn, costs a look-up instead of
// a layout. Bounded; when full, the text used longest ago gives its Pango
// layout to the next new one. Keys are (the layout holder, the UTF-8 text).
// The entries live in one array, chained in order of use, and are found
// through an open-addressed table of their indices: a text laid out anew,
// as every text that differs from the ones before is, allocates nothing
// here (an entry's text keeps its capacity).
class LaidOutTexts
{
public:
    static constexpr size_t kCapacity = 256;

    LaidOutTexts() : entries_(kCapacity), slots_(kSlots, kNone)
    {
        for (size_t i = kCapacity; i > 0; --i)
            free_.push_back(int(i - 1));
    }
    ~LaidOutTexts() { clear(); }
    LaidOutTexts(const LaidOutTexts&) = delete;
    LaidOutTexts& operator=(const LaidOutTexts&) = delete;

    PangoLayout* find(const void* owner, std::string_view text)
    {
        const size_t hash = hashOf(owner, text);
        for (size_t slot = hash & kMask; slots_[slot] != kNone; slot = (slot + 1) & kMask)
        {
            Entry& entry = entries_[size_t(slots_[slot])];
            if (entry.hash == hash && entry.owner == owner && entry.text == text)
            {
                unlink(slots_[slot]);
                linkNewest(slots_[slot]);
                return entry.layout;
            }
        }
        return nullptr;
    }

    // A layout the caller fills and then adds: the oldest entry's when the
    // cache is full (taken out of it, with the holder it was laid out for),
    // else none (the caller makes one).
    PangoLayout* takeOldestWhenFull(const void*& owner)
    {
        if (!free_.empty())
            return nullptr;
        const int index = oldest_;
        owner = entries_[size_t(index)].owner;
        PangoLayout* layout = entries_[size_t(index)].layout;
        remove(index);
        return layout;
    }

    uint64_t laidOut() const { return laidOut_; }

    // Keeps a layout the caller made or took for the text; the cache must
    // have room (the caller took the oldest layout when it was full).
    void add(const void* owner, std::string_view text, PangoLayout* layout)
    {
        ++laidOut_;
        const int index = free_.back();
        free_.pop_back();
        Entry& entry = entries_[size_t(index)];
        entry.owner = owner;
        entry.text.assign(text);
        entry.layout = layout;
        entry.hash = hashOf(owner, text);
        size_t slot = entry.hash & kMask;
        while (slots_[slot] != kNone)
            slot = (slot + 1) & kMask;
        slots_[slot] = index;
        linkNewest(index);
    }

    void dropOwner(const void* owner)
    {
        for (int index = newest_; index != kNone;)
        {
            const int older = entries_[size_t(index)].older;
            if (entries_[size_t(index)].owner == owner)
            {
                g_object_unref(entries_[size_t(index)].layout);
                remove(index);
            }
            index = older;
        }
    }

    void clear()
    {
        while (newest_ != kNone)
        {
            g_object_unref(entries_[size_t(newest_)].layout);
            remove(newest_);
        }
    }

private:
    static constexpr int kNone = -1;
    // Twice the entries: short probe runs.
    static constexpr size_t kSlots = 2 * kCapacity;
    static constexpr size_t kMask = kSlots - 1;

    struct Entry
    {
        const void* owner = nullptr;
        std::string text;
        PangoLayout* layout = nullptr;
        size_t hash = 0;
        int newer = kNone;
        int older = kNone;
    };

    static size_t hashOf(const void* owner, std::string_view text)
    {
        return std::hash<std::string_view>()(text) ^ (std::hash<const void*>()(owner) << 1);
    }

    void linkNewest(int index)
    {
        Entry& entry = entries_[size_t(index)];
        entry.newer = kNone;
        entry.older = newest_;
        if (newest_ != kNone)
            entries_[size_t(newest_)].newer = index;
        newest_ = index;
        if (oldest_ == kNone)
            oldest_ = index;
    }

    void unlink(int index)
    {
        Entry& entry = entries_[size_t(index)];
        if (entry.newer != kNone)
            entries_[size_t(entry.newer)].older = entry.older;
        else
            newest_ = entry.older;
        if (entry.older != kNone)
            entries_[size_t(entry.older)].newer = entry.newer;
        else
            oldest_ = entry.newer;
    }

    // Takes the entry out of the order and the table (closing the gap in
    // its probe run, so that no later entry is lost), and frees it.
    void remove(int index)
    {
        unlink(index);
        size_t hole = entries_[size_t(index)].hash & kMask;
        while (slots_[hole] != index)
            hole = (hole + 1) & kMask;
        for (size_t next = (hole + 1) & kMask; slots_[next] != kNone; next = (next + 1) & kMask)
        {
            // An entry may move back into the hole unless its home slot lies
            // after the hole, up to where it sits now.
            const size_t home = entries_[size_t(slots_[next])].hash & kMask;
            const bool homeInRun = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!homeInRun)
            {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = kNone;
        entries_[size_t(index)].layout = nullptr;
        free_.push_back(index);
    }

    std::vector<Entry> entries_;
    std::vector<int> slots_;
    std::vector<int> free_;
    int newest_ = kNone;
    int oldest_ = kNone;
    uint64_t laidOut_ = 0;
};

// Whether Pango would start a new line within the text: at a line feed,
// carriage return, vertical tab, form feed, next line (U+0085), line or
// paragraph separator (U+2028, U+2029). Only such a text needs
// single-paragraph mode to stay on one line, a mode that costs every layout
// some work.
bool breaksLines(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
            return true;
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x85)
            return true;
        if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 || static_cast<unsigned char>(utf8[i + 2]) == 0xA9))
            return true;
    }
    return false;
}

class PangoLayoutHolder : public TextLayout
{
public:
    PangoLayoutHolder(PangoContext* context, LaidOutTexts& texts, const Face& face, const TextStyle& style)
        : style_(style), context_(context), texts_(texts), description_(describe(face, style.size, &style))
    {
        g_object_ref(context_);
        if (style.underline)
        {
            attributes_ = pango_attr_list_new();
            pango_attr_list_insert(attributes_, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
    }

    ~PangoLayoutHolder() override
    {
        texts_.dropOwner(this);
        if (attributes_)
            pango_attr_list_unref(attributes_);
        pango_font_description_free(description_);
        g_object_unref(context_);
    }
    PangoLayoutHolder(const PangoLayoutHolder&) = delete;
    PangoLayoutHolder& operator=(const PangoLayoutHolder&) = delete;

    const TextStyle& style() const override { return style_; }

    // Both read the one line of the layout (single-paragraph mode where the
    // text would break), whose extents are measured from its baseline: no
    // iteration over the layout.
    TextBounds measure(const char16_t* text, size_t length) override
    {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layoutFor(text, length), 0);
        PangoRectangle logical{};
        if (line)
            pango_layout_line_get_extents(line, nullptr, &logical);
        TextBounds bounds;
        bounds.before = double(logical.x) / PANGO_SCALE;
        bounds.after = double(logical.x + logical.width) / PANGO_SCALE;
        bounds.ascent = -double(logical.y) / PANGO_SCALE;
        bounds.descent = -double(logical.y + logical.height) / PANGO_SCALE;
        return bounds;
    }

    // The glyphs' own extents, which cover overhangs and the underline, and
    // a pixel more for antialiased edges.
    TextBounds inkBounds(const char16_t* text, size_t length) override
    {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layoutFor(text, length), 0);
        PangoRectangle ink{};
        if (line)
            pango_layout_line_get_extents(line, &ink, nullptr);
        TextBounds bounds;
        bounds.before = double(ink.x) / PANGO_SCALE - 1;
        bounds.after = double(ink.x + ink.width) / PANGO_SCALE + 1;
        bounds.ascent = -double(ink.y) / PANGO_SCALE + 1;
        bounds.descent = -double(ink.y + ink.height) / PANGO_SCALE - 1;
        return bounds;
    }

    void drawInto(DrawContext& context, const char16_t* text, size_t length, double x, double y) override
    {
        DrawContext::Impl& d = context.impl();
        PangoLayoutLine* line = pango_layout_get_line_readonly(layoutFor(text, length), 0);
        if (!line)
            return;
        // Text stands upright in a v-up space; Pango lays out downward. The
        // transform and the colour go through the context's own bookkeeping
        // (no Cairo save and restore). The baseline origin is a point of the
        // flipped space rather than part of its transform, so that texts
        // drawn one after another leave Cairo's transform, and with it the
        // font Cairo has scaled for it, as it is.
        cairo_matrix_t upright = d.matrix;
        cairo_matrix_scale(&upright, 1, -1);
        d.applyColor({style_.red / 65535.0, style_.green / 65535.0, style_.blue / 65535.0, 1});
        cairo_new_path(d.cr);
        d.moveToIn(upright, x, -y);  // the line's baseline origin
        pango_cairo_show_layout_line(d.cr, line);
        cairo_new_path(d.cr);
        // Pango may have set a source of its own (a coloured run).
        d.sourceKnown = false;
    }

private:
    // The text laid out in this style: a kept text, or one laid out now and
    // kept (in the layout that makes room when the cache is full).
    PangoLayout* layoutFor(const char16_t* text, size_t length)
    {
        utf16ToUtf8(text, text ? length : 0, utf8_);
        if (PangoLayout* found = texts_.find(this, utf8_))
            return found;
        const void* owner = nullptr;
        PangoLayout* layout = texts_.takeOldestWhenFull(owner);
        if (!layout)
            layout = newLayout();
        else if (owner != this)
        {
            pango_layout_set_font_description(layout, description_);
            pango_layout_set_attributes(layout, attributes_);
        }
        pango_layout_set_single_paragraph_mode(layout, breaksLines(utf8_));
        pango_layout_set_text(layout, utf8_.data(), int(utf8_.size()));
        texts_.add(this, utf8_, layout);
        return layout;
    }

    PangoLayout* newLayout()
    {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, description_);
        pango_layout_set_attributes(layout, attributes_);
        return layout;
    }

    TextStyle style_;
    PangoContext* context_;
    LaidOutTexts& texts_;
    PangoFontDescription* description_;
    PangoAttrList* attributes_ = nullptr;
    std::string utf8_;  // the text asked for last, converted
};

class PangoTextEngine : public TextEngine
{
public:
    PangoTextEngine()
    {
        FcInit();
        fontMap_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(fontMap_);
        pango_cairo_context_set_resolution(context_, 72);
        // Unhinted metrics: widths scale with the size and do not depend on
        // the screen, so measuring and drawing agree everywhere.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        pango_context_set_round_glyph_positions(context_, FALSE);
        cairo_font_options_destroy(options);
    }

    ~PangoTextEngine() override
    {
        texts_.clear();
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    PangoTextEngine(const PangoTextEngine&) = delete;
    PangoTextEngine& operator=(const PangoTextEngine&) = delete;

    const char* name() const override { return "pango"; }
    uint64_t textsLaidOut() const override { return texts_.laidOut(); }

    bool activateFontFolder(const char* path) override
    {
        if (!path || !FcConfigAppFontAddDir(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path)))
            return false;
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
        pango_context_changed(context_);
        // A family name may now resolve to another face.
        forgetFontMetrics();
        texts_.clear();
        const size_t before = faces_.size();
        listed_ = false;
        loadFaces();
        return faces_.size() > before;
    }

    std::vector<FontRef> listFonts() override
    {
        loadFaces();
        std::vector<FontRef> fonts;
        for (size_t i = 0; i < faces_.size(); ++i)
            fonts.push_back(FontRef(i + 1));
        return fonts;
    }

    std::string fontName(FontRef font) override
    {
        loadFaces();
        return font >= 1 && font <= faces_.size() ? faces_[font - 1].name : std::string();
    }

    FontRef findFont(const char* name) override
    {
        loadFaces();
        if (!name || !*name)
            return faces_.empty() ? 0 : 1;
        if (FontRef ref = byName(name))
            return ref;
        // Not listed: the face fontconfig would use for that family name.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match)
            return faces_.empty() ? 0 : 1;
        Face face = faceOf(match);
        FcPatternDestroy(match);
        if (FontRef ref = byName(face.name.c_str()))
            return ref;
        faces_.push_back(face);
        return FontRef(faces_.size());
    }

    bool measureFontMetrics(FontRef font, FontHorizontalMetrics& metrics) override
    {
        loadFaces();
        if (font < 1 || font > faces_.size())
            return false;
        // Measured at 1000 units and scaled down, so rounding inside the font
        // machinery does not show in the values for a 1-point font.
        constexpr double unit = 1000;
        PangoFontDescription* description = describe(faces_[font - 1], unit, nullptr);
        PangoFontMetrics* m = pango_context_get_metrics(context_, description, nullptr);
        const auto scaled = [](int value) { return float(double(value) / PANGO_SCALE / unit); };
        metrics = FontHorizontalMetrics();
        metrics.ascent = scaled(pango_font_metrics_get_ascent(m));
        metrics.descent = -scaled(pango_font_metrics_get_descent(m));
        const int height = pango_font_metrics_get_height(m);
        const int extra = height - pango_font_metrics_get_ascent(m) - pango_font_metrics_get_descent(m);
        metrics.leading = extra > 0 ? scaled(extra) : 0;
        metrics.avgAdvanceWidth = scaled(pango_font_metrics_get_approximate_char_width(m));
        metrics.maxAdvanceWidth =
            std::max(metrics.avgAdvanceWidth, scaled(pango_font_metrics_get_approximate_digit_width(m)));
        metrics.underlinePosition = scaled(pango_font_metrics_get_underline_position(m));
        metrics.underlineThickness = scaled(pango_font_metrics_get_underline_thickness(m));
        metrics.stemWidth = metrics.underlineThickness;
        metrics.stemHeight = metrics.underlineThickness;
        pango_font_metrics_unref(m);
        metrics.capHeight = inkHeight(description, "H") / float(unit);
        metrics.xHeight = inkHeight(description, "x") / float(unit);
        metrics.italicAngle = faces_[font - 1].slant == PANGO_STYLE_NORMAL ? 0.0f : -12.0f;
        pango_font_description_free(description);
        return true;
    }

    std::unique_ptr<TextLayout> createLayout(const TextStyle& style) override
    {
        loadFaces();
        if (style.font < 1 || style.font > faces_.size() || !(style.size > 0) || !(style.size <= maxTextSize))
            return nullptr;
        return std::make_unique<PangoLayoutHolder>(context_, texts_, faces_[style.font - 1], style);
    }

private:
    FontRef byName(const char* name) const
    {
        for (size_t i = 0; i < faces_.size(); ++i)
            if (strcasecmp(faces_[i].name.c_str(), name) == 0)
                return FontRef(i + 1);
        return 0;
    }

    float inkHeight(PangoFontDescription* description, const char* text)
    {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, text, -1);
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, nullptr);
        g_object_unref(layout);
        return float(double(ink.height) / PANGO_SCALE);
    }

    // Installed faces sorted by name, then the classic names not installed.
    // Known faces keep their numbers when the list grows.
    void loadFaces()
    {
        if (listed_)
            return;
        listed_ = true;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects =
            FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        std::vector<Face> installed;
        for (int i = 0; set && i < set->nfont; ++i)
        {
            Face face = faceOf(set->fonts[i]);
            if (face.family.empty() || face.name.empty())
                continue;
            installed.push_back(face);
        }
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        std::sort(installed.begin(), installed.end(), [](const Face& a, const Face& b) { return a.name < b.name; });
        for (const Face& face : installed)
            if (!byName(face.name.c_str()))
                faces_.push_back(face);
        for (const ClassicFace& classic : classicFaces)
            if (!byName(classic.name))
            {
                Face face;
                face.name = classic.name;
                face.family = std::string(classic.name) + "," + classic.generic;
                faces_.push_back(face);
            }
    }

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    LaidOutTexts texts_;
    std::vector<Face> faces_;
    bool listed_ = false;
};

}  // namespace

TextEngine& pangoTextEngine()
{
    static PangoTextEngine engine;
    return engine;
}

}  // namespace tw::platform
