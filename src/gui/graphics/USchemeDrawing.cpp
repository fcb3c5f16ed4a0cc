/*
 * Draws the standard elements in two ways: frames, buttons, tabs and separators go to the platform
 * theme, while data fields, bars, marks and menu items are built from fills and lines with the
 * scheme's pens, brushes and fonts. drawElement turns a kind number into a call of a virtual draw
 * operation, and the themed operations meet again in drawThemeElement, which needs a physical
 * device with a context and otherwise draws nothing. The other operations work in the port's own
 * coordinates and leave the pen, brush and font they set on the port. Menu rows take two calls,
 * measureMenuItem for the size and drawMenuItem for the drawing, which share the helpers for icon
 * and shortcut.
 */
#include "gui/graphics/UScheme.h"

#include <algorithm>
#include <cstring>

#include "frame/UMenu.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UShadow.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawTheme.h"

// The drawing of the standard elements: the platform theme's elements
// through the port's physical device, the rest with the scheme's own pens,
// brushes and fonts through the port.

namespace {

// Named colour indexes.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kGray50 = 7;
constexpr int kGray90 = 11;
constexpr int kBlue = 18;

// The theme brush behind a group box title.
constexpr int kThemeGroupTitleBrush = 49;

UColor toColor(const tw::platform::RgbColor16& rgb)
{
    return UColor(rgb.red, rgb.green, rgb.blue);
}

// Draws with whatever pen the port holds at the time, so callers set the pen first. The same goes
// for line3.
void line(UDrawPort& port, int32 h0, int32 v0, int32 h1, int32 v1)
{
    port.moveTo(UPoint(h0, v0));
    port.lineTo(UPoint(h1, v1));
}

// A polyline through three points.
void line3(UDrawPort& port, int32 h0, int32 v0, int32 h1, int32 v1, int32 h2, int32 v2)
{
    port.moveTo(UPoint(h0, v0));
    port.lineTo(UPoint(h1, v1));
    port.lineTo(UPoint(h2, v2));
}

// The icon of a menu item, when it has one that is a bitmap.
UBitmap* iconOf(UMenuItem& item)
{
    // The kind is checked by name before the static_cast, since only a command item has getIcon
    // here; any other item counts as having no icon.
    if (!item.isKindOf("UCommandMenuItem"))
        return nullptr;
    CmObject* icon = static_cast<UCommandMenuItem&>(item).getIcon();
    return icon && icon->isKindOf("UBitmap") ? static_cast<UBitmap*>(icon) : nullptr;
}

// The text of the item's shortcut (its short, translated form), empty when
// it has none or opens a sub-menu.
void shortcutTextOf(UMenuItem& item, FString& text)
{
    // Cleared first, so that the caller's string is empty on each path that finds no shortcut,
    // whatever it held before.
    text = "";
    UKeyCode key;
    if (!item.getSubMenu() && item.getShortcut(key))
        key.toText(text, true);
}

}  // namespace

// ---------------------------------------------------------------- standard elements

bool UScheme::drawElement(UDrawPort& port, const URect& rect, int32 kind, const char* extra)
{
    // Kinds from 0 up go through the virtual operations, so a subclass that overrides one changes
    // what its kind draws. Negative kinds are plain shapes in the port's current pen or brush.
    // extra is used only as the title of kinds 2 and 3, where null means no title.
    switch (kind)
    {
    case -3:
        port.drawRect(rect);
        break;
    case -2:
        port.fillRoundRect(rect, 15);
        break;
    case -1:
        port.fillRect(rect);
        break;
    case 0:
    case 1:
        drawListBoxFrame(port, rect, kind == 1);
        break;
    case 2:
        drawGroupBox(port, rect, extra);
        break;
    case 3:
        drawSecondaryGroupBox(port, rect, extra);
        break;
    case 4:
        drawButton(port, rect);
        break;
    case 5:
    case 6:
        drawDefaultButton(port, rect);
        break;
    case 7:
        drawTextFieldFrame(port, rect);
        break;
    case 8:
        drawInactiveListBoxFrame(port, rect);
        break;
    case 9:
        drawButtonFace(port, rect);
        break;
    case 10:
        drawDefaultButtonFace(port, rect);
        break;
    case 11:
    case 12:
        drawTabPane(port, rect, kind == 11);
        break;
    case 13:
    case 14:
        drawTab(port, rect, kind == 13);
        break;
    case 15:
    case 16:
        drawBottomTab(port, rect, kind == 15);
        break;
    case 17:
        drawSeparator(port, rect);
        break;
    default:
        break;
    }
    // The answer is true for every kind, also for one that has no case and draws nothing, so it
    // does not tell whether anything was drawn.
    return true;
}

