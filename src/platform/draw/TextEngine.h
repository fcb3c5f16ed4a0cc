#pragma once
#include "platform/draw/DrawContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw::platform {

// A font of the text engine, by a stable number; 0 is no font.
using FontRef = uint32_t;

// Horizontal metrics of a face for a 1-point font: ascent positive upward,
// descent and underline position negative below the baseline.
struct FontHorizontalMetrics
{
    float ascent = 0;
    float descent = 0;
    float leading = 0;
    float avgAdvanceWidth = 0;
    float maxAdvanceWidth = 0;
    float minLeftSideBearing = 0;
    float minRightSideBearing = 0;
    float stemWidth = 0;
    float stemHeight = 0;
    float capHeight = 0;
    float xHeight = 0;
    float italicAngle = 0;
    float underlinePosition = 0;
    float underlineThickness = 0;
};

// Everything a layout draws with: face, size in points (1 point = 1 pixel),
// style switches and the text colour (16-bit channels).
struct TextStyle
{
    FontRef font = 0;
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool condensed = false;
    bool extended = false;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// Typographic bounds of one line: before and after are the left and right
// edges from the origin, ascent (positive) and descent (negative) the extent
// above and below the baseline.
struct TextBounds
{
    double before = 0;
    double after = 0;
    double ascent = 0;
    double descent = 0;
};

// One style made ready for measuring and drawing; the text is handed in with
// each call as UTF-16 (units 0xF000 to 0xF0FF reach symbol faces unchanged).
// Made by TextEngine::createLayout; main thread only.
class TextLayout
{
public:
    virtual ~TextLayout() = default;
    virtual const TextStyle& style() const = 0;
    virtual TextBounds measure(const char16_t* text, size_t length) = 0;
    // The box the drawn text covers, overhangs (italics) and underline
    // included, in the same form. This base answers the typographic bounds
    // with a margin of half the size and two pixels on every side.
    virtual TextBounds inkBounds(const char16_t* text, size_t length)
    {
        TextBounds bounds = measure(text, length);
        const double margin = style().size * 0.5 + 2;
        bounds.before -= margin;
        bounds.after += margin;
        bounds.ascent += margin;
        bounds.descent -= margin;
        return bounds;
    }
    // Draws on a context; DrawContext::drawText calls this with the shadow,
    // alpha and pixel bookkeeping around it. (x, y) is the baseline origin in
    // the context's user space, glyphs upright when that space has v upward.
    virtual void drawInto(DrawContext& context, const char16_t* text, size_t length, double x, double y) = 0;
};

// The text engine: installed faces, their metrics and layouts. Two engines
// exist: the fixed-metric engine (the headless default, deterministic: every
// character advances half the size, ascent 3/4 and descent 1/4 of the size,
// glyphs drawn as boxes) and the Pango engine (fontconfig faces at 72 dpi, so
// a 12-point font is 12 pixels tall). Face names of the classic families
// ("Lucida Grande", "Geneva", "Monaco", "Osaka", ...) are kept as names and
// resolved to installed faces through fontconfig. Main thread only.
class TextEngine
{
public:
    virtual ~TextEngine() = default;
    virtual const char* name() const = 0;
    // Makes the fonts of a folder available to this process; false when the
    // folder holds none or cannot be read.
    virtual bool activateFontFolder(const char* path) = 0;
    // Every face the engine offers, in a stable order.
    virtual std::vector<FontRef> listFonts() = 0;
    // The face's full display name (UTF-8); empty for an unknown font.
    virtual std::string fontName(FontRef font) = 0;
    // The face for a name: a listed face of that name, else the nearest
    // installed face; 0 only when the engine has no face at all.
    virtual FontRef findFont(const char* name) = 0;
    // The face's metrics, measured once and then answered from a table that
    // lives as long as the engine (a new font folder clears it); false for
    // an unknown font (asked again next time: the face may come).
    bool fontMetrics(FontRef font, FontHorizontalMetrics& metrics);
    // How many faces this engine has measured so far: tests see that drawing
    // with a font again measures nothing.
    uint64_t metricsMeasurements() const { return measurements_; }
    // How many texts the engine's layouts have laid out so far (0 for an
    // engine whose layout costs nothing): tests see that a label drawn again
    // is not laid out again.
    virtual uint64_t textsLaidOut() const { return 0; }
    // Null for an unknown font or a size that is not positive and finite
    // (the Pango engine also refuses sizes above 4096 points).
    virtual std::unique_ptr<TextLayout> createLayout(const TextStyle& style) = 0;

protected:
    virtual bool measureFontMetrics(FontRef font, FontHorizontalMetrics& metrics) = 0;
    // The faces changed: every face is measured again on its next use.
    void forgetFontMetrics() { metrics_.clear(); }

private:
    std::vector<std::pair<FontRef, FontHorizontalMetrics>> metrics_;
    uint64_t measurements_ = 0;
};

enum class TextEngineKind
{
    FixedMetric,
    Pango,
};

// The engine of the process: Pango when windows go to X11 (DISPLAY set and
// TONEWRIGHT_PLATFORM not "headless"), the fixed-metric engine otherwise.
TextEngine& textEngine();
// Replaces the engine of the process (tests); main thread, no layouts alive.
void selectTextEngine(TextEngineKind kind);
TextEngine& fixedMetricTextEngine();
TextEngine& pangoTextEngine();

}  // namespace tw::platform
