#pragma once
#include "platform/draw/DrawContext.h"

#include <cstdint>
#include <string>

namespace tw::platform {

// The platform look: theme colours, metrics and fonts by the numbers the
// drawing layer asks for, and plain drawings of the standard elements
// (frames, group boxes, buttons, tabs, separators, focus rings) on a context
// whose user space has v downward (a flipped context). A number the theme
// does not know answers false and leaves the output alone. The look is one
// fixed light-grey scheme on every backend, so drawings are reproducible.
// Each element drawing enters one line in the context's call log, named
// after the element ("themeButton", "themeTab", ...) with the rectangle in
// user space and the element's settings as numbers, before the primitives
// it draws with. Main thread only.

// A colour with 16-bit channels (the 8-bit value in the high byte).
struct RgbColor16
{
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const RgbColor16&) const = default;
};

// Theme brush numbers the drawing layer uses (others answer false):
// 1 dialog background, 7 panel, 10 list view background, 15 document window
// background, 19 focus highlight, 26 list view background 2, 29 button face,
// 32 to 35 button frame colours, 49 group box title background, 54 menu
// background, -3 the primary highlight colour.
bool getThemeBrushColor(int brush, RgbColor16& color);
// Theme text colours: 1 active label, 2 inactive label, 12 active push
// button, 13 inactive push button, 22 list view text.
bool getThemeTextColor(int textColor, RgbColor16& color);
// The user's highlight colour.
RgbColor16 getHighlightColor();
// Theme metrics: 0 scroll bar width, 2 check box height, 10 large tab
// height, 19 push button height, 35 small push button height, 50 check box
// width, 52 radio button width.
bool getThemeMetric(int metric, int32_t& value);
// The face name of the theme's system font (a name for TextEngine::findFont).
std::string getThemeSystemFontName();

enum class ThemeState
{
    Inactive = 0,
    Active = 1,
    Pressed = 2,
};

enum class ThemeFrameKind
{
    SquareTextField = 0,
    ListBox = 1,
};

enum class ThemeTabDirection
{
    North = 0,
    South = 1,
};

enum class ThemeTabStyle
{
    NonFront = 0,
    Front = 3,
    // The same in a window that is not active.
    NonFrontInactive = 2,
    FrontInactive = 4,
};

void drawThemeFrame(DrawContext& context, const DrawRect& rect, ThemeFrameKind kind, ThemeState state, bool focused);
// kind 0 primary, 1 secondary group box.
void drawThemeGroupBox(DrawContext& context, const DrawRect& rect, ThemeState state, int kind);
// buttonKind 8 is the small bevel button; value 1 draws it pushed in.
void drawThemeButton(DrawContext& context, const DrawRect& rect, ThemeState state, int buttonKind, int value,
                     int adornment);
// The kinds of the theme's buttons drawn with a ThemeButtonInfo.
enum class ThemeButtonKind
{
    PushButton = 0,
    CheckBox = 1,
    RadioButton = 2,
    SmallBevelButton = 8,
    SmallPushButton = 26,
    MiniPushButton = 27,
};

// Adornment bits of a theme button.
inline constexpr int kThemeAdornmentNone = 0;
inline constexpr int kThemeAdornmentDefault = 1;
inline constexpr int kThemeAdornmentFocus = 4;

// A button in one state. value: 0 off, 1 on (a push button is always on).
// A default push button pulses: its face brightens and darkens once every
// kThemePulsePeriod seconds, phased by now minus start (seconds of any one
// clock), so the caller decides when the pulse began.
struct ThemeButtonInfo
{
    ThemeState state = ThemeState::Active;
    ThemeButtonKind kind = ThemeButtonKind::PushButton;
    int value = 0;
    int adornment = kThemeAdornmentNone;
    double animationStart = 0;
    double animationNow = 0;
};
inline constexpr double kThemePulsePeriod = 1.6;

// Push buttons (normal, small, mini), check boxes and radio buttons fill
// their rectangle; the focus ring and a default button's glow lie up to
// kThemeButtonOutset pixels outside it. Logged as "themeButton" with the
// rectangle, state, kind, value, adornment, start and now. The small bevel
// button goes to drawThemeButton above.
void drawThemeButton(DrawContext& context, const DrawRect& rect, const ThemeButtonInfo& info);
inline constexpr int kThemeButtonOutset = 3;
// The area a button drawn into rect covers, its focus ring and default glow
// included; false for a kind the theme does not draw this way.
bool getThemeButtonBackgroundBounds(const DrawRect& rect, const ThemeButtonInfo& info, DrawRect& bounds);

void drawThemeTabPane(DrawContext& context, const DrawRect& rect, ThemeState state, ThemeTabDirection direction,
                      int size);
void drawThemeTab(DrawContext& context, const DrawRect& rect, ThemeTabStyle style, ThemeTabDirection direction,
                  int size, int adornment);
void drawThemeSeparator(DrawContext& context, const DrawRect& rect, ThemeState state);
void drawThemeFocusRect(DrawContext& context, const DrawRect& rect, bool focused);

// Makes the theme brush the fill colour of the context (what a following
// fillRect paints); false for an unknown brush. Reached through
// findDrawFunction("setThemeFill").
bool setThemeFill(DrawContext& context, int brush);
// The fallback without setThemeFill: paints the rectangle, given in pixels
// of the context's memory (top-left origin, v downward, top, left, bottom,
// right) whatever the transform, with the theme brush, inside the clip.
bool eraseWithThemeBackground(DrawContext& context, int brush, int top, int left, int bottom, int right);

// A tab's place in its row: it draws its outer edges only where the row
// ends.
enum class ThemeTabPosition
{
    First = 0,
    Middle = 1,
    Last = 2,
    Only = 3,
};

// Tab adornment bits: a separator line on the tab's leading (left) or
// trailing (right) edge.
constexpr int kThemeTabLeadingSeparator = 8;
constexpr int kThemeTabTrailingSeparator = 16;

// A tab of a row: front or behind, active or inactive, with its separator
// adornments, at its position in the row. Logged as "themeTabAt" with the
// rectangle, style, direction, size, adornment and position.
void drawThemeTabAt(DrawContext& context, const DrawRect& rect, ThemeTabStyle style, ThemeTabDirection direction,
                    int size, int adornment, ThemeTabPosition position);

// The disclosure triangle of a tree row in its box (9 x 9 in the tree
// views): the box filled white and outlined in `frame`, then a dark triangle
// pointing right when closed and down when open; an inactive state draws it
// lighter. Logged as "themeDisclosure" with the rectangle, state and open.
void drawThemeDisclosureTriangle(DrawContext& context, const DrawRect& box, ThemeState state, bool open,
                                 const DeviceColor& frame);

}  // namespace tw::platform
