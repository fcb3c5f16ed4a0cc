// How menus and the strip look, for both backends: rows of text with a
// check column, an icon, the key equivalent at the right and an arrow for a
// sub-menu; the strip lists the bar's titles. Everything is measured with
// the process's text engine and drawn with the draw layer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/DrawTheme.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/MenuInternals.h"
#include "platform/window/WindowPort.h"

namespace tw::platform {

namespace {

constexpr double kFontSize = 13;
constexpr int32 kCheckColumn = 22;  // the check mark's column, icons too
constexpr int32 kIconSide = 16;
constexpr int32 kKeyGap = 24;       // between a title and its key text
constexpr int32 kArrowColumn = 18;
constexpr int32 kRightMargin = 8;
constexpr int32 kStripPadding = 10;  // each side of a strip title
constexpr int32 kFrame = 1;

constexpr DeviceColor kBackground{0.97, 0.97, 0.97, 1.0};
constexpr DeviceColor kStripBackground{0.91, 0.91, 0.91, 1.0};
constexpr DeviceColor kFrameColor{0.55, 0.55, 0.55, 1.0};
constexpr DeviceColor kText{0.0, 0.0, 0.0, 1.0};
constexpr DeviceColor kDisabledText{0.6, 0.6, 0.6, 1.0};
constexpr DeviceColor kHighlight{0.22, 0.45, 0.85, 1.0};
constexpr DeviceColor kHighlightedText{1.0, 1.0, 1.0, 1.0};
constexpr DeviceColor kSeparator{0.8, 0.8, 0.8, 1.0};

// The glyphs' names as the key text shows them.
const char* glyphName(int16 glyph)
{
    // Null means that the glyph has no name here, and menuKeyText() then tries the function keys
    // and the item's plain character.
    switch (glyph)
    {
    case kMenuTabRightGlyph:
        return "Tab";
    case kMenuEnterGlyph:
        return "Enter";
    case kMenuSpaceGlyph:
        return "Space";
    case kMenuDeleteRightGlyph:
        return "Delete";
    case kMenuReturnGlyph:
        return "Return";
    case kMenuEscapeGlyph:
        return "Esc";
    case kMenuClearGlyph:
        return "Clear";
    case kMenuPageUpGlyph:
        return "Page Up";
    case kMenuLeftArrowGlyph:
        return "Left";
    case kMenuRightArrowGlyph:
        return "Right";
    case kMenuHelpGlyph:
        return "Help";
    case kMenuUpArrowGlyph:
        return "Up";
    case kMenuDownArrowGlyph:
        return "Down";
    case kMenuPageDownGlyph:
        return "Page Down";
    default:
        return nullptr;
    }
}

// The layouts menus draw with, one per font and text colour (the engines
// draw in the layout's colour), kept while the process runs: an engine keeps
// what a layout has laid out, so a menu measured, drawn and opened again
// finds its texts laid out already. A handful of colours and the theme's
// font are all there is to keep. Each engine has its store, made after the
// engine and so gone before it at exit.
struct KeptMenuLayout
{
    FontRef font;
    // Colours are kept as the 16-bit values handed to the engine, so looking one up is an exact
    // comparison and not one between floating-point numbers.
    uint16 red, green, blue;
    std::unique_ptr<TextLayout> layout;
};

std::vector<KeptMenuLayout>& keptMenuLayouts(const TextEngine& engine)
{
    if (std::strcmp(engine.name(), "pango") == 0)
    {
        static std::vector<KeptMenuLayout> pango;
        return pango;
    }
    static std::vector<KeptMenuLayout> fixedMetric;
    return fixedMetric;
}

// The menus' font for one measuring or drawing.
class MenuText
{
public:
    TextLayout* layout(const DeviceColor& color = kText)
    {
        // Each component from 0 to 1 is scaled to 0 to 65535, so the 0.6 of disabled text becomes
        // 39321.
        const auto red = uint16(std::lround(color.red * 65535));
        const auto green = uint16(std::lround(color.green * 65535));
        const auto blue = uint16(std::lround(color.blue * 65535));
        // The font is looked up once per MenuText object, 0 meaning not yet. A new object asks the
        // theme again, and a different font then gets its own entries in the store.
        if (!font)
            font = engine.findFont(getThemeSystemFontName().c_str());
        std::vector<KeptMenuLayout>& kept = keptMenuLayouts(engine);
        for (KeptMenuLayout& entry : kept)
            if (entry.font == font && entry.red == red && entry.green == green && entry.blue == blue)
                return entry.layout.get();
        TextStyle style;
        style.font = font;
        style.size = kFontSize;
        style.red = red;
        style.green = green;
        style.blue = blue;
        std::unique_ptr<TextLayout> made = engine.createLayout(style);
        // A failure is not stored, so the next call tries again. Callers must be ready for null.
        if (!made)
            return nullptr;
        // The store owns the layout. Growing the vector moves the unique_ptr and not the layout it
        // points to, so pointers handed out earlier stay good.
        kept.push_back({font, red, green, blue, std::move(made)});
        return kept.back().layout.get();
    }

