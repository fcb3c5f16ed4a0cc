#include "platform/draw/CairoDraw.h"
#include "platform/draw/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// How a style lays its texts out: the font description, the same as an
// attribute list for itemizing, and the underline attribute when it has one.
struct LineStyle
{
    PangoContext* context;
    PangoFontDescription* description;
    PangoAttrList* fontAttributes;
    PangoAttrList* underline;  // null without underline
};

// One text laid out on one line, as a PangoLayout would lay it out: most
// texts (one line, no tab, no underline) are itemized and shaped here
// straight, their runs kept in visual order, which spares the line breaking,
// the cursor attributes and the line bookkeeping a layout does for every
// text; a text with tab stops, line breaks kept on one line or an underline
// is laid out by a PangoLayout kept for it. Extents are measured once, when
// first asked for. The runs' glyph strings are kept for the next text.
class LaidOutLine
{
public:
    LaidOutLine() = default;
    ~LaidOutLine()
    {
        clearRuns();
        for (PangoGlyphString* glyphs : spareGlyphs_)
            pango_glyph_string_free(glyphs);
        if (layout_)
            g_object_unref(layout_);
    }
    LaidOutLine(const LaidOutLine&) = delete;
    LaidOutLine& operator=(const LaidOutLine&) = delete;

    void layOut(const LineStyle& style, std::string_view text)
    {
        clearRuns();
        logicalKnown_ = inkKnown_ = false;
        const bool breaks = breaksLines(text);
        laidOutByLayout_ = text.empty() || style.underline || text.find('\t') != std::string_view::npos || breaks;
        if (laidOutByLayout_)
        {
            if (!layout_)
                layout_ = pango_layout_new(style.context);
            pango_layout_set_font_description(layout_, style.description);
            pango_layout_set_attributes(layout_, style.underline);
            pango_layout_set_single_paragraph_mode(layout_, breaks);
            pango_layout_set_text(layout_, text.data(), int(text.size()));
            return;
        }
        // The paragraph's direction as a layout finds it: from its first
        // strong character, else left to right.
        GList* items = pango_itemize_with_base_dir(style.context, PANGO_DIRECTION_WEAK_LTR, text.data(), 0,
                                                   int(text.size()), style.fontAttributes, nullptr);
        // Visual order: only embedding levels other than 0 reorder.
        bool reorder = false;
        for (GList* item = items; item; item = item->next)
            reorder = reorder || static_cast<PangoItem*>(item->data)->analysis.level != 0;
        if (reorder)
        {
            GList* visual = pango_reorder_items(items);
            g_list_free(items);
            items = visual;
        }
        for (GList* item = items; item; item = item->next)
        {
            PangoGlyphItem run{};
            run.item = static_cast<PangoItem*>(item->data);
            run.glyphs = spareGlyphString();
            pango_shape_item(run.item, text.data(), int(text.size()), nullptr, run.glyphs, PANGO_SHAPE_NONE);
            runs_.push_back(run);
        }
        g_list_free(items);
    }

    // The extents of the line from its baseline origin, as
    // pango_layout_line_get_extents gives them; either may be null.
    void extents(PangoRectangle* ink, PangoRectangle* logical)
    {
        if (laidOutByLayout_)
        {
            if (PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0))
                pango_layout_line_get_extents(line, ink, logical);
            return;
        }
        if ((ink && !inkKnown_) || (logical && !logicalKnown_))
            measureRuns(ink != nullptr);
        if (ink)
            *ink = ink_;
        if (logical)
            *logical = logical_;
    }

    // Draws the line with its baseline origin at the current point of the
    // context.
    void draw(cairo_t* cr)
    {
        if (laidOutByLayout_)
        {
            if (PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0))
                pango_cairo_show_layout_line(cr, line);
            return;
        }
        // Every run is drawn from the line's origin with its glyphs moved by
        // the widths of the runs before it, in Pango units, as a layout line
        // places them (a current point moved there instead would be rounded
        // to Cairo's 1/256 pixel).
        int offset = 0;
        for (const PangoGlyphItem& run : runs_)
        {
            moveGlyphs(run.glyphs, offset);
            pango_cairo_show_glyph_string(cr, run.item->analysis.font, run.glyphs);
            moveGlyphs(run.glyphs, -offset);
            offset += pango_glyph_string_get_width(run.glyphs);
        }
    }

