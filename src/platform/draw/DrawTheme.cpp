/*
 * Draws the controls of one fixed light-grey theme with ordinary DrawContext calls and answers
 * colour and metric lookups from constant tables. The control functions log their own call first,
 * then draw inside a saved state, so their colours, line width and antialiasing do not reach the
 * caller; setThemeFill is the exception, as its fill colour is meant to stay. Straight-edged parts
 * are drawn under Crisp without antialiasing, rounded ones and the focus ring with it. One-pixel
 * lines are placed on half coordinates, and the names top and bottom assume a space where y grows
 * downward.
 */
#include "platform/draw/DrawTheme.h"
#include "platform/draw/CairoDraw.h"

#include <algorithm>
#include <cmath>

namespace tw::platform {
namespace {

// One row of a colour table, 8 bits a component. Tables are searched from the start, so the
// numbers need no order, but a repeated number would never be reached.
struct ThemeEntry
{
    int number;
    uint8_t red, green, blue;
};

// One light-grey look, the same on every machine so that drawings and tests
// reproduce.
constexpr ThemeEntry themeBrushes[] = {
    {1, 0xEC, 0xEC, 0xEC},   // dialog background
    {7, 0xE8, 0xE8, 0xE8},   // panel background
    {10, 0xFF, 0xFF, 0xFF},  // list view background
    {15, 0xEC, 0xEC, 0xEC},  // document window background
    {19, 0xB5, 0xD5, 0xFF},  // focus highlight
    {26, 0xFF, 0xFF, 0xFF},  // list view background 2
    {29, 0xE4, 0xE4, 0xE4},  // button face
    {32, 0x8C, 0x8C, 0x8C},  // button frame, bottom
    {33, 0xFF, 0xFF, 0xFF},  // button frame, top
    {34, 0x6E, 0x6E, 0x6E},  // button frame, bottom (outer)
    {35, 0xFF, 0xFF, 0xFF},  // button highlight
    {49, 0xE0, 0xE0, 0xE0},  // group box title background
    {54, 0xF2, 0xF2, 0xF2},  // menu background
    {-3, 0xB5, 0xD5, 0xFF},  // primary highlight
};

// These numbers are separate from the brush numbers: 1 is black text here and a light grey in
// themeBrushes.
constexpr ThemeEntry themeTextColors[] = {
    {1, 0x00, 0x00, 0x00},   // active label
    {2, 0x80, 0x80, 0x80},   // inactive label
    {12, 0x00, 0x00, 0x00},  // active push button
    {13, 0x8C, 0x8C, 0x8C},  // inactive push button
    {22, 0x00, 0x00, 0x00},  // list view text
};

struct ThemeMetric
{
    int number;
    int32_t value;
};

constexpr ThemeMetric themeMetrics[] = {
    {0, 15},   // scroll bar width
    {2, 14},   // check box height
    {10, 23},  // large tab height
    {19, 20},  // push button height
    {35, 17},  // small push button height
    {50, 14},  // check box width
    {52, 14},  // radio button width
};

// An unknown number answers false and leaves color as the caller had it.
bool lookUp(const ThemeEntry* table, size_t count, int number, RgbColor16& color)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].number == number)
        {
            // Multiplying by 257 repeats the byte in both halves of the 16-bit component: 0xEC
            // becomes 0xECEC and 0xFF becomes 0xFFFF, so white stays full white.
            color = {uint16_t(table[i].red * 257), uint16_t(table[i].green * 257), uint16_t(table[i].blue * 257)};
            return true;
        }
    return false;
}

DeviceColor grey(int value, double alpha = 1)
{
    return {value / 255.0, value / 255.0, value / 255.0, alpha};
}

DeviceColor toDevice(const RgbColor16& c)
{
    // Undoes the scaling by 257: 0xECEC / 65535 is the same value as 0xEC / 255, so looked-up
    // colours match those made by grey().
    return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1};
}

// Lines of one pixel sit on pixel centres: rectangle edges are stroked half a
// pixel inside the rectangle.
void strokeInside(DrawContext& context, const DrawRect& r, const DeviceColor& color)
{
    // Below one unit the reduced width or height would turn negative.
    if (r.width < 1 || r.height < 1)
        return;
    context.setStrokeColor(color);
    context.setLineWidth(1);
    // A rectangle at (10, 10) of 20 by 8 is stroked at (10.5, 10.5) with 19 by 7, so the line
    // fills pixels 10..29 across and 10..17 down, none outside the rectangle.
    context.strokeRect({r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1});
}