    double width(const std::string& utf8)
    {
        // Measuring uses the default text colour, since colour has no part in the width. A missing
        // layout or an empty text counts as 0 wide.
        TextLayout* plain = layout();
        if (!plain || utf8.empty())
            return 0;
        const std::u16string units = displayUtf16(utf8);
        const TextBounds bounds = plain->measure(units.data(), units.size());
        return bounds.after - bounds.before;
    }

    // The baseline of a line of the given height, from its top.
    double baselineIn(int32 lineHeight)
    {
        FontHorizontalMetrics metrics;
        TextLayout* plain = layout();
        // Without metrics the baseline is guessed at three quarters of the line, 16.5 for a line
        // of 22.
        if (!plain || !engine.fontMetrics(plain->style().font, metrics))
            return lineHeight * 0.75;
        const double ascent = metrics.ascent * kFontSize;
        const double descent = -metrics.descent * kFontSize;
        // Ascent and descent together are centred in the line. For a height of 22, an ascent of 12
        // and a descent of 4, that is (22 - 16) / 2 + 12 = 15 from the top, rounded so the text
        // sits on whole pixels.
        return std::round((lineHeight - (ascent + descent)) / 2 + ascent);
    }

    // Text at (left, top of its line) in a v-up context of the given height.
    void draw(DrawContext& context, int32 height, const std::string& utf8, double left, int32 top, int32 lineHeight,
              const DeviceColor& color)
    {
        TextLayout* coloured = layout(color);
        if (!coloured || utf8.empty())
            return;
        const std::u16string units = displayUtf16(utf8);
        const TextBounds bounds = coloured->measure(units.data(), units.size());
        // Positions here count down from the top while the context counts up from the bottom,
        // hence the subtraction from the height. In a context 100 high, a line at top 20 with its
        // baseline at 15 is drawn at 65.
        context.drawText(*coloured, units.data(), units.size(), left - bounds.before,
                         height - (top + baselineIn(lineHeight)));
    }

private:
    TextEngine& engine = textEngine();
    FontRef font = 0;
};

// The mnemonic's character underlined: its first place in the text, letters
// compared without case.
void underlineMnemonic(MenuText& font, DrawContext& context, int32 height, const std::string& text, uint16 mnemonic,
                       double left, int32 top, int32 lineHeight, const DeviceColor& color)
{
    // Zero means no mnemonic. Keeping to ASCII makes the byte search below sound: the bytes of
    // longer UTF-8 characters are all 0x80 or more, so a match is a whole character one byte long.
    if (mnemonic == 0 || mnemonic > 0x7F)
        return;
    const char wanted = char(std::tolower(int(mnemonic)));
    size_t at = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(text[i]))) == wanted)
        {
            at = i;
            break;
        }
    if (at == std::string::npos)
        return;
    // Both ends are measured as prefixes of the text, so the line falls where the engine places
    // the letter. In "Save" with mnemonic 'a', it runs from the width of "S" to that of "Sa".
    const double start = left + font.width(text.substr(0, at));
    const double end = left + font.width(text.substr(0, at + 1));
    // Two pixels below the baseline, with the half pixel that keeps a one-pixel line sharp.
    const double y = height - (top + font.baselineIn(lineHeight) + 2) - 0.5;
    context.setStrokeColor(color);
    context.setLineWidth(1);
    const DrawPoint line[2] = {{start, y}, {end, y}};
    context.strokeLineSegments(line, 2);
}