// Element numbers follow the kinds of drawElement, but 1, 6, 9 and 10 have no case here: the draw
// operations behind those kinds pass 0, 5, 4 and 5 instead. A new themed kind needs both a case
// here and an operation that passes its number.
void UScheme::drawThemeElement(UDrawPort& port, const URect& rect, int32 element)
{
    using namespace tw::platform;
    UPhysicalDrawDevice* device = port.getDevice() ? port.getDevice()->asPhysicalDevice() : nullptr;
    if (!device)
        return;
    FTypes::Rect r(rect);
    // The theme calls draw straight into the device's context and bypass the port, so the port's
    // transform has to be applied by hand. Without it the element would land at untransformed
    // coordinates.
    port.getTransform().transform(r);
    // The clip must be in place before the theme draws, because these calls do not pass through
    // the port. The result is not looked at; a device without a context is caught by the check
    // that follows.
    device->applyClip();
    DrawContext* context = device->getContext();
    if (!context)
        return;
    const DrawRect box{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
    switch (element)
    {
    case 0:
    case 7:
    case 8:
        // The three frames share one call: 7 picks the square text field, 0 and 8 the list box,
        // and only 8 is drawn inactive.
        drawThemeFrame(*context, box, element == 7 ? ThemeFrameKind::SquareTextField : ThemeFrameKind::ListBox,
                       element == 8 ? ThemeState::Inactive : ThemeState::Active, false);
        break;
    case 2:
    case 3:
        drawThemeGroupBox(*context, box, ThemeState::Active, 0);
        break;
    case 4:
    case 5:
        drawThemeButton(*context, box, ThemeState::Active, 8, element == 5 ? 1 : 0, 0);
        break;
    case 11:
    case 12:
        drawThemeTabPane(*context, box, ThemeState::Active,
                         element == 11 ? ThemeTabDirection::North : ThemeTabDirection::South, 0);
        break;
    case 13:
    case 14:
    case 15:
    case 16:
        // Two independent choices from one number: 13 and 15 are front tabs, 14 and 16 are not; up
        // to 14 the tab points north, above that south. So 15 is a front tab pointing south.
        drawThemeTab(*context, box, element == 13 || element == 15 ? ThemeTabStyle::Front : ThemeTabStyle::NonFront,
                     element <= 14 ? ThemeTabDirection::North : ThemeTabDirection::South, 0, 0);
        break;
    case 17:
        drawThemeSeparator(*context, box, ThemeState::Active);
        break;
    default:
        break;
    }
}

namespace {
// Works on a copy, as the caller's rect is const. The three field and list frames use it, so their
// theme frame is asked for 2 inside the given rect.
URect insetBy2(const URect& rect)
{
    URect r(rect);
    r.inset(2);
    return r;
}
}  // namespace

// The flag has no effect here, so kinds 0 and 1 of drawElement look the same unless a subclass
// overrides this.
void UScheme::drawListBoxFrame(UDrawPort& port, const URect& rect, bool)
{
    drawThemeElement(port, insetBy2(rect), 0);
}

void UScheme::drawTextFieldFrame(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, insetBy2(rect), 7);
}

void UScheme::drawInactiveListBoxFrame(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, insetBy2(rect), 8);
}

void UScheme::drawButton(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, rect, 4);
}

void UScheme::drawDefaultButton(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, rect, 5);
}

void UScheme::drawButtonFace(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, rect, 4);
}

void UScheme::drawDefaultButtonFace(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, rect, 5);
}

