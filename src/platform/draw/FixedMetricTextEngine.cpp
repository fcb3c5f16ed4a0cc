/*
 * Measures and draws text without reading font data: a character is half an em wide and is painted
 * as a plain box, so results depend only on the text and its style. The engine keeps a growing
 * list of face names and hands out layouts; a layout holds its own style and works without the
 * engine afterwards. Measuring and drawing share the same proportions, which keeps the reported
 * width in step with the boxes. Activating a folder adds names taken from its file names and
 * leaves the proportions alone.
 */
#include "platform/draw/CairoDraw.h"
#include "platform/draw/TextEngine.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace tw::platform {
namespace {

// Proportions of the fixed metrics, in ems.
constexpr double advance = 0.5;
constexpr double ascent = 0.75;
constexpr double descent = 0.25;
constexpr double capHeight = 0.7;
constexpr double underlinePosition = 0.1;
constexpr double underlineThickness = 0.05;

// The faces every engine offers by name; the fixed engine has nothing else
// until a folder is activated.
const char* const classicFaces[] = {"Lucida Grande", "Geneva",  "Helvetica", "Courier", "Times Roman",
                                    "Symbol",        "Chicago", "Monaco",    "Osaka",   "Charcoal"};

// Counts characters, not UTF-16 units: a high surrogate followed by a low one counts once, a lone
// surrogate counts as one character. A letter followed by one pair is three units and gives 2.
size_t countCharacters(const char16_t* text, size_t length)
{
    size_t count = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        ++count;
    }
    return count;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000;
}

class FixedLayout : public TextLayout
{
public:
    explicit FixedLayout(const TextStyle& style) : style_(style) {}

    const TextStyle& style() const override { return style_; }

    TextBounds measure(const char16_t* text, size_t length) override
    {
        TextBounds bounds;
        // Null text is measured as empty whatever the length says. Five characters at size 12 give
        // 0.5 * 12 * 5 = 30.
        bounds.after = advance * style_.size * double(countCharacters(text, text ? length : 0));
        bounds.ascent = ascent * style_.size;
        // Negative because it lies below the baseline: size 12 gives ascent 9 and descent -3.
        bounds.descent = -descent * style_.size;
        return bounds;
    }

    void drawInto(DrawContext& context, const char16_t* text, size_t length, double x, double y) override
    {
        // The boxes are in the context's user space.
        context.impl().useMatrix();
        cairo_t* cr = context.impl().cr;
        const double size = style_.size;
        const double step = advance * size;
        cairo_save(cr);
        cairo_set_source_rgba(cr, style_.red / 65535.0, style_.green / 65535.0, style_.blue / 65535.0,
                              context.impl().state.alpha);
        // cairo_save does not cover the current path, so a path left over from earlier drawing
        // would be filled along with the text.
        cairo_new_path(cr);
        // Each character is a box of the cap height standing on the baseline
        // (upward in the v-up space text is drawn in), a tenth of the advance
        // clear on each side.
        size_t index = 0;
        for (size_t i = 0; i < length; ++i, ++index)
        {
            const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length;
            // Blanks paint nothing but still advance the index. At size 10 a step is 5, and the
            // box starts 0.5 into it, 4 wide and 7 high.
            if (!isBlank(text[i]))
                cairo_rectangle(cr, x + double(index) * step + step * 0.1, y, step * 0.8, capHeight * size);
            if (pair)
                ++i;
        }
        if (style_.underline && index > 0)
        {
            // The line is at least one unit thick, which takes effect below size 20, where 0.05 em
            // is less than 1. It grows downward from a tenth of an em under the baseline.
            const double thickness = std::max(1.0, underlineThickness * size);
            cairo_rectangle(cr, x, y - underlinePosition * size - thickness, double(index) * step, thickness);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }

private:
    TextStyle style_;
};

class FixedMetricTextEngine : public TextEngine
{
public:
    FixedMetricTextEngine() : faces_(std::begin(classicFaces), std::end(classicFaces)) {}

    const char* name() const override { return "fixed-metric"; }

    // Faces are named after the files, without their extension; the files are not opened. Answers
    // true only when a new name was added, so activating the same unchanged folder again answers
    // false.
    bool activateFontFolder(const char* path) override
    {
        DIR* folder = path ? opendir(path) : nullptr;
        if (!folder)
            return false;
        bool added = false;
        while (dirent* entry = readdir(folder))
        {
            std::string fileName = entry->d_name;
            const size_t dot = fileName.rfind('.');
            if (dot == std::string::npos || dot == 0)
                continue;
            std::string extension = fileName.substr(dot + 1);
            if (strcasecmp(extension.c_str(), "ttf") != 0 && strcasecmp(extension.c_str(), "otf") != 0 &&
                strcasecmp(extension.c_str(), "ttc") != 0 && strcasecmp(extension.c_str(), "pfb") != 0)
                continue;
            std::string face = fileName.substr(0, dot);
            if (std::find(faces_.begin(), faces_.end(), face) == faces_.end())
            {
                // Names are only appended, so font numbers already handed out keep their meaning.
                faces_.push_back(face);
                added = true;
            }
        }
        closedir(folder);
        if (added)
            forgetFontMetrics();
        return added;
    }

    std::vector<FontRef> listFonts() override
    {
        std::vector<FontRef> fonts;
        // A font number is the list index plus one; 0 is no face here.
        for (size_t i = 0; i < faces_.size(); ++i)
            fonts.push_back(FontRef(i + 1));
        return fonts;
    }

    std::string fontName(FontRef font) override
    {
        return font >= 1 && font <= faces_.size() ? faces_[font - 1] : std::string();
    }

    FontRef findFont(const char* name) override
    {
        if (name)
            for (size_t i = 0; i < faces_.size(); ++i)
                if (strcasecmp(faces_[i].c_str(), name) == 0)
                    return FontRef(i + 1);
        return 1;  // every other name falls back to the first face
    }

    bool measureFontMetrics(FontRef font, FontHorizontalMetrics& metrics) override
    {
        if (font < 1 || font > faces_.size())
            return false;
        // Values are in ems, not scaled by a size. The output is left alone when the font number
        // is unknown.
        metrics = FontHorizontalMetrics();
        metrics.ascent = float(ascent);
        metrics.descent = float(-descent);
        metrics.leading = 0;
        metrics.avgAdvanceWidth = float(advance);
        metrics.maxAdvanceWidth = float(advance);
        metrics.stemWidth = 0.1f;
        metrics.stemHeight = 0.1f;
        metrics.capHeight = float(capHeight);
        metrics.xHeight = 0.5f;
        metrics.underlinePosition = float(-underlinePosition);
        metrics.underlineThickness = float(underlineThickness);
        return true;
    }

    std::unique_ptr<TextLayout> createLayout(const TextStyle& style) override
    {
        // Written as a negated comparison so that a NaN size is refused too; the last test refuses
        // infinity.
        if (style.font < 1 || style.font > faces_.size() || !(style.size > 0) || !std::isfinite(style.size))
            return nullptr;
        return std::make_unique<FixedLayout>(style);
    }

private:
    std::vector<std::string> faces_;
};

}  // namespace

TextEngine& fixedMetricTextEngine()
{
    // One engine serves the whole program, so activated faces are seen by every caller.
    static FixedMetricTextEngine engine;
    return engine;
}

}  // namespace tw::platform