// Measuring, hit testing and drawing all take their heights from here, which keeps a row's drawn
// place and its clickable place the same.
int32 rowHeight(const MenuRow& row)
{
    return row.separator ? menuMetrics().separatorHeight : menuMetrics().rowHeight;
}

bool savePixels(std::vector<uint8>& pixels, int32 width, int32 height, const std::string& path)
{
    // The pixels are moved into the image, so the caller's vector must not be read after this
    // call.
    auto image = DrawImage::createOwning(std::move(pixels), width, height, PixelLayout::PremultipliedFirst);
    return image && encodeImageFile(*image, pngTypeIdentifier, path);
}

// Draws with a new bitmap context of the size into pixels.
template <typename Draw>
bool drawToPixels(int32 width, int32 height, std::vector<uint8>& pixels, Draw draw)
{
    if (width <= 0 || height <= 0)
        return false;
    // Four bytes for each pixel, cleared to zero. The context draws straight into this memory, so
    // the vector must not be resized while the context lives.
    pixels.assign(size_t(width) * size_t(height) * 4, 0);
    auto context = DrawContext::createBitmapContext(pixels.data(), width, height, size_t(width) * 4,
                                                    PixelLayout::PremultipliedFirst);
    if (!context)
        return false;
    draw(*context);
    // Completes the drawing in the pixel memory before the caller reads it.
    context->synchronize();
    return true;
}

}  // namespace

const MenuMetrics& menuMetrics()
{
    static const MenuMetrics metrics;
    return metrics;
}

std::string getMenuItemKeyText(MenuRef menu, MenuItemIndex index)
{
    NativeMenuItem* item = isValidMenu(menu) ? menu->item(index) : nullptr;
    return item ? menuKeyText(*item) : std::string();
}

std::string menuKeyText(const NativeMenuItem& entry)
{
    const NativeMenuItem* item = &entry;
    std::string key;
    // The glyph wins over the character, so an item with both shows the glyph's name.
    if (const char* name = glyphName(item->glyph))
        key = name;
    else if (item->glyph >= kMenuF1Glyph && item->glyph <= kMenuF12Glyph)
    {
        key = "F";
        // Counts on the glyph codes F1 to F12 following one another: the code four after F1 gives
        // "F5".
        key += std::to_string(item->glyph - kMenuF1Glyph + 1);
    }
    else if (item->key > 0x20 && item->key < 0x7F)
        key = std::string(1, char(std::toupper(int(item->key))));
    // Modifiers alone make no key text, so an item without a key gets an empty string even when
    // its modifier bits are set.
    if (key.empty())
        return {};
    // Command shows as Ctrl, Option as Alt and Control as Super, as the
    // keyboard gives them on this platform.
    std::string text;
    if (item->modifiers & kMenuControlModifier)
        text += "Super+";
    // The flag is negative: Ctrl is shown unless the item says otherwise. Key 's' with the shift
    // bit gives "Ctrl+Shift+S", and F5 with the no-command bit gives plain "F5".
    if (!(item->modifiers & kMenuNoCommandModifier))
        text += "Ctrl+";
    if (item->modifiers & kMenuOptionModifier)
        text += "Alt+";
    if (item->modifiers & kMenuShiftModifier)
        text += "Shift+";
    return text + key;
}