private:
    PangoGlyphString* spareGlyphString()
    {
        if (spareGlyphs_.empty())
            return pango_glyph_string_new();
        PangoGlyphString* glyphs = spareGlyphs_.back();
        spareGlyphs_.pop_back();
        return glyphs;
    }

    static void moveGlyphs(PangoGlyphString* glyphs, int by)
    {
        if (by != 0)
            for (int i = 0; i < glyphs->num_glyphs; ++i)
                glyphs->glyphs[i].geometry.x_offset += by;
    }

    void clearRuns()
    {
        for (PangoGlyphItem& run : runs_)
        {
            pango_item_free(run.item);
            spareGlyphs_.push_back(run.glyphs);
        }
        runs_.clear();
    }

    // The runs' extents joined as a layout line joins them: side by side
    // from the origin, logical heights and inks united.
    void measureRuns(bool withInk)
    {
        PangoRectangle ink{};
        PangoRectangle logical{};
        int position = 0;
        for (const PangoGlyphItem& run : runs_)
        {
            PangoRectangle runInk{};
            PangoRectangle runLogical{};
            pango_glyph_string_extents(run.glyphs, run.item->analysis.font, withInk ? &runInk : nullptr,
                                       &runLogical);
            if (withInk)
            {
                if (ink.width == 0 || ink.height == 0)
                {
                    ink = runInk;
                    ink.x += position;
                }
                else if (runInk.width != 0 && runInk.height != 0)
                    unite(ink, runInk, position);
            }
            unite(logical, runLogical, position);
            position += runLogical.width;
        }
        logical_ = logical;
        logicalKnown_ = true;
        if (withInk)
        {
            ink_ = ink;
            inkKnown_ = true;
        }
    }

    static void unite(PangoRectangle& into, const PangoRectangle& run, int position)
    {
        const int left = std::min(into.x, position + run.x);
        into.width = std::max(into.x + into.width, position + run.x + run.width) - left;
        into.x = left;
        const int top = std::min(into.y, run.y);
        into.height = std::max(into.y + into.height, run.y + run.height) - top;
        into.y = top;
    }

    std::vector<PangoGlyphItem> runs_;
    std::vector<PangoGlyphString*> spareGlyphs_;
    PangoLayout* layout_ = nullptr;
    bool laidOutByLayout_ = false;
    PangoRectangle ink_{};
    PangoRectangle logical_{};
    bool inkKnown_ = false;
    bool logicalKnown_ = false;
};