void UScheme::drawTabPane(UDrawPort& port, const URect& rect, bool tabsOnTop)
{
    drawThemeElement(port, rect, tabsOnTop ? 11 : 12);
}

void UScheme::drawTab(UDrawPort& port, const URect& rect, bool front)
{
    drawThemeElement(port, rect, front ? 13 : 14);
}

void UScheme::drawBottomTab(UDrawPort& port, const URect& rect, bool front)
{
    drawThemeElement(port, rect, front ? 15 : 16);
}

void UScheme::drawSeparator(UDrawPort& port, const URect& rect)
{
    drawThemeElement(port, rect, 17);
}

namespace {

// The colour behind a group box title: the theme's title background in a
// window with the theme background, else the view's background lightened.
UColor groupTitleBackground(UDrawPort& port, UScheme& scheme)
{
    UView* view = port.getView();
    UView* window = view ? view->getWindow() : nullptr;
    if (window && window->isKindOf("UWindow") &&
        (static_cast<UWindow*>(window)->getStyle() & UWindow::kThemeBackground) != 0)
    {
        tw::platform::RgbColor16 theme;
        if (tw::platform::getThemeBrushColor(kThemeGroupTitleBrush, theme))
            return toColor(theme);
    }
    // Also reached when the window has the theme background but the theme has no colour to give. A
    // port without a view falls back to the scheme's window colour, which is lightened in the same
    // way.
    UColor color(view ? view->getBackColor().getColor() : scheme.getColor(UScheme::kWindowBack));
    color.adjustLightness(1.5f);
    return color;
}

// Draws the box first and the title plate over it, so that the plate covers the frame line behind
// the text. Only a null title gives a bare box; an empty string still takes the title path.
void drawTitledGroupBox(UScheme& scheme, UDrawPort& port, const URect& rect, const char* title, bool secondary)
{
    const int32 m = scheme.getMetric(UScheme::kMargin);
    URect frame(rect);
    URect titleRect;
    const bool hasTitle = title != nullptr;
    if (hasTitle)
    {
        // Set before measuring, since getStringRect is asked of the port; the same font is still
        // set when the title is drawn at the end.
        port.setFont(scheme.getFont(UScheme::kLabelFont));
        URect measured;
        port.getStringRect(title, measured);
        const int32 w = measured.getWidth();
        const int32 h = measured.getHeight();
        // The title sits on the box's top edge (the box's own top, so that
        // a box placed lower in its view keeps its title).
        titleRect = URect(rect.left + m, rect.top, rect.left + m + w + m, rect.top + h);
        if (!secondary)
            titleRect.bottom += 4;
        // Lowers the frame so that its top line runs through the middle of the title. With
        // rect.left 10, rect.top 20, a margin of 8 and text 40 by 12, the plate spans 18 to 66 and
        // 20 to 36, and the frame starts at 28. A secondary box has no extra 4, so its plate ends
        // at 32 and its frame starts at 26, then 27 after the shift below.
        frame.top += titleRect.getHeight() / 2;
    }
    if (secondary)
    {
        frame.left += 1;
        frame.top += 1;
    }
    UScheme::drawThemeElement(port, frame, secondary ? 3 : 2);
    if (!hasTitle)
        return;

    const UColor background = groupTitleBackground(port, scheme);
    const UShadow shadow(UPoint(2, 2), UColor(kBlack), 1.5f, 0.333f);
    port.setShadow(&shadow);
    UBrush brush(background);
    brush.setAlpha(0.9f);
    port.setBrush(brush);
    port.fillRect(titleRect);
    // Taken off before the text, so that only the plate casts a shadow and later drawing on this
    // port is not affected.
    port.setShadow(nullptr);
    port.drawString(title, titleRect, 0, m / 2);
}

}  // namespace

void UScheme::drawGroupBox(UDrawPort& port, const URect& rect, const char* title)
{
    drawTitledGroupBox(*this, port, rect, title, false);
}

void UScheme::drawSecondaryGroupBox(UDrawPort& port, const URect& rect, const char* title)
{
    drawTitledGroupBox(*this, port, rect, title, true);
}

