/*
 * Lays out a short text, shows it in a small window near a rectangle and remembers that window
 * until it is replaced or hidden. displayHelpTag drives the path: the old tag goes first, the text
 * is broken into lines and measured, a window of that size is created, painted and shown, and last
 * the shared window and text are recorded. The recorded window can become invalid from outside, so
 * it is checked before it is used. displayUtf16, which turns UTF-8 into the units the text engine
 * measures, also serves the menu drawing.
 */
#include "platform/window/HelpTags.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawTheme.h"
#include "platform/draw/TextEngine.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"

namespace tw::platform {

namespace {
// This and the text below are set and cleared together. The handle may outlive its window, so test
// it with isValidWindow before using it.
WindowRef tagWindow = nullptr;
std::string tagText;

// The tag's look: the small system font on pale yellow inside a one-pixel
// frame, lines no wider than kMaxTextWidth.
constexpr double kFontSize = 11;
constexpr int32 kFrame = 1;
constexpr int32 kPaddingH = 4;
constexpr int32 kPaddingV = 2;
constexpr double kMaxTextWidth = 300;
constexpr int32 kMaxLines = 40;
constexpr DeviceColor kBackground{1.0, 1.0, 0.78, 1.0};
constexpr DeviceColor kFrameColor{0.35, 0.35, 0.35, 1.0};

double widthOf(TextLayout& layout, const std::u16string& line)
{
    const TextBounds bounds = layout.measure(line.data(), line.size());
    // `before` need not be zero, so the width is the distance between the two bounds. paint()
    // subtracts `before` again when it places the line.
    return bounds.after - bounds.before;
}

// Breaks the text into lines: at each newline, and between words where a
// line would grow wider than the cap (inside a word that alone is wider).
std::vector<std::u16string> breakLines(TextLayout& layout, const std::u16string& text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    // The `<=` lets an empty text through once, giving one empty line, and gives a text that ends
    // in a newline an empty last line. The line cap is tested between paragraphs only.
    while (start <= text.size() && int32(lines.size()) < kMaxLines)
    {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string paragraph = text.substr(start, end - start);
        std::u16string line;
        size_t at = 0;
        while (at < paragraph.size())
        {
            size_t wordEnd = paragraph.find(u' ', at);
            // A word takes the space after it along, so "ab cd" splits into "ab " and "cd", and
            // joining words needs no spaces added.
            wordEnd = wordEnd == std::u16string::npos ? paragraph.size() : wordEnd + 1;
            const std::u16string word = paragraph.substr(at, wordEnd - at);
            // The candidate is measured without its trailing spaces, so a space at the end of a
            // line does not push a fitting word to the next one.
            std::u16string longer = line + word;
            while (!longer.empty() && longer.back() == u' ')
                longer.pop_back();
            if (line.empty() || widthOf(layout, longer) <= kMaxTextWidth)
            {
                line += word;
                at = wordEnd;
                // One word wider than the cap is cut where it fits.
                while (widthOf(layout, line) > kMaxTextWidth && line.size() > 1)
                {
                    // The longest head that fits (at least one character).
                    size_t fits = 1;
                    // A binary search in which `fits` is the head to keep and `over` is a length
                    // known to be too wide. With 10 units of which 6 fit, it tries 5, 7 and 6 and
                    // stops with fits 6 and over 7.
                    size_t over = line.size();
                    while (over - fits > 1)
                    {
                        const size_t middle = fits + (over - fits) / 2;
                        (widthOf(layout, line.substr(0, middle)) <= kMaxTextWidth ? fits : over) = middle;
                    }
                    lines.push_back(line.substr(0, fits));
                    line.erase(0, fits);
                }
                continue;
            }
            // `at` is not moved, so the same word is tried again on the fresh line, where the test
            // for an empty line accepts it. Without that test a word wider than the cap would loop
            // here for ever.
            lines.push_back(line);
            line.clear();
        }
        lines.push_back(line);
        // "\r\n" is one break.
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (end == text.size())
            break;
    }
    for (std::u16string& line : lines)
        while (!line.empty() && line.back() == u' ')
            line.pop_back();
    // One long paragraph can add many lines after the loop's test has passed, so the cap is
    // enforced once more here.
    if (int32(lines.size()) > kMaxLines)
        lines.resize(size_t(kMaxLines));
    return lines;
}

// The text laid out: its lines and the tag's size around them.
struct TagLayout
{
    // Null when no usable font was found. The size is still valid then, and paint() draws the box
    // without text.
    std::unique_ptr<TextLayout> layout;
    std::vector<std::u16string> lines;
    double ascent = 0;
    int32 lineHeight = 0;
    int32 width = 0;
    int32 height = 0;
};

TagLayout layOut(std::string_view utf8Text)
{
    TagLayout tag;
    TextEngine& engine = textEngine();
    TextStyle style;
    style.font = engine.findFont(getThemeSystemFontName().c_str());
    style.size = kFontSize;
    tag.layout = engine.createLayout(style);
    FontHorizontalMetrics metrics;
    if (tag.layout && engine.fontMetrics(style.font, metrics))
    {
        // The metrics are fractions of the font size, hence the products. The descent is negative
        // below the baseline, so subtracting it adds to the line height. Rounding up keeps lines
        // from overlapping.
        tag.ascent = std::ceil(metrics.ascent * kFontSize);
        tag.lineHeight = int32(std::ceil((metrics.ascent - metrics.descent + metrics.leading) * kFontSize));
        tag.lines = breakLines(*tag.layout, displayUtf16(utf8Text));
    }
    else
    {
        tag.layout.reset();
        tag.lineHeight = int32(kFontSize) + 3;
        // One empty line keeps the height sensible: the tag becomes 10 wide and 14 + 6 = 20 high.
        tag.lines.emplace_back();
    }
    double widest = 0;
    for (const std::u16string& line : tag.lines)
        widest = std::max(widest, tag.layout ? widthOf(*tag.layout, line) : 0.0);
    // With a widest line of 50.2 and two lines of 14, the tag is 51 + 10 = 61 wide and 28 + 6 = 34
    // high.
    tag.width = int32(std::ceil(widest)) + 2 * (kFrame + kPaddingH);
    tag.height = int32(tag.lines.size()) * tag.lineHeight + 2 * (kFrame + kPaddingV);
    return tag;
}

// Paints the tag into the window's pixels.
void paint(WindowRef window, TagLayout& tag)
{
    DrawContext* context = beginWindowContext(window);
    if (context == nullptr)
        return;
    const double width = context->width();
    const double height = context->height();
    context->saveState();
    context->setFillColor(kBackground);
    context->fillRect({0, 0, width, height});
    context->setStrokeColor(kFrameColor);
    context->setLineWidth(kFrame);
    // The half pixel puts the one-pixel stroke on the centres of the edge pixels, so it does not
    // spread over two.
    context->strokeRect({0.5, 0.5, width - 1, height - 1});
    if (tag.layout)
    {
        // The context's base space has v upward: each baseline counted from
        // the bottom edge.
        context->clipToRect({double(kFrame), double(kFrame), width - 2 * kFrame, height - 2 * kFrame});
        const double left = kFrame + kPaddingH;
        for (size_t i = 0; i < tag.lines.size(); ++i)
        {
            const std::u16string& line = tag.lines[i];
            if (line.empty())
                continue;
            const TextBounds bounds = tag.layout->measure(line.data(), line.size());
            const double baselineFromTop = kFrame + kPaddingV + double(i) * tag.lineHeight + tag.ascent;
            context->drawText(*tag.layout, line.data(), line.size(), left - bounds.before, height - baselineFromTop);
        }
    }
    context->restoreState();
    endWindowContext(window, context);
}
}  // namespace

// --- Shared with the other drawn texts of the layer ---

std::u16string displayUtf16(std::string_view utf8)
{
    // Most texts are plain ASCII: their units are their bytes.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(utf8.begin(), utf8.end());
    UnicodeText* text = UnicodeText::createWithBytes(utf8.data(), int32(utf8.size()), encoding::utf8);
    if (text == nullptr)
    {
        // Reached when the bytes could not be turned into text as UTF-8. Every byte from 0x80 up
        // becomes its own question mark, which leaves pure ASCII for the second attempt. If that
        // fails as well, the result is empty.
        std::string ascii(utf8);
        for (char& c : ascii)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        text = UnicodeText::createWithBytes(ascii.data(), int32(ascii.size()), encoding::utf8);
    }
    std::u16string units;
    if (text != nullptr)
    {
        units.assign(text->getCharacters(), size_t(text->getLength()));
        text->release();
    }
    return units;
}

void displayHelpTag(std::string_view utf8Text, const ShortRect& hotRect)
{
    // The old tag goes before anything can fail, so a failed creation below leaves no tag and no
    // text recorded.
    hideHelpTag();
    TagLayout tag = layOut(utf8Text);
    ShortRect bounds;
    bounds.left = hotRect.left;
    bounds.top = int16(hotRect.bottom + 2);
    // The sum is made in 32 bits and capped, since a coordinate past 32767 would wrap to a
    // negative one when narrowed.
    bounds.right = int16(std::min<int32>(bounds.left + tag.width, 32767));
    bounds.bottom = int16(std::min<int32>(bounds.top + tag.height, 32767));
    WindowRef window = nullptr;
    if (createNewWindow(kHelpWindowClass, 0, bounds, &window) != noErr || !window)
        return;
    setWindowTitle(window, utf8Text);
    // Painting comes before showing, so the window comes up with its text already in its pixels.
    paint(window, tag);
    showWindow(window);
    tagWindow = window;
    tagText = std::string(utf8Text);
}

void hideHelpTag()
{
    if (tagWindow && isValidWindow(tagWindow))
        disposeWindow(tagWindow);
    tagWindow = nullptr;
    tagText.clear();
}

WindowRef getHelpTagWindow()
{
    if (tagWindow && !isValidWindow(tagWindow))
    {
        tagWindow = nullptr;  // the window system was reset under it
        tagText.clear();
    }
    return tagWindow;
}

std::string getHelpTagText()
{
    // Asking through getHelpTagWindow() first means that the text of a window that has gone is not
    // returned.
    return getHelpTagWindow() ? tagText : std::string();
}

}  // namespace tw::platform