// Takes the coordinates as they are, so the caller supplies the half-pixel positions. It changes
// the stroke colour and line width of the current state, which is why it is called under Crisp.
void line(DrawContext& context, double x0, double y0, double x1, double y1, const DeviceColor& color)
{
    context.setStrokeColor(color);
    context.setLineWidth(1);
    const DrawPoint points[2] = {{x0, y0}, {x1, y1}};
    context.strokeLineSegments(points, 2);
}

// Holds a saved state with antialiasing off for the length of a scope, and gives it back on every
// way out. Copying is barred because a second destructor would restore once more and take a state
// the caller had saved.
class Crisp
{
public:
    explicit Crisp(DrawContext& context) : context_(context)
    {
        context_.saveState();
        context_.setShouldAntialias(false);
    }
    ~Crisp() { context_.restoreState(); }
    Crisp(const Crisp&) = delete;
    Crisp& operator=(const Crisp&) = delete;

private:
    DrawContext& context_;
};

}  // namespace

bool getThemeBrushColor(int brush, RgbColor16& color)
{
    return lookUp(themeBrushes, std::size(themeBrushes), brush, color);
}

bool getThemeTextColor(int textColor, RgbColor16& color)
{
    return lookUp(themeTextColors, std::size(themeTextColors), textColor, color);
}

RgbColor16 getHighlightColor()
{
    RgbColor16 color;
    // The answer goes unchecked because themeBrushes holds -3; that row has to stay for this
    // function and the focus ring.
    getThemeBrushColor(-3, color);
    return color;
}

bool getThemeMetric(int metric, int32_t& value)
{
    for (const ThemeMetric& entry : themeMetrics)
        if (entry.number == metric)
        {
            value = entry.value;
            return true;
        }
    return false;
}

std::string getThemeSystemFontName()
{
    return "Lucida Grande";
}