// Pressing swaps the roles of the two pens between the top left and bottom right edges. The lines
// run on rect.right and rect.bottom themselves, unlike drawBevel, which stops one short of both.
void UScheme::drawButtonBorder(UDrawPort& port, const URect& rect, bool pressed)
{
    const int32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (pressed)
    {
        port.setPen(getPen(kButtonBottom));
        line3(port, l, b - 1, l, t, r, t);
        port.setPen(getPen(kButtonTop2));
        line3(port, l, b, r, b, r, t);
    }
    else
    {
        port.setPen(getPen(kButtonTop2));
        line3(port, l, b - 1, l, t, r - 1, t);
        port.setPen(getPen(kButtonBottom));
        line3(port, l, b, r, b, r, t);
    }
}

void UScheme::drawDataField(UDrawPort& port, const URect& rect, bool flag)
{
    const int32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    port.setBrush(getBrush(kWindowBack));
    port.fillRect(rect);
    // With the flag only the left and right edges are drawn, leaving top and bottom open; without
    // it the frame goes all the way round.
    if (flag)
    {
        port.setPen(getPen(kDataFieldBottom));
        line(port, l, t, l, b - 1);
        port.setPen(getPen(kDataFieldTop));
        line(port, r - 1, b - 2, r - 1, t + 1);
    }
    else
    {
        port.setPen(getPen(kDataFieldBottom));
        line3(port, l, b - 2, l, t, r, t);
        port.setPen(getPen(kDataFieldTop));
        line3(port, l, b - 1, r - 1, b - 1, r - 1, t + 1);
    }
}

// Stays inside the rect: the last lines lie at right - 1 and bottom - 1. A lowered bevel is the
// same shape with the two pens exchanged.
void UScheme::drawBevel(UDrawPort& port, const URect& rect, bool raised)
{
    const int32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    port.setPen(getPen(raised ? kFrameTop : kFrameBottom));
    line3(port, l, b - 1, l, t, r - 2, t);
    port.setPen(getPen(raised ? kFrameBottom : kFrameTop));
    line3(port, l + 1, b - 1, r - 1, b - 1, r - 1, t);
}

void UScheme::drawRaisedBevel(UDrawPort& port, const URect& rect)
{
    drawBevel(port, rect, true);
}

void UScheme::drawValueBar(UDrawPort& port, const URect& rect, float fraction, const char* text, const UBrush& brush,
                           const UFont& font)
{
    // Written as a negated comparison because each comparison with NaN is false, so a plain test
    // for less than 0 would let it through. Such a bar is just background, without its text.
    if (!(fraction >= 0))  // negative, or no number at all
    {
        port.setBrush(getBrush(kWindowBack));
        port.fillRect(rect);
        return;
    }
    // The fraction is of the bar's own width, measured from its left edge,
    // and a fraction above 1 fills the whole bar.
    const float limited = std::min(fraction, 1.0f);
    int32 split = rect.left;
    if (rect.right > rect.left)
    {
        const float width = float(int64(rect.right) - int64(rect.left));
        // The sum is made in 64 bits and clamped, as the float width can round upwards for very
        // wide bars. With left 10, right 110 and a fraction of 0.25, split is 35: 10 to 35 gets
        // the brush, 35 to 110 the data field colour. An empty or reversed rect keeps split at the
        // left edge.
        split = int32(std::clamp(int64(rect.left) + int64(limited * width), int64(rect.left), int64(rect.right)));
    }
    port.setBrush(getBrush(kDataFieldBack));
    port.fillRect(URect(split, rect.top, rect.right, rect.bottom));
    port.setBrush(brush);
    port.fillRect(URect(rect.left, rect.top, split, rect.bottom));
    if (text)
    {
        port.setFont(font);
        port.drawString(text, rect, 0, 0);
    }
}

void UScheme::drawDataBar(UDrawPort& port, const URect& rect, float fraction, const char* text)
{
    // A copy, because getFont answers a reference to the scheme's own entry and the colour set
    // below would otherwise change that font for all its users.
    UFont font(getFont(kDataFont));
    font.setColor(getColor(kDataFieldFore));
    font.setMode(0);
    port.setFont(font);
    drawValueBar(port, rect, fraction, text, UBrush(UColor(kBlue)), font);
}