std::vector<MenuRow> menuRows(MenuRef menu)
{
    // This list is the common ground of measuring, hit testing and drawing. Row numbers elsewhere
    // are positions in it, not item numbers: with item 2 of three hidden, row 0 is item 1 and row
    // 1 is item 3. It is built anew at each call, so a row number holds just as long as the menu
    // does not change.
    std::vector<MenuRow> rows;
    if (!isValidMenu(menu))
        return rows;
    for (MenuItemIndex i = 1; i <= menu->items.size(); ++i)
    {
        const NativeMenuItem& item = menu->items[i - 1];
        if (item.attributes & kMenuItemAttrHidden)
            continue;
        MenuRow row;
        // Item numbers start at 1 while the vector starts at 0. The number is kept in the row
        // because skipped items make it differ from the row's position.
        row.item = i;
        row.separator = (item.attributes & kMenuItemAttrSeparator) != 0;
        // A disabled menu disables all its own items. The standard commands added further down
        // follow their command's state instead.
        row.enabled = item.enabled && menu->enabled;
        row.checked = item.checked;
        row.text = item.text;
        row.keyText = getMenuItemKeyText(menu, i);
        row.icon = item.icon;
        // A sub-menu that is no longer valid is dropped, so the row gets no arrow and no one
        // follows a stale reference.
        row.subMenu = isValidMenu(item.subMenu) ? item.subMenu : nullptr;
        row.mnemonic = item.mnemonic;
        rows.push_back(std::move(row));
    }
    if (menu->application)
    {
        // The standard commands the system's application menu carries.
        auto standard = [&rows](uint32 command, const char* text) {
            MenuRow row;
            // These rows stand for no item of the menu. They are told apart by their command, and
            // the item number is not filled in.
            row.standardCommand = command;
            row.text = text;
            row.enabled = isMenuCommandEnabled(command);
            row.keyText = menuKeyText(standardCommandKey(command));
            rows.push_back(std::move(row));
        };
        auto separator = [&rows] {
            // A separator is added only after a row that is not one, so these calls cannot put one
            // at the head of the menu or double one that is already there.
            if (!rows.empty() && !rows.back().separator)
            {
                MenuRow row;
                row.separator = true;
                rows.push_back(std::move(row));
            }
        };
        // The system's application menu carries no About of its own: the
        // application's about item heads the menu, and a second one would
        // show the same box.
        separator();
        standard(kHICommandPreferences, "Preferences...");
        separator();
        standard(kHICommandQuit, ("Quit " + menu->title).c_str());
    }
    return rows;
}

int32 measureMenuWidth(MenuRef menu)
{
    MenuText font;
    double widest = 0;
    double widestKey = 0;
    bool arrow = false;
    for (const MenuRow& row : menuRows(menu))
    {
        if (row.separator)
            continue;
        // Titles and key texts are maximised separately, because the keys form a column of their
        // own. The widest title and the widest key may come from different rows.
        widest = std::max(widest, font.width(row.text));
        widestKey = std::max(widestKey, font.width(row.keyText));
        arrow = arrow || row.subMenu != nullptr;
    }
    const double keys = widestKey > 0 ? kKeyGap + widestKey : 0;
    // With a widest title of 100, a widest key of 40 and a sub-menu somewhere, the width is 22 +
    // 100 + (24 + 40) + 18 + 8 = 212, plus 2 for the frame. The gap and the arrow column are left
    // out when no row needs them.
    return int32(std::ceil(kCheckColumn + widest + keys + (arrow ? kArrowColumn : 0) + kRightMargin)) + 2 * kFrame;
}

int32 measureMenuHeight(MenuRef menu)
{
    int32 height = 2 * kFrame;
    for (const MenuRow& row : menuRows(menu))
        height += rowHeight(row);
    return height;
}