void drawThemeFrame(DrawContext& context, const DrawRect& rect, ThemeFrameKind kind, ThemeState state, bool focused)
{
    // Logged before anything is drawn, so this line precedes those of the context calls below.
    // Enum values and the flag are passed as doubles, since the log prints numbers.
    context.impl().logCall("themeFrame", {rect.x, rect.y, rect.width, rect.height, double(kind), double(state),
                                          focused ? 1.0 : 0.0});
    Crisp crisp(context);
    // The frame lies just outside the content rectangle.
    const DrawRect outer{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
    // Every state but Inactive gets the darker greys, Pressed included.
    const bool active = state != ThemeState::Inactive;
    if (kind == ThemeFrameKind::SquareTextField)
    {
        // Content at (10, 10) of 100 by 20 has its outer rectangle at (9, 9) of 102 by 22, which
        // puts the lines at 9.5 and 110.5 across and at 9.5 and 30.5 down. The left and top edges
        // are darker than the other two, which makes the field look sunken.
        const double l = outer.x + 0.5, t = outer.y + 0.5;
        const double r = outer.x + outer.width - 0.5, b = outer.y + outer.height - 0.5;
        line(context, l, b, l, t, grey(active ? 0x70 : 0xA8));
        line(context, l, t, r, t, grey(active ? 0x70 : 0xA8));
        line(context, r, t, r, b, grey(active ? 0xC0 : 0xD8));
        line(context, l, b, r, b, grey(active ? 0xC0 : 0xD8));
    }
    else
    {
        strokeInside(context, outer, grey(active ? 0x80 : 0xB0));
    }
    // The ring goes around the frame, not the content, and switches antialiasing back on in a
    // saved state of its own.
    if (focused)
        drawThemeFocusRect(context, outer, true);
}

void drawThemeGroupBox(DrawContext& context, const DrawRect& rect, ThemeState state, int kind)
{
    context.impl().logCall("themeGroupBox", {rect.x, rect.y, rect.width, rect.height, double(state), double(kind)});
    Crisp crisp(context);
    // Kind 0 alone gets a veil of black at 5 percent and, unless inactive, a darker outline. The
    // veil blends with what is there, so drawing the box again without erasing first darkens it
    // further.
    if (kind == 0)
    {
        context.setFillColor(grey(0, 0.05));
        context.fillRect(rect);
    }
    strokeInside(context, rect, grey(state == ThemeState::Inactive ? 0xD0 : (kind == 0 ? 0xB0 : 0xC8)));
}

void drawThemeButton(DrawContext& context, const DrawRect& rect, ThemeState state, int buttonKind, int value,
                     int adornment)
{
    context.impl().logCall("themeButton", {rect.x, rect.y, rect.width, rect.height, double(state), double(buttonKind),
                                           double(value), double(adornment)});
    Crisp crisp(context);
    // Only the value 1 looks pushed, whatever the state; other values need ThemeState::Pressed for
    // that.
    const bool pushed = value == 1 || state == ThemeState::Pressed;
    context.setFillColor(grey(pushed ? 0xC8 : 0xE4));
    context.fillRect(rect);
    strokeInside(context, rect, grey(state == ThemeState::Inactive ? 0xB0 : 0x8C));
    // The inner lines sit 1.5 units in from each side. At a width of 3 the left and right
    // positions would both be rect.x + 1.5, leaving no length to draw.
    if (rect.width > 3 && rect.height > 3)
    {
        const double l = rect.x + 1.5, t = rect.y + 1.5;
        const double r = rect.x + rect.width - 1.5, b = rect.y + rect.height - 1.5;
        line(context, l, b, l, t, grey(pushed ? 0xB0 : 0xFF));
        line(context, l, t, r, t, grey(pushed ? 0xB0 : 0xFF));
    }
}

namespace {

bool isThemePushButton(ThemeButtonKind kind)
{
    return kind == ThemeButtonKind::PushButton || kind == ThemeButtonKind::SmallPushButton ||
           kind == ThemeButtonKind::MiniPushButton;
}

// A rectangle with corners of the radius, as a path.
void addRoundedRect(DrawContext& context, const DrawRect& r, double radius)
{
    // Keeps the arcs of neighbouring corners from overlapping: a rectangle 6 high asked for a
    // radius of 4 gets 3.
    radius = std::min(radius, std::min(r.width, r.height) / 2);
    const double right = r.x + r.width, bottom = r.y + r.height;
    context.beginPath();
    // The path starts just past the first corner. Each addArcToPoint then adds the straight edge
    // leading to its corner and the arc around it, and the last arc ends where the path began.
    context.moveToPoint(r.x + radius, r.y);
    context.addArcToPoint(right, r.y, right, bottom, radius);
    context.addArcToPoint(right, bottom, r.x, bottom, radius);
    context.addArcToPoint(r.x, bottom, r.x, r.y, radius);
    context.addArcToPoint(r.x, r.y, right, r.y, radius);
    context.closePath();
}

// A rounded rectangle filled with face and outlined in frame, one pixel wide.
void fillAndStrokeRounded(DrawContext& context, const DrawRect& r, double radius, const DeviceColor& face,
                          const DeviceColor& frame)
{
    addRoundedRect(context, r, radius);
    context.setFillColor(face);
    context.fillPath();
    // Filling consumed the path, so the outline needs it built again. The outline comes second
    // because its inner half lies over the face.
    addRoundedRect(context, r, radius);
    context.setStrokeColor(frame);
    context.setLineWidth(1);
    context.strokePath();
}

// 0 at the pulse's start, 1 half a period later, back to 0 after a period.
double themePulseLevel(double start, double now)
{
    // A time before the start counts as the start itself. After 2.25 periods the phase is 0.25 and
    // the level 0.5 - 0.5 * cos(pi / 2) = 0.5, halfway to the deepest colour.
    const double phase = std::fmod(std::max(0.0, now - start), kThemePulsePeriod) / kThemePulsePeriod;
    return 0.5 - 0.5 * std::cos(2 * M_PI * phase);
}

void drawThemePushButton(DrawContext& context, const DrawRect& rect, const ThemeButtonInfo& info)
{
    const bool inactive = info.state == ThemeState::Inactive;
    const bool pressed = info.state == ThemeState::Pressed;
    // The default look gives way to both other states, so a pressed or inactive default button
    // does not pulse.
    const bool isDefault = (info.adornment & kThemeAdornmentDefault) && !inactive && !pressed;
    const double radius = info.kind == ThemeButtonKind::PushButton ? 4 : 3;
    // Beginning a path discards the one the caller had, as the path is not part of the saved
    // state.
    context.saveState();
    context.setShouldAntialias(true);
    DeviceColor face = grey(inactive ? 0xF0 : 0xFA);
    if (pressed)
        face = {0x9C / 255.0, 0xBE / 255.0, 0xEC / 255.0, 1};
    else if (isDefault)
    {
        // From a light to a deeper blue and back.
        const double level = themePulseLevel(info.animationStart, info.animationNow);
        // Level 0 gives 0xC8, 0xDC, 0xFF and level 1 gives 0x88, 0xB4, 0xFF. The level depends
        // only on the two times in info, so the pulse moves only if the caller redraws with a
        // newer animationNow.
        face = {(0xC8 - 0x40 * level) / 255.0, (0xDC - 0x28 * level) / 255.0, 1.0, 1};
    }
    // Half a unit in on each side, so the one-pixel outline stays inside rect.
    const DrawRect inner{rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1};
    fillAndStrokeRounded(context, inner, radius, face, grey(inactive ? 0xC0 : (isDefault || pressed ? 0x50 : 0x8C)));
    context.restoreState();
}

void drawThemeCheckBox(DrawContext& context, const DrawRect& rect, const ThemeButtonInfo& info)
{
    const bool inactive = info.state == ThemeState::Inactive;
    const bool pressed = info.state == ThemeState::Pressed;
    // Any value other than 0 shows the mark; 1 and 2 look the same.
    const bool on = info.value != 0;
    context.saveState();
    context.setShouldAntialias(true);
    const DeviceColor face = pressed ? grey(0xC8) : grey(inactive ? 0xF4 : 0xFF);
    const DeviceColor frame = grey(inactive ? 0xB8 : 0x70);
    const DeviceColor mark = grey(inactive ? 0x98 : 0x10);
    const DrawRect inner{rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1};
    if (info.kind == ThemeButtonKind::RadioButton)
    {
        const double cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
        // The half unit taken off keeps the outline inside the rectangle: at 14 by 14 the radius
        // is 6.5 and the line reaches from 6 to 7 units from the centre. The dot of a chosen
        // button then has a radius of 6.5 * 0.45 = 2.925.
        const double radius = std::min(rect.width, rect.height) / 2 - 0.5;
        context.beginPath();
        context.addArc(cx, cy, radius, 0, 2 * M_PI, 0);
        context.setFillColor(face);
        context.fillPath();
        context.beginPath();
        context.addArc(cx, cy, radius, 0, 2 * M_PI, 0);
        context.setStrokeColor(frame);
        context.setLineWidth(1);
        context.strokePath();
        if (on)
        {
            context.beginPath();
            context.addArc(cx, cy, radius * 0.45, 0, 2 * M_PI, 0);
            context.setFillColor(mark);
            context.fillPath();
        }
    }
    else
    {
        fillAndStrokeRounded(context, inner, 2, face, frame);
        if (on)
        {
            // A tick: down to the lower third, then up to the top right.
            context.beginPath();
            // The points are fractions of the box, so the tick scales with it. In a 14 by 14 box
            // at the origin it runs from (3.08, 7.28) through (5.88, 10.5) to (11.2, 3.36); the
            // line width stays 2 at every size.
            context.moveToPoint(rect.x + rect.width * 0.22, rect.y + rect.height * 0.52);
            context.addLineToPoint(rect.x + rect.width * 0.42, rect.y + rect.height * 0.75);
            context.addLineToPoint(rect.x + rect.width * 0.80, rect.y + rect.height * 0.24);
            context.setStrokeColor(mark);
            context.setLineWidth(2);
            context.strokePath();
        }
    }
    context.restoreState();
}

}  // namespace

void drawThemeButton(DrawContext& context, const DrawRect& rect, const ThemeButtonInfo& info)
{
    const bool push = isThemePushButton(info.kind);
    if (!push && info.kind != ThemeButtonKind::CheckBox && info.kind != ThemeButtonKind::RadioButton)
    {
        // The other overload writes its own log line, so returning here keeps it at one
        // "themeButton" line a call. That line has 8 values; the one below has 10, with the two
        // animation times at the end.
        drawThemeButton(context, rect, info.state, int(info.kind), info.value, info.adornment);
        return;
    }
    context.impl().logCall("themeButton", {rect.x, rect.y, rect.width, rect.height, double(info.state),
                                           double(info.kind), double(info.value), double(info.adornment),
                                           info.animationStart, info.animationNow});
    if (push)
        drawThemePushButton(context, rect, info);
    else
        drawThemeCheckBox(context, rect, info);
    // Drawn after the control so the ring lies on top, and from the caller's own state, which the
    // function above has restored by now.
    if (info.adornment & kThemeAdornmentFocus)
        drawThemeFocusRect(context, rect, true);
}

bool getThemeButtonBackgroundBounds(const DrawRect& rect, const ThemeButtonInfo& info, DrawRect& bounds)
{
    // Accepts the same kinds that drawThemeButton draws itself; for the rest bounds is left
    // untouched.
    if (!isThemePushButton(info.kind) && info.kind != ThemeButtonKind::CheckBox &&
        info.kind != ThemeButtonKind::RadioButton)
        return false;
    // The outset applies on all four sides, hence twice in the width and height.
    bounds = {rect.x - kThemeButtonOutset, rect.y - kThemeButtonOutset, rect.width + 2 * kThemeButtonOutset,
              rect.height + 2 * kThemeButtonOutset};
    return true;
}

void drawThemeTabPane(DrawContext& context, const DrawRect& rect, ThemeState state, ThemeTabDirection direction,
                      int size)
{
    // The pane is a closed box whichever side its tabs sit on.
    context.impl().logCall("themeTabPane", {rect.x, rect.y, rect.width, rect.height, double(state), double(direction),
                                            double(size)});
    Crisp crisp(context);
    context.setFillColor(grey(0xE6));
    // The fill comes before the outline, which lies inside rect and would be covered otherwise.
    context.fillRect(rect);
    strokeInside(context, rect, grey(state == ThemeState::Inactive ? 0xC0 : 0x9A));
}

void drawThemeTab(DrawContext& context, const DrawRect& rect, ThemeTabStyle style, ThemeTabDirection direction,
                  int size, int adornment)
{
    context.impl().logCall("themeTab", {rect.x, rect.y, rect.width, rect.height, double(style), double(direction),
                                        double(size), double(adornment)});
    Crisp crisp(context);
    // Any style other than Front gets the darker face and the closing line toward the pane.
    const bool front = style == ThemeTabStyle::Front;
    context.setFillColor(grey(front ? 0xF5 : 0xD8));
    context.fillRect(rect);
    const DeviceColor border = grey(0x9A);
    const double l = rect.x + 0.5, t = rect.y + 0.5;
    const double r = rect.x + rect.width - 0.5, b = rect.y + rect.height - 0.5;
    line(context, l, t, l, b, border);
    line(context, r, t, r, b, border);
    // A tab is open toward its pane; a tab behind others is closed there too.
    const bool north = direction == ThemeTabDirection::North;
    // For North the outer edge is t and the pane lies at b; every other direction is drawn the
    // opposite way round. A front tab thus ends up with three lines and a tab behind it with four.
    line(context, l, north ? t : b, r, north ? t : b, border);
    if (!front)
        line(context, l, north ? b : t, r, north ? b : t, border);
}

void drawThemeSeparator(DrawContext& context, const DrawRect& rect, ThemeState state)
{
    context.impl().logCall("themeSeparator", {rect.x, rect.y, rect.width, rect.height, double(state)});
    Crisp crisp(context);
    const DeviceColor dark = grey(state == ThemeState::Inactive ? 0xC8 : 0xA0);
    // The longer side sets the direction, and a square counts as horizontal.
    if (rect.width >= rect.height)
    {
        // Cutting the half height to a whole number keeps the line on a pixel centre: a height of
        // 5 gives 2 + 0.5 = 2.5, where 2.5 + 0.5 = 3 would fall between two pixels. The white line
        // follows one pixel further on.
        const double y = rect.y + double(int(rect.height / 2)) + 0.5;
        line(context, rect.x, y, rect.x + rect.width, y, dark);
        line(context, rect.x, y + 1, rect.x + rect.width, y + 1, grey(0xFF));
    }
    else
    {
        const double x = rect.x + double(int(rect.width / 2)) + 0.5;
        line(context, x, rect.y, x, rect.y + rect.height, dark);
        line(context, x + 1, rect.y, x + 1, rect.y + rect.height, grey(0xFF));
    }
}

void drawThemeFocusRect(DrawContext& context, const DrawRect& rect, bool focused)
{
    if (!focused)
        return;
    // Callers come here both from inside Crisp and from a plain state, so the settings are saved
    // and antialiasing is set explicitly.
    context.saveState();
    context.setShouldAntialias(true);
    context.setStrokeColor(toDevice(getHighlightColor()));
    context.setLineWidth(2);
    // The line is 2 wide and centred one unit outside rect, so it covers the two units around it
    // and leaves the inside alone. Whoever erases a focused control has to include that margin.
    context.strokeRect({rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2});
    context.restoreState();
}

// Has the signature of SetThemeFillFunction. The colour stays set for the caller's next fills; an
// unknown brush answers false and changes nothing.
bool setThemeFill(DrawContext& context, int brush)
{
    RgbColor16 color;
    if (!getThemeBrushColor(brush, color))
        return false;
    context.setFillColor(toDevice(color));
    return true;
}

bool eraseWithThemeBackground(DrawContext& context, int brush, int top, int left, int bottom, int right)
{
    RgbColor16 color;
    // Looked up before the state is saved, so leaving early needs no restore.
    if (!getThemeBrushColor(brush, color))
        return false;
    context.saveState();
    // The rectangle is in pixels of the memory, whatever user space is now.
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    context.impl().setMatrix(identity);
    context.setShouldAntialias(false);
    context.setFillColor(toDevice(color));
    // The edges arrive as top, left, bottom, right and are turned into origin and size. Converting
    // to double before subtracting keeps the differences from overflowing int.
    context.fillRect({double(left), double(top), double(right) - left, double(bottom) - top});
    context.restoreState();
    return true;
}

void drawThemeTabAt(DrawContext& context, const DrawRect& rect, ThemeTabStyle style, ThemeTabDirection direction,
                    int size, int adornment, ThemeTabPosition position)
{
    context.impl().logCall("themeTabAt", {rect.x, rect.y, rect.width, rect.height, double(style), double(direction),
                                          double(size), double(adornment), double(position)});
    // Tested after logging, so a tab too small to draw still leaves its line in the log.
    if (rect.width < 1 || rect.height < 1)
        return;
    Crisp crisp(context);
    // Two independent questions, front or behind and active or inactive, pick one of four faces.
    // The border depends on the second alone.
    const bool front = style == ThemeTabStyle::Front || style == ThemeTabStyle::FrontInactive;
    const bool inactive = style == ThemeTabStyle::NonFrontInactive || style == ThemeTabStyle::FrontInactive;
    context.setFillColor(grey(front ? (inactive ? 0xEE : 0xF5) : (inactive ? 0xE4 : 0xD8)));
    context.fillRect(rect);
    const DeviceColor border = grey(inactive ? 0xC0 : 0x9A);
    const double l = rect.x + 0.5, t = rect.y + 0.5;
    const double r = rect.x + rect.width - 0.5, b = rect.y + rect.height - 0.5;
    const bool north = direction == ThemeTabDirection::North;
    // The row's outer edge, away from the pane.
    line(context, l, north ? t : b, r, north ? t : b, border);
    // A tab behind the front one is closed toward the pane too.
    if (!front)
        line(context, l, north ? b : t, r, north ? b : t, border);
    // The row's ends are closed; inside the row the separators part the tabs.
    const bool first = position == ThemeTabPosition::First || position == ThemeTabPosition::Only;
    // A lone tab is first and last at once and so gets both sides.
    const bool last = position == ThemeTabPosition::Last || position == ThemeTabPosition::Only;
    // A tab inside the row with neither separator flag gets no side lines, so a front tab there
    // shows only its outer edge. The flags are tested as bits and may be combined.
    if (first || (adornment & kThemeTabLeadingSeparator) != 0)
        line(context, l, t, l, b, border);
    if (last || (adornment & kThemeTabTrailingSeparator) != 0)
        line(context, r, t, r, b, border);
}

}  // namespace tw::platform