void UScheme::drawLabel(UDrawPort& port, const URect& rect, const char* text)
{
    if (text)
        port.drawString(text, rect, 1, 5);
}

// The mark has a fixed size and hangs on the rect's top left corner; the rect's width and height
// play no part.
void UScheme::drawTriangleMark(UDrawPort& port, const URect& rect, bool pointingDown)
{
    const int32 x = rect.left + 1, y = rect.top + 1;
    if (pointingDown)
    {
        port.setPen(getPen(kFrameBottom));
        line(port, x, y, x + 4, y + 7);
        line(port, x, y + 1, x + 3, y + 6);
        port.setPen(getPen(kFrameTop));
        line(port, x + 7, y, x + 4, y + 6);
        line(port, x + 8, y - 1, x + 5, y + 5);
        port.setPen(getPen(kFrameBottom));
        line(port, x, y, x + 7, y);
    }
    else
    {
        port.setPen(getPen(kFrameBottom));
        line(port, x, y + 6, x + 4, y - 1);
        line(port, x, y + 5, x + 3, y);
        port.setPen(getPen(kFrameTop));
        line(port, x + 7, y + 6, x + 4, y);
        line(port, x + 8, y + 7, x + 5, y + 1);
        line(port, x, y + 6, x + 7, y + 6);
    }
}

void UScheme::drawCheckMark(UDrawPort& port, const URect& rect, const UColor& color)
{
    UPen pen(color);
    pen.setWidth(1);
    port.setPen(pen);
    // Centres a mark 7 wide. The three strokes below are the same shape, each one unit lower,
    // which gives the mark its thickness. In a 15 by 15 rect at 0, a and b are 4 and the first
    // stroke goes from (4, 6) over (6, 8) to (11, 3).
    const int32 a = rect.left + (rect.right - rect.left - 7) / 2;
    const int32 b = rect.top + (rect.bottom - rect.top - 7) / 2;
    line3(port, a, b + 2, a + 2, b + 4, a + 7, b - 1);
    line3(port, a, b + 3, a + 2, b + 5, a + 7, b);
    line3(port, a, b + 4, a + 2, b + 6, a + 7, b + 1);
}

void UScheme::drawCross(UDrawPort& port, const URect& rect, const UColor& color)
{
    UPen pen(color);
    pen.setWidth(2);
    pen.setAntialias(true);
    port.setPen(pen);
    // The cross is fitted into the largest centred square, so that its arms stay at 45 degrees in
    // a rect of any proportion.
    URect square(rect);
    const int32 width = rect.getWidth();
    const int32 height = rect.getHeight();
    if (width > height)
    {
        square.right = square.left + height;
        square.centerH(rect);
    }
    else if (height > width)
    {
        square.bottom = square.top + width;
        square.centerV(rect);
    }
    // Rounds both sides down to an even length, so that the diagonals meet on a whole coordinate:
    // a side of 13 becomes 12 and they cross at 6.
    square.right = square.left + (square.right - square.left) / 2 * 2;
    square.bottom = square.top + (square.bottom - square.top) / 2 * 2;
    line(port, square.left, square.top, square.right, square.bottom);
    line(port, square.right, square.top, square.left, square.bottom);
}

void UScheme::drawCheckBox(UDrawPort& port, const URect& rect, bool checked, const UColor& color, int32 boxSize)
{
    const int32 s = boxSize;
    // Centres the box; one larger than the rect sticks out on both sides rather than being shrunk.
    // A box of 13 in a width of 20 starts 3 from the left.
    const int32 left = rect.left + (rect.right - rect.left - s) / 2;
    const int32 top = rect.top + (rect.bottom - rect.top - s) / 2;
    URect box(left, top, left + s, top + s);
    port.setPenColor(kGray90);
    port.setBrush(getBrush(kListBack));
    port.fillRect(box);
    port.drawRect(box);
    if (checked)
    {
        // Inset after the frame has been drawn, so only the cross shrinks: a box of 13 leaves it
        // 7, which drawCross rounds to 6.
        box.inset(3);
        drawCross(port, box, color);
    }
}