int32 menuRowTop(MenuRef menu, int32 index)
{
    const std::vector<MenuRow> rows = menuRows(menu);
    // Rows start below the frame. An index of 0 or less gives that first position, and one past
    // the end gives the bottom of the last row.
    int32 top = kFrame;
    for (int32 i = 0; i < index && i < int32(rows.size()); ++i)
        top += rowHeight(rows[size_t(i)]);
    return top;
}

int32 menuRowAt(MenuRef menu, int32 y)
{
    const std::vector<MenuRow> rows = menuRows(menu);
    int32 top = kFrame;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int32 bottom = top + rowHeight(rows[i]);
        // A row owns its top pixel but not its bottom one, so neighbours do not both claim a
        // point. With rows of 20, y 1 to 20 is row 0 and 21 is row 1. Separators and disabled rows
        // are found too, so callers must test for them; -1 means the frame or outside.
        if (y >= top && y < bottom)
            return int32(i);
        top = bottom;
    }
    return -1;
}

namespace {

constexpr const char* kEllipsis = "\u2026";

// The longest start of the text (whole characters, no space at its end)
// that fits the width with the ellipsis after it; the ellipsis alone when
// none does.
std::string cutToWidth(MenuText& font, const std::string& text, double width)
{
    std::vector<size_t> ends;  // where each character ends
    // A character ends where the next byte does not continue it, which in UTF-8 means that its top
    // bits are not 10. For "a" followed by a two-byte character, the ends are 1 and 3, so no cut
    // falls inside a character.
    for (size_t at = 1; at <= text.size(); ++at)
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            ends.push_back(at);
    const auto cut = [&](size_t characters) {
        std::string head = text.substr(0, characters == 0 ? 0 : ends[characters - 1]);
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        return head + kEllipsis;
    };
    size_t fits = 0;
    // The whole text is taken as too wide without being measured, so call this for text that must
    // be cut. With 5 characters of which 3 fit, the search tries 2, 3 and 4 and settles on 3. A
    // text of one character, or an empty one, yields the ellipsis alone.
    size_t above = ends.size();
    while (above - fits > 1)
    {
        const size_t middle = (fits + above) / 2;
        if (font.width(cut(middle)) <= width)
            fits = middle;
        else
            above = middle;
    }
    return cut(fits);
}

}  // namespace

std::vector<StripTitle> stripTitles(int32 stripWidth)
{
    std::vector<StripTitle> titles;
    MenuText font;
    int32 total = 0;
    for (MenuRef menu : getMenuBarMenus())
    {
        // Hidden menus take no room and do not appear in the result, so the list's positions are
        // not those of the menu bar.
        if (menu->isHidden())
            continue;
        const int32 width = int32(std::ceil(font.width(menu->title))) + 2 * kStripPadding;
        titles.push_back({menu, 0, width, menu->title});
        total += width;
    }
    // Titles too wide for the strip together give way from the widest (the
    // application's, which a long bundle name makes long), down to no less
    // than an ellipsis, until they fit; the cut ones share what is left.
    const int32 least = int32(std::ceil(font.width(kEllipsis))) + 2 * kStripPadding;
    int32 cap = 0;
    for (const StripTitle& title : titles)
        cap = std::max(cap, title.width);
    // Each pass lowers a common cap on the widths, either to the next narrower title or just far
    // enough to fit. For widths 200, 100 and 60 in a strip of 300, the cap goes from 200 to 140
    // and the total is 300. A strip width of 0 or less means no limit, and nothing is cut.
    while (stripWidth > 0 && total > stripWidth && cap > least)
    {
        int32 atCap = 0;
        int32 below = least;
        for (const StripTitle& title : titles)
            if (title.width >= cap)
                ++atCap;
            else
                below = std::max(below, title.width);
        // At least one title is at or above the cap, so the division is sound, and `below` is
        // under the cap, so every pass makes progress. The division rounds up, otherwise the last
        // few pixels of excess would not be removed.
        cap -= std::min(cap - below, (total - stripWidth + atCap - 1) / atCap);
        total = 0;
        for (const StripTitle& title : titles)
            total += std::min(title.width, cap);
    }
    // Rounding up can leave a few pixels over, fewer than there are cut titles. Widths 200, 200
    // and 60 in a strip of 351 get a cap of 145 and a total of 350; the spare pixel makes the
    // first title 146. If the cap stopped at its least value, the titles may still overflow and
    // there is no spare.
    int32 spare = stripWidth > 0 ? std::max(0, stripWidth - total) : 0;
    for (StripTitle& title : titles)
    {
        if (title.width <= cap)
            continue;
        title.width = cap + (spare > 0 ? 1 : 0);
        spare -= spare > 0 ? 1 : 0;
        title.text = cutToWidth(font, title.menu->title, title.width - 2 * kStripPadding);
    }
    int32 left = 0;
    for (StripTitle& title : titles)
    {
        // Left edges are set last, because they depend on the final width of every title before
        // them.
        title.left = left;
        left += title.width;
    }
    return titles;
}