// Texts laid out for every layout of the engine, most recently used first:
// a label drawn again, or measured and then drawn, costs a look-up instead of
// a layout. Bounded; when full, the text used longest ago gives its place,
// and its line, to the next new one. Keys are (the layout holder, the UTF-8
// text). The entries live in one array, chained in order of use, and are
// found through an open-addressed table of their indices: a text laid out
// anew, as every text that differs from the ones before is, allocates
// nothing here (an entry keeps its text's capacity and its line).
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

    LaidOutLine* find(const void* owner, std::string_view text)
    {
        const size_t hash = hashOf(owner, text);
        for (size_t slot = hash & kMask; slots_[slot] != kNone; slot = (slot + 1) & kMask)
        {
            Entry& entry = entries_[size_t(slots_[slot])];
            if (entry.hash == hash && entry.owner == owner && entry.text == text)
            {
                unlink(slots_[slot]);
                linkNewest(slots_[slot]);
                return entry.line.get();
            }
        }
        return nullptr;
    }

    uint64_t laidOut() const { return laidOut_; }

    // The line for a text that is not kept, for the caller to lay the text
    // out in: a free entry's, or the oldest entry's when the cache is full.
    LaidOutLine& add(const void* owner, std::string_view text)
    {
        ++laidOut_;
        if (free_.empty())
            remove(oldest_);
        const int index = free_.back();
        free_.pop_back();
        Entry& entry = entries_[size_t(index)];
        if (!entry.line)
            entry.line = std::make_unique<LaidOutLine>();
        entry.owner = owner;
        entry.text.assign(text);
        entry.hash = hashOf(owner, text);
        size_t slot = entry.hash & kMask;
        while (slots_[slot] != kNone)
            slot = (slot + 1) & kMask;
        slots_[slot] = index;
        linkNewest(index);
        return *entry.line;
    }

    void dropOwner(const void* owner)
    {
        for (int index = newest_; index != kNone;)
        {
            const int older = entries_[size_t(index)].older;
            if (entries_[size_t(index)].owner == owner)
                remove(index);
            index = older;
        }
    }

    // Forgets every text and frees every line (with the fonts its runs hold).
    void clear()
    {
        while (newest_ != kNone)
            remove(newest_);
        for (Entry& entry : entries_)
            entry.line.reset();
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
        std::unique_ptr<LaidOutLine> line;  // kept while the entry is free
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
    // its probe run, so that no later entry is lost), and frees it; its line
    // waits for the next text.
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
        free_.push_back(index);
    }

    std::vector<Entry> entries_;
    std::vector<int> slots_;
    std::vector<int> free_;
    int newest_ = kNone;
    int oldest_ = kNone;
    uint64_t laidOut_ = 0;
};

class PangoLayoutHolder : public TextLayout
{
public:
    PangoLayoutHolder(PangoContext* context, LaidOutTexts& texts, const Face& face, const TextStyle& style)
        : style_(style), context_(context), texts_(texts), description_(describe(face, style.size, &style)),
          fontAttributes_(pango_attr_list_new())
    {
        g_object_ref(context_);
        pango_attr_list_insert(fontAttributes_, pango_attr_font_desc_new(description_));
        if (style.underline)
        {
            underline_ = pango_attr_list_new();
            pango_attr_list_insert(underline_, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
    }

    ~PangoLayoutHolder() override
    {
        texts_.dropOwner(this);
        if (underline_)
            pango_attr_list_unref(underline_);
        pango_attr_list_unref(fontAttributes_);
        pango_font_description_free(description_);
        g_object_unref(context_);
    }
    PangoLayoutHolder(const PangoLayoutHolder&) = delete;
    PangoLayoutHolder& operator=(const PangoLayoutHolder&) = delete;

    const TextStyle& style() const override { return style_; }

    // Both read the extents of the text's one line from its baseline.
    TextBounds measure(const char16_t* text, size_t length) override
    {
        PangoRectangle logical{};
        lineFor(text, length).extents(nullptr, &logical);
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
        PangoRectangle ink{};
        lineFor(text, length).extents(&ink, nullptr);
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
        LaidOutLine& line = lineFor(text, length);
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
        line.draw(d.cr);
        cairo_new_path(d.cr);
        // Pango may have set a source of its own (a coloured run).
        d.sourceKnown = false;
    }

private:
    // The text laid out in this style: a kept text, or one laid out now and
    // kept (in the line that makes room when the cache is full).
    LaidOutLine& lineFor(const char16_t* text, size_t length)
    {
        utf16ToUtf8(text, text ? length : 0, utf8_);
        if (LaidOutLine* found = texts_.find(this, utf8_))
            return *found;
        LaidOutLine& line = texts_.add(this, utf8_);
        line.layOut({context_, description_, fontAttributes_, underline_}, utf8_);
        return line;
    }

    TextStyle style_;
    PangoContext* context_;
    LaidOutTexts& texts_;
    PangoFontDescription* description_;
    PangoAttrList* fontAttributes_;       // the description, for itemizing
    PangoAttrList* underline_ = nullptr;  // null without underline
    std::string utf8_;                    // the text asked for last, converted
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