void UScheme::measureMenuItem(UMenuItem& item, FTypes::Point& size)
{
    const char* title = item.getTitle();
    if (std::strcmp(title, kSeparatorTitle) == 0)
    {
        // A separator has a fixed height and next to no width, so it never widens the menu. The
        // title must not be null, as strcmp reads it.
        size.set(1, 5);
        return;
    }
    FTypes::Rect textRect;
    UFont::getStringRect(getFont(kLabelFont), title, textRect);
    int32 width = textRect.getWidth();
    int32 height = textRect.getHeight();
    FString shortcut;
    shortcutTextOf(item, shortcut);
    if (!item.getSubMenu() && !shortcut.isEmpty())
        width += UFont::getStringWidth(getFont(kLabelFont), shortcut.text()) + 10;
    width += 4;
    // Padding, to which the icon or a fixed 14 for its place is added. Text 60 by 12 with a
    // shortcut 20 wide and a 16 by 16 icon gives 60 + 30 + 4 + 20 = 114 by 20; without the icon it
    // is 108 by 16.
    height += 4;
    if (UBitmap* icon = iconOf(item))
    {
        width += icon->getWidth() + 4;
        height = std::max(height, icon->getHeight() + 4);
    }
    else
        width += 14;
    size.set(width, height);
}

void UScheme::drawMenuItem(UMenuItem& item, UDrawPort& port, const URect& rect, int32 flags)
{
    // kMenuNoHighlight wins over kMenuHighlight, so flags 0x14 draw a plain row.
    const bool selected = (flags & kMenuHighlight) != 0 && (flags & kMenuNoHighlight) == 0;
    port.setBrush(getBrush(selected ? kSelect : kMenuBack));
    port.fillRect(rect);

    const char* title = item.getTitle();
    if (std::strcmp(title, kSeparatorTitle) == 0)
    {
        port.setPenColor(kGray50);
        const int32 middle = rect.top + (rect.bottom - rect.top) / 2;
        line(port, rect.left, middle, rect.right, middle);
        return;
    }

    URect r(rect);
    r.inset(2);
    UFont font(getFont(kLabelFont));
    // Highlight is tested before disabled: flags 0x18 give white text, since the grey is chosen
    // only for a row that is not highlighted. The font is a copy, so the scheme's label font keeps
    // its colour and style.
    if (selected)
        font.setColor(UColor(kWhite));
    else if (flags & kMenuDisabled)
        font.setColor(UColor(kGray50));
    if (flags & kMenuBold)
        font.setStyle(UFont::kBold);
    port.setFont(font);

    int32 indent = 14;
    if (UBitmap* icon = iconOf(item))
    {
        const int32 w = icon->getWidth();
        if (selected)
        {
            // On a highlighted row the icon gets a raised plate in the menu colour instead of
            // standing on the selection colour. The box reaches one below the row, so the bevel's
            // lower line, at box.bottom - 2, falls on the row's last line.
            const URect box(rect.left, rect.top, rect.left + w + 4, rect.bottom + 1);
            port.setBrush(getBrush(kMenuBack));
            port.fillRect(box);
            const int32 bottom = box.bottom - 2, right = box.right - 1;
            port.setPen(getPen(kFrameTop));
            line3(port, box.left, bottom, box.left, box.top, right - 1, box.top);
            port.setPen(getPen(kFrameBottom));
            line3(port, box.left + 1, bottom, right, bottom, right, box.top + 1);
        }
        port.drawBitmap(icon, UPoint(r.left, r.top), 4);
        // Keeps the title clear of the icon, with a minimum so that small icons do not pull it
        // left: an icon 16 wide indents by 18, one 10 wide by 16. Without an icon the 14 from
        // above stays.
        indent = w > 14 ? w + 2 : 16;
    }
    // Title and shortcut are both drawn in what remains of the rect after the indent.
    r.left += indent;
    port.drawString(title, r, 1, 0);
    FString shortcut;
    shortcutTextOf(item, shortcut);
    if (!item.getSubMenu() && !shortcut.isEmpty())
        port.drawString(shortcut.text(), r, 2, 0);
}