WindowRef openMenuWindow(MenuRef menu, ShortPoint topLeft, int32 highlightedRow)
{
    if (!isValidMenu(menu))
        return nullptr;
    // Sent before measuring, so that changes made to the menu in response are already in the size
    // and in the drawing.
    sendMenuOpening(menu);
    const int32 width = measureMenuWidth(menu);
    const int32 height = measureMenuHeight(menu);
    // Stands in when no display contains the point, so the window still gets a place.
    IntRect screen{0, 0, 1280, 1024};
    for (uint32 i = 0; i < getDisplayCount(); ++i)
    {
        IntRect bounds;
        if (getDisplayBounds(i, bounds) && bounds.contains(topLeft.h, topLeft.v))
        {
            screen = bounds;
            break;
        }
    }
    // A menu 214 wide opened at 1400 on a screen ending at 1440 moves left to 1226. The inner max
    // keeps the upper limit from falling below the lower one, which std::clamp does not allow; a
    // menu wider than the screen thus starts at its left edge.
    const int32 left = std::clamp<int32>(topLeft.h, screen.left, std::max(screen.left, screen.right - width));
    const int32 top = std::clamp<int32>(topLeft.v, screen.top, std::max(screen.top, screen.bottom - height));
    const ShortRect bounds{int16(top), int16(left), int16(std::min(top + height, 32767)),
                           int16(std::min(left + width, 32767))};
    WindowRef window = nullptr;
    if (createNewWindow(kSimpleWindowClass, kWindowNoActivatesAttribute, bounds, &window) != noErr)
        return nullptr;
    // The window is drawn but not shown here; that, and passing it to closeMenuWindow() in the
    // end, is up to the caller.
    drawMenuWindow(window, menu, highlightedRow);
    return window;
}

void refreshMenuWindow(WindowRef window, MenuRef menu, int32 highlightedRow)
{
    if (!isValidWindow(window) || !isValidMenu(menu))
        return;
    sendMenuOpening(menu);
    const int32 width = measureMenuWidth(menu);
    const int32 height = measureMenuHeight(menu);
    // The window is resized only when its size differs, but it is drawn again in either case,
    // since texts, checks or the highlight may have changed at the same size.
    if (width != window->content.width() || height != window->content.height())
        sizeWindow(window, int16(std::min(width, 32767)), int16(std::min(height, 32767)));
    drawMenuWindow(window, menu, highlightedRow);
}

void drawMenuWindow(WindowRef window, MenuRef menu, int32 highlightedRow)
{
    if (!isValidWindow(window) || !isValidMenu(menu))
        return;
    if (DrawContext* context = beginWindowContext(window))
    {
        // The window's present size is used and not a new measurement, so the background and frame
        // fill the window exactly.
        drawMenu(*context, menu, window->content.width(), window->content.height(), highlightedRow);
        endWindowContext(window, context);
    }
}

void closeMenuWindow(WindowRef window)
{
    if (window && isValidWindow(window))
        disposeWindow(window);
}

bool getMenuTitleBounds(MenuRef menu, ShortRect& bounds)
{
    // The strip lies directly above the window's content. With the content at left 100 and top 50,
    // a strip of 22 and a title at 40 that is 60 wide, the result is top 28, left 140, bottom 50,
    // right 200. False means no strip, or a menu that is not shown in it.
    WindowRef window = getMenuBarWindow();
    if (!window || window->menuStrip <= 0)
        return false;
    // The same width must go in here as for drawing the strip, or shortened titles would be found
    // in other places than they are drawn.
    for (const StripTitle& title : stripTitles(window->content.width()))
        if (title.menu == menu)
        {
            const ShortRect& content = window->content;
            bounds = {int16(content.top - window->menuStrip), int16(content.left + title.left), content.top,
                      int16(content.left + title.left + title.width)};
            return true;
        }
    return false;
}

void drawMenu(DrawContext& context, MenuRef menu, int32 width, int32 height, int32 highlightedRow)
{
    // The highlighted row is a position in this list, and -1 highlights nothing. Saving and
    // restoring the context's state keeps the colours and line width set below from reaching the
    // caller.
    const std::vector<MenuRow> rows = menuRows(menu);
    MenuText font;
    context.saveState();
    context.setFillColor(kBackground);
    context.fillRect({0, 0, double(width), double(height)});
    context.setStrokeColor(kFrameColor);
    context.setLineWidth(kFrame);
    context.strokeRect({0.5, 0.5, width - 1.0, height - 1.0});
    const int32 lineHeight = menuMetrics().rowHeight;
    int32 top = kFrame;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const MenuRow& row = rows[i];
        const int32 rowBottom = top + rowHeight(row);
        if (row.separator)
        {
            const double y = height - (top + menuMetrics().separatorHeight / 2) - 0.5;
            context.setStrokeColor(kSeparator);
            const DrawPoint line[2] = {{double(kFrame + 4), y}, {double(width - kFrame - 4), y}};
            context.strokeLineSegments(line, 2);
            top = rowBottom;
            continue;
        }
        // A disabled row stays plain even when it is the one pointed at.
        const bool highlighted = int32(i) == highlightedRow && row.enabled;
        if (highlighted)
        {
            context.setFillColor(kHighlight);
            context.fillRect({double(kFrame), double(height - rowBottom), double(width - 2 * kFrame),
                              double(lineHeight)});
        }
        const DeviceColor& color = highlighted ? kHighlightedText : row.enabled ? kText : kDisabledText;
        if (row.checked)
        {
            // A check mark in the first column.
            const double x = kFrame + 6;
            const double base = height - (top + lineHeight * 0.5);
            context.setStrokeColor(color);
            context.setLineWidth(2);
            // The points are taken in pairs, one stroke for each, so the corner of the mark
            // appears twice.
            const DrawPoint mark[4] = {{x, base + 1}, {x + 4, base - 3}, {x + 4, base - 3}, {x + 11, base + 5}};
            context.strokeLineSegments(mark, 4);
            // Separators set their colour but not their width, so the thicker line must not be
            // left on for the rows that follow.
            context.setLineWidth(1);
        }
        else if (row.icon)
        {
            const double side = kIconSide;
            // The icon is centred in the check column, at x = 1 + (22 - 16) / 2 = 4. It shares
            // that column with the check mark, so a checked row shows the mark and not its icon.
            context.drawImage({kFrame + (kCheckColumn - side) / 2, height - (top + (lineHeight + side) / 2), side, side},
                              *row.icon);
        }
        const double textLeft = kFrame + kCheckColumn;
        font.draw(context, height, row.text, textLeft, top, lineHeight, color);
        underlineMnemonic(font, context, height, row.text, row.mnemonic, textLeft, top, lineHeight, color);
        // Key texts are aligned at their right ends. Only a row that has an arrow itself gives up
        // room for it.
        const double right = width - kFrame - kRightMargin - (row.subMenu ? kArrowColumn : 0);
        if (!row.keyText.empty())
            font.draw(context, height, row.keyText, right - font.width(row.keyText), top, lineHeight, color);
        if (row.subMenu)
        {
            // A small arrow: the sub-menu opens to the right.
            const double x = width - kFrame - kRightMargin - 6;
            const double middle = height - (top + lineHeight * 0.5);
            context.setFillColor(color);
            context.beginPath();
            context.moveToPoint(x, middle + 4);
            context.addLineToPoint(x + 5, middle);
            context.addLineToPoint(x, middle - 4);
            context.closePath();
            context.fillPath();
        }
        top = rowBottom;
    }
    context.restoreState();
}

void drawMenuStrip(DrawContext& context, int32 width, int32 height, MenuRef openMenu)
{
    MenuText font;
    context.saveState();
    context.setFillColor(kStripBackground);
    context.fillRect({0, 0, double(width), double(height)});
    context.setStrokeColor(kFrameColor);
    context.setLineWidth(1);
    const DrawPoint bottom[2] = {{0, 0.5}, {double(width), 0.5}};
    context.strokeLineSegments(bottom, 2);
    for (const StripTitle& title : stripTitles(width))
    {
        const bool open = title.menu == openMenu;
        if (open)
        {
            context.setFillColor(kHighlight);
            // Starts one pixel up, so the line along the bottom of the strip stays visible under
            // the open title.
            context.fillRect({double(title.left), 1, double(title.width), double(height - 1)});
        }
        const DeviceColor& color = open ? kHighlightedText : title.menu->enabled ? kText : kDisabledText;
        font.draw(context, height, title.text, title.left + kStripPadding, 0, height, color);
    }
    context.restoreState();
}

bool copyMenuStripPixels(std::vector<uint8>& pixels, int32& width, int32& height)
{
    WindowRef window = getMenuBarWindow();
    // Without a menu bar window the width passed is 0, which leaves the titles uncut, and the
    // picture is then as wide as all of them together.
    const std::vector<StripTitle> titles = stripTitles(window ? window->content.width() : 0);
    if (titles.empty())
        return false;
    width = window ? window->content.width() : titles.back().left + titles.back().width;
    height = menuMetrics().stripHeight;
    const int32 stripWidth = width;
    const int32 stripHeight = height;
    return drawToPixels(width, height, pixels, [&](DrawContext& context) {
        drawMenuStrip(context, stripWidth, stripHeight, nullptr);
    });
}

bool copyMenuPixels(MenuRef menu, std::vector<uint8>& pixels, int32& width, int32& height)
{
    if (!isValidMenu(menu))
        return false;
    width = measureMenuWidth(menu);
    height = measureMenuHeight(menu);
    int32 highlighted = -1;
    const std::vector<MenuRow> rows = menuRows(menu);
    for (size_t i = 0; i < rows.size(); ++i)
        if (menu->preselected != 0 && rows[i].item == menu->preselected)
            highlighted = int32(i);
    const int32 menuWidth = width;
    const int32 menuHeight = height;
    return drawToPixels(width, height, pixels, [&](DrawContext& context) {
        drawMenu(context, menu, menuWidth, menuHeight, highlighted);
    });
}

bool writeMenuStripPng(const std::string& path)
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // The file is written only if the drawing succeeded, so a failure there leaves an existing
    // file at the path alone.
    return copyMenuStripPixels(pixels, width, height) && savePixels(pixels, width, height, path);
}

bool writeMenuPng(MenuRef menu, const std::string& path)
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    return copyMenuPixels(menu, pixels, width, height) && savePixels(pixels, width, height, path);
}

}  // namespace tw::platform
