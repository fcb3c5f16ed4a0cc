/*
 * Draws the scheme's interface elements through a port into a bitmap, then compares the logged
 * device calls and single pixels with what is expected. ElementFixture builds the chain: a port on
 * a view, the view in a window, the window on a logged device, so a local rectangle shows up in
 * log and bitmap shifted by (10, 20). A test draws first, then reads the calls through
 * themeLines() or named() and the pixels through at(). Loops that check log or pixels build a
 * fresh fixture per pass, because both keep what earlier drawing left. Expected colours and fonts
 * come from the scheme itself, which must have loaded them by then.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "frame/UMenu.h"
#include "gui/DrawDeviceTestSupport.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UWindow.h"

namespace {

using Lines = std::vector<std::string>;
using P = DrawTestBitmap::Pixel;

// Colour numbers, not packed RGB values: the check box test expects more than 200 of red from 12,
// which as packed RGB would be nearly black.
constexpr int kRed = 12;
constexpr int kBlue = 18;

// Colour components are 16 bits wide and the bitmap holds 8, so the low byte is dropped: 0xECEC
// becomes 0xEC. Alpha is fixed at 255, so a comparison with this pixel fails wherever drawing was
// blended or left a gap.
P pixelOf(const UColor& color)
{
    return {255, color.getRed() >> 8, color.getGreen() >> 8, color.getBlue() >> 8};
}

// A loaded scheme and a view at (10, 20) of 180 × 170 in a 200 × 200 window
// on a logged test device: local (x, y) is device (x + 10, y + 20).
struct ElementFixture : DeviceFixture
{
    // The base class has to run first, since the window takes its device. The view keeps a margin
    // of 10 at the left, right and bottom and 20 at the top, which lets tests look for stray
    // pixels beside an element. Clearing the log comes last, so that calls made during setup do
    // not count as drawing. With 320 × 240 the view becomes 300 × 210.
    explicit ElementFixture(int width = 200, int height = 200) : DeviceFixture(width, height)
    {
        scheme = new UScheme;
        scheme->loadColors();
        scheme->loadFonts();
        window = new TestWindow(URect(0, 0, width, height));
        window->setDrawDevice(device);
        view = new UView(URect(10, 20, width - 10, height - 10));
        window->addSubView(view);
        port = new UDrawPort(view);
        log.clear();
    }
    // Undoes the setup from the inside out: the port goes before the view it was made on, and the
    // base class takes down the device after this body has run. The view is not released here,
    // because it was handed to the window.
    ~ElementFixture()
    {
        delete port;
        window->release();
        scheme->release();
    }
    // The fixture deletes its port and releases window and scheme through raw pointers, so a copy
    // would do both a second time.
    ElementFixture(const ElementFixture&) = delete;
    ElementFixture& operator=(const ElementFixture&) = delete;

    // Takes device coordinates, not those of the view: local (5, 5) is at(15, 25). Synchronizing
    // first brings pending drawing into the bitmap, so a test may call this straight after an
    // element was drawn.
    P at(int h, int v)
    {
        context->synchronize();
        return bitmap.pixel(h, v);
    }
    P color(int32 id) { return pixelOf(scheme->getColor(id)); }
    // Picks the calls whose name begins with "theme", in the order they were made. Searching
    // backwards from position 0 can match nowhere but at the start of the line. Comparing the
    // whole list with an expected one therefore also catches an extra or a repeated theme call.
    Lines themeLines()
    {
        Lines lines;
        for (const std::string& line : log.calls)
            if (line.rfind("theme", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    UScheme* scheme;
    TestWindow* window;
    UView* view;
    UDrawPort* port;
};

// The expected numbers are left, top, width and height on the device, then the state arguments.
// For the rectangle 0, 0, 60, 30 a plain element starts at (10, 20) and keeps 60 × 30. A frame
// inset by 2 on each side starts at (12, 22) and measures 56 × 26.
TEST(UStandardElements, DrawElementDispatchesEachKindToItsThemeElement)
{
    struct Case
    {
        int32 kind;
        const char* line;  // the theme call for the rectangle 0, 0, 60, 30
    };
    // Some kinds share a line, such as 0 and 1 or 5, 6 and 10, so this table cannot tell them
    // apart. Kind 3 moves its left and top edges by one while right and bottom stay, which is why
    // its size shrinks to 59 × 29.
    const Case cases[] = {
        {0, "themeFrame(12, 22, 56, 26, 1, 1, 0)"},   // list box frame inset by 2
        {1, "themeFrame(12, 22, 56, 26, 1, 1, 0)"},
        {2, "themeGroupBox(10, 20, 60, 30, 1, 0)"},
        {3, "themeGroupBox(11, 21, 59, 29, 1, 0)"},   // variant B: one right and down
        {4, "themeButton(10, 20, 60, 30, 1, 8, 0, 0)"},
        {5, "themeButton(10, 20, 60, 30, 1, 8, 1, 0)"},
        {6, "themeButton(10, 20, 60, 30, 1, 8, 1, 0)"},
        {7, "themeFrame(12, 22, 56, 26, 0, 1, 0)"},   // square text field
        {8, "themeFrame(12, 22, 56, 26, 1, 0, 0)"},   // inactive list box
        {9, "themeButton(10, 20, 60, 30, 1, 8, 0, 0)"},
        {10, "themeButton(10, 20, 60, 30, 1, 8, 1, 0)"},
        {11, "themeTabPane(10, 20, 60, 30, 1, 0, 0)"},
        {12, "themeTabPane(10, 20, 60, 30, 1, 1, 0)"},
        {13, "themeTab(10, 20, 60, 30, 3, 0, 0, 0)"},
        {14, "themeTab(10, 20, 60, 30, 0, 0, 0, 0)"},
        {15, "themeTab(10, 20, 60, 30, 3, 1, 0, 0)"},
        {16, "themeTab(10, 20, 60, 30, 0, 1, 0, 0)"},
        {17, "themeSeparator(10, 20, 60, 30, 1)"},
    };
    for (const Case& c : cases)
    {
        ElementFixture f;
        EXPECT_TRUE(f.scheme->drawElement(*f.port, URect(0, 0, 60, 30), c.kind, nullptr));
        EXPECT_EQ(f.themeLines(), (Lines{c.line})) << "kind " << c.kind;
    }
}

// The kinds -1, -2 and -3 bypass the theme and give a filled rectangle, a filled rounded rectangle
// and a frame, in whatever pen and brush the port holds at that moment.
TEST(UStandardElements, DrawElementPlainKindsUseThePortsPenAndBrush)
{
    ElementFixture f;
    f.port->setBrush(UBrush(UColor(kRed)));
    f.scheme->drawElement(*f.port, URect(0, 0, 20, 10), -1, nullptr);
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 20, 10)"}));
    EXPECT_EQ(f.at(15, 25), pixelOf(UColor(kRed)));

    // Without this the fillPath count could not be tied to the rounded shape alone.
    f.log.clear();
    f.scheme->drawElement(*f.port, URect(30, 0, 80, 40), -2, nullptr);
    EXPECT_GE(f.log.count("fillPath"), 1);
    EXPECT_EQ(f.at(65, 40), pixelOf(UColor(kRed)));  // the middle
    EXPECT_EQ(f.at(40, 20).a, 0);                      // a rounded corner

    // The brush is still red here. The transparent pixel inside the frame therefore shows that
    // kind -3 strokes with the pen and leaves the brush alone.
    f.port->setPen(UPen(UColor(kBlue)));
    f.scheme->drawElement(*f.port, URect(0, 50, 20, 60), -3, nullptr);
    EXPECT_EQ(f.at(10, 75), pixelOf(UColor(kBlue)));  // the frame's left edge
    EXPECT_EQ(f.at(15, 75).a, 0);                      // a frame only
    EXPECT_TRUE(f.themeLines().empty());
}

// 18 and -4 are the first values past the two ends of the known range, -3 to 17. An unknown kind
// still returns true, so the return value does not tell a caller whether something was drawn. The
// title must not appear either, hence the check on the whole log and not just on the theme calls.
TEST(UStandardElements, UnknownKindsDrawNothing)
{
    for (int32 kind : {18, -4, 1000, -1000})
    {
        ElementFixture f;
        EXPECT_TRUE(f.scheme->drawElement(*f.port, URect(0, 0, 60, 30), kind, "Title"));
        EXPECT_TRUE(f.log.calls.empty()) << kind;
    }
}

// The scale applies to the local rectangle and the view's offset is added afterwards. Left is 1 *
// 2 + 10 = 12 and top 1 * 3 + 20 = 23, while 10 × 5 grows to 20 × 15. Different factors for the
// two axes would reveal a mix-up between them.
TEST(UStandardElements, ThemeElementsFollowThePortsScale)
{
    ElementFixture f;
    f.port->scale(UPoint(2, 3));
    f.scheme->drawButton(*f.port, URect(1, 1, 11, 6));
    EXPECT_EQ(f.themeLines(), (Lines{"themeButton(12, 23, 20, 15, 1, 8, 0, 0)"}));
}

// The view sits in no window, so its port has nothing to draw on. The scheme has loaded neither
// colours nor fonts, and the title and value bar still have to get through measuring and drawing
// text. Nothing is compared: the test passes by reaching its end.
TEST(UStandardElements, ThemeElementsOnAPortWithoutDeviceDrawNothing)
{
    auto* scheme = new UScheme;
    auto* lonely = new UView(URect(0, 0, 50, 50));
    {
        // The inner block ends the port's life before the view it refers to is released.
        UDrawPort port(lonely);
        scheme->drawButton(port, URect(0, 0, 10, 10));
        scheme->drawGroupBox(port, URect(0, 0, 40, 40), "Title");
        scheme->drawValueBar(port, URect(0, 0, 40, 10), 0.5f, "x", UBrush(), UFont());
    }
    lonely->release();
    scheme->release();
}

// The frame starts half a title height below the rectangle's top, so that its upper line runs
// behind the middle of the text. The plain box adds 4 to the text height, the secondary one does
// not, but moves its left and top by one. For a text height of 12, the plain frame starts at 30 +
// 16 / 2 = 38 and the secondary one at 30 + 12 / 2 + 1 = 37.
TEST(UStandardElements, GroupBoxTitleSitsOnTheFrameInTheLabelFont)
{
    for (bool secondary : {false, true})
    {
        ElementFixture f;
        // Measured through the port in the label font, as the box does.
        f.port->setFont(f.scheme->getFont(UScheme::kLabelFont));
        URect measured;
        f.port->getStringRect("Group", measured);
        const int32 w = measured.getWidth(), h = measured.getHeight();
        const int32 titleHeight = secondary ? h : h + 4;
        if (secondary)
            f.scheme->drawSecondaryGroupBox(*f.port, URect(0, 10, 120, 90), "Group");
        else
            f.scheme->drawGroupBox(*f.port, URect(0, 10, 120, 90), "Group");
        const int32 frameTop = 30 + titleHeight / 2 + (secondary ? 1 : 0);
        const int32 frameLeft = secondary ? 11 : 10;
        // Right and bottom stay at 130 and 110, the device edges of the rectangle passed in. Width
        // and height are what remains after left and top have moved: a frame starting at (11, 37)
        // measures 119 × 73.
        const std::string box = "themeGroupBox(" + std::to_string(frameLeft) + ", " + std::to_string(frameTop) +
                                ", " + std::to_string(130 - frameLeft) + ", " + std::to_string(110 - frameTop) +
                                ", 1, 0)";
        EXPECT_EQ(f.themeLines(), (Lines{box})) << secondary;
        // The title background: margin, text, margin past the text start.
        const std::string title = "fillRect(18, 30, " + std::to_string(w + 8) + ", " +
                                  std::to_string(titleHeight) + ")";
        // The title's background has to be the last rectangle filled. It starts 8 to the right of
        // the box, is 8 wider than the text and covers the frame line beneath the title.
        EXPECT_EQ(f.log.named("fillRect").back(), title);
        EXPECT_EQ(f.log.count("drawText"), 1);
        EXPECT_GE(f.log.count("setShadow"), 2);  // on for the fill, off again
        EXPECT_EQ(f.port->getFont().getSize(), 11);
        // Left of the text the background shows, lightened from the
        // window's 0x112233 and 90 % opaque.
        const P background = f.at(20, 32);
        EXPECT_GE(background.a, 225);  // the fill and its shadow below
        EXPECT_LE(background.a, 245);
        // The window's blue, 0x33, at 90 % opacity would give 51 * 230 / 255 = 46. A larger value
        // shows that the background was lightened before it was laid down.
        EXPECT_GT(background.b, 0x33 * 230 / 255);
    }
}

// Uses a real UWindow with the theme background flag in place of the fixture's TestWindow, since
// the title's background depends on the kind of window the port's view is in.
TEST(UStandardElements, GroupBoxTitleInAThemedWindowTakesTheThemeBackground)
{
    DeviceFixture f;
    UScheme scheme;
    scheme.loadColors();
    scheme.loadFonts();
    auto* window = new UWindow(URect(0, 0, 200, 200), UWindow::kThemeBackground, "Themed");
    window->attachScreen(f.device);
    auto* view = new UView(URect(10, 20, 190, 190));
    window->addSubView(view);
    {
        // The port is gone before the window leaves the screen, and the window leaves the screen
        // before it is released.
        UDrawPort port(view);
        scheme.drawGroupBox(port, URect(0, 0, 120, 80), "Group");
    }
    f.context->synchronize();
    // Theme brush 49 is 0xE0 grey; 90 % over nothing, darkened a little by
    // the shadow of its own fill.
    const DrawTestBitmap::Pixel p = f.bitmap.pixel(20, 22);
    EXPECT_GE(p.a, 225);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    // The limits are scaled by the pixel's own alpha because its colour already has the opacity
    // multiplied in. At an alpha of 230 the grey must lie between 173 and 216, and 0xE0 at 90 %
    // gives about 202.
    EXPECT_GT(p.r, 0xC0 * p.a / 255);
    EXPECT_LT(p.r, 0xF0 * p.a / 255);  // not the lightened window background
    window->detachScreen(f.device);
    window->release();
}

// A null title takes away the shift by half a title height as well as the text, so the frame fills
// the whole rectangle. The secondary box keeps its own step of one right and down, leaving 49 × 49
// of 50 × 50.
TEST(UStandardElements, GroupBoxWithoutTitleDrawsOnlyTheFrame)
{
    ElementFixture f;
    f.scheme->drawGroupBox(*f.port, URect(0, 0, 50, 50), nullptr);
    f.scheme->drawSecondaryGroupBox(*f.port, URect(0, 0, 50, 50), nullptr);
    EXPECT_EQ(f.themeLines(),
              (Lines{"themeGroupBox(10, 20, 50, 50, 1, 0)", "themeGroupBox(11, 21, 49, 49, 1, 0)"}));
    EXPECT_EQ(f.log.count("drawText"), 0);
}

// The rectangle covers device columns 10 to 49 and rows 20 to 39. This border puts its right and
// bottom lines on 50 and 40, one pixel outside, whereas the data field and the bevel stay inside.
// Whoever places a neighbour next to such a border has to count that extra pixel.
TEST(UStandardElements, ButtonBorderSwapsItsPensWhenPressed)
{
    for (bool pressed : {false, true})
    {
        ElementFixture f;
        f.scheme->drawButtonBorder(*f.port, URect(0, 0, 40, 20), pressed);
        const P light = f.color(UScheme::kButtonTop2);
        const P dark = f.color(UScheme::kButtonBottom);
        f.context->synchronize();
        f.bitmap.writeSnapshot(pressed ? "UScheme_buttonBorderPressed" : "UScheme_buttonBorder");
        EXPECT_EQ(f.at(10, 30), pressed ? dark : light) << pressed;  // left edge
        EXPECT_EQ(f.at(30, 20), pressed ? dark : light);             // top edge
        EXPECT_EQ(f.at(30, 40), pressed ? light : dark);             // bottom edge, on B
        EXPECT_EQ(f.at(50, 30), pressed ? light : dark);             // right edge, on R
        EXPECT_EQ(f.at(30, 30).a, 0);                                // no fill
    }
}

// The sunken look comes from using the "bottom" colour at the left and top and the "top" colour at
// the right and bottom.
TEST(UStandardElements, DataFieldIsFilledWithASunkenBorder)
{
    {
        ElementFixture f;
        f.scheme->drawDataField(*f.port, URect(0, 0, 40, 20), false);
        EXPECT_EQ(f.at(30, 30), f.color(UScheme::kWindowBack));
        EXPECT_EQ(f.at(10, 30), f.color(UScheme::kDataFieldBottom));  // left
        EXPECT_EQ(f.at(30, 20), f.color(UScheme::kDataFieldBottom));  // top
        EXPECT_EQ(f.at(30, 39), f.color(UScheme::kDataFieldTop));     // bottom, B - 1
        EXPECT_EQ(f.at(49, 30), f.color(UScheme::kDataFieldTop));     // right, R - 1
    }
    {
        // With true the horizontal lines are left out and the fill reaches the upper and lower
        // edge, while both vertical lines remain.
        ElementFixture f;
        f.scheme->drawDataField(*f.port, URect(0, 0, 40, 20), true);
        EXPECT_EQ(f.at(10, 30), f.color(UScheme::kDataFieldBottom));
        EXPECT_EQ(f.at(49, 30), f.color(UScheme::kDataFieldTop));
        EXPECT_EQ(f.at(30, 20), f.color(UScheme::kWindowBack));  // no top line
        EXPECT_EQ(f.at(30, 39), f.color(UScheme::kWindowBack));  // no bottom line
    }
}

// The raised form goes through drawRaisedBevel and the sunken one through drawBevel with false, so
// both entry points are covered. Lower and right lines lie on B - 1 and R - 1, here row 39 and
// column 49, and the inside stays unfilled.
TEST(UStandardElements, BevelIsLightAboveWhenRaised)
{
    for (bool raised : {true, false})
    {
        ElementFixture f;
        if (raised)
            f.scheme->drawRaisedBevel(*f.port, URect(0, 0, 40, 20));
        else
            f.scheme->drawBevel(*f.port, URect(0, 0, 40, 20), false);
        const P top = f.color(raised ? UScheme::kFrameTop : UScheme::kFrameBottom);
        const P bottom = f.color(raised ? UScheme::kFrameBottom : UScheme::kFrameTop);
        EXPECT_EQ(f.at(10, 30), top) << raised;
        EXPECT_EQ(f.at(30, 20), top);
        EXPECT_EQ(f.at(47, 20), top);       // toward R - 2
        EXPECT_EQ(f.at(30, 39), bottom);
        EXPECT_EQ(f.at(49, 30), bottom);
        EXPECT_EQ(f.at(30, 30).a, 0);
    }
}

// The split lies at left + width * fraction. For the bar from 40 to 140 at 0.25 that is 40 + 25 =
// 65 locally and column 75 on the device. A fraction of 0 leaves no filled column at all.
TEST(UStandardElements, ValueBarSplitsTheBarAtTheFraction)
{
    struct Case
    {
        URect rect;
        float fraction;
        int32 firstBack;  // first device column of the back part
    };
    // Bars at the view's left edge and further right: the fraction is of
    // the bar's own width, and more than 1 fills the bar and no more.
    const Case cases[] = {
        {URect(0, 0, 100, 10), 0.5f, 60},  {URect(0, 0, 100, 10), 0.0f, 10},
        {URect(0, 0, 100, 10), 1.0f, 110}, {URect(0, 0, 100, 10), 2.0f, 110},
        {URect(40, 0, 140, 10), 0.5f, 100}, {URect(40, 0, 140, 10), 0.25f, 75},
    };
    for (const Case& c : cases)
    {
        ElementFixture f;
        f.scheme->drawValueBar(*f.port, c.rect, c.fraction, nullptr, UBrush(UColor(kBlue)), UFont());
        const int32 left = c.rect.left + 10, right = c.rect.right + 10;
        // Looking at every column finds a gap or an overlap where the two parts meet, which a few
        // samples could miss. ASSERT ends the test at the first wrong column, so one misplaced
        // split does not report dozens of failures.
        for (int32 h = left; h < right; ++h)
        {
            const P expected = h < c.firstBack ? pixelOf(UColor(kBlue)) : f.color(UScheme::kDataFieldBack);
            ASSERT_EQ(f.at(h, 25), expected) << "fraction " << c.fraction << " column " << h;
        }
        // The columns right beside the bar must stay untouched, above all for the fraction 2.0,
        // whose fill has to stop at the bar's end.
        EXPECT_EQ(f.at(left - 1, 25).a, 0);
        EXPECT_EQ(f.at(right, 25).a, 0);
        EXPECT_EQ(f.log.count("drawText"), 0);
    }
}

// A negative fraction is a state of its own and not the same as 0. It makes one fill in the
// window's background colour, where 0 shows the data field's background, and it suppresses the
// text even though one was passed.
TEST(UStandardElements, NegativeValueBarIsEmptyAndSilent)
{
    ElementFixture f;
    f.scheme->drawValueBar(*f.port, URect(0, 0, 100, 10), -1.0f, "text", UBrush(UColor(kBlue)), UFont());
    EXPECT_EQ(f.log.named("fillRect"), (Lines{"fillRect(10, 20, 100, 10)"}));
    EXPECT_EQ(f.at(50, 25), f.color(UScheme::kWindowBack));
    EXPECT_EQ(f.log.count("drawText"), 0);
}

// At 0.75 the blue part ends at device column 85, so column 12 is filled and 107 is not. The port
// keeps the font that the bar set, which is how its size, mode and colour can be read after the
// call.
TEST(UStandardElements, DataBarIsBlueWithItsTextInTheDataFont)
{
    ElementFixture f;
    f.scheme->drawDataBar(*f.port, URect(0, 0, 100, 16), 0.75f, "75 %");
    EXPECT_EQ(f.at(12, 22), pixelOf(UColor(kBlue)));
    EXPECT_EQ(f.at(107, 22), f.color(UScheme::kDataFieldBack));
    EXPECT_EQ(f.log.count("drawText"), 1);
    EXPECT_EQ(f.port->getFont().getSize(), 11);
    EXPECT_EQ(f.port->getFont().getMode(), 0);
    EXPECT_EQ(f.port->getFont().getColor(), f.scheme->getColor(UScheme::kDataFieldFore));
}

TEST(UStandardElements, LabelIsLeftAlignedWithAMarginOfFive)
{
    ElementFixture f;
    f.scheme->drawLabel(*f.port, URect(0, 0, 120, 20), "Label");
    f.context->synchronize();
    // Doubles as the stop condition of the outer loop: the scan goes column by column from the
    // left and ends at the first one with any alpha. If nothing was drawn it stays -1 and the
    // lower limit fails.
    int32 firstInk = -1;
    for (int32 h = 0; h < 200 && firstInk < 0; ++h)
        for (int32 v = 0; v < 200; ++v)
            if (f.bitmap.pixel(h, v).a != 0)
            {
                firstInk = h;
                break;
            }
    // The view's 10 plus the margin of 5 gives 15. Three more columns are allowed for the empty
    // space a glyph may have at its left.
    EXPECT_GE(firstInk, 15);
    EXPECT_LE(firstInk, 18);
}

// The square takes the shorter side and is centred along the longer one. For 13 × 20 its top is
// (20 - 13) / 2 = 3, and cutting 13 to 12 puts the centre on a whole pixel, (6, 3 + 6). The
// thresholds stand in for exact colours because slanted lines are blended at their edges.
TEST(UStandardElements, CrossFitsAnEvenSquareCentredInTheRectangle)
{
    {
        // 13 × 20: a 13 × 13 square centred vertically, cut to 12 × 12.
        ElementFixture f;
        f.scheme->drawCross(*f.port, URect(0, 0, 13, 20), UColor(kRed));
        f.context->synchronize();
        f.bitmap.writeSnapshot("UScheme_cross");
        EXPECT_GT(f.at(16, 29).a, 200);  // the centre (6, 9)
        EXPECT_GT(f.at(11, 24).a, 100);  // on the down line, (1, 4)
        EXPECT_GT(f.at(21, 24).a, 100);  // on the up line, (11, 4)
        EXPECT_EQ(f.at(16, 21).a, 0);    // above the square
        EXPECT_EQ(f.at(16, 38).a, 0);    // below it
    }
    {
        // 20 × 13: centred horizontally, the square starts at 3.
        ElementFixture f;
        f.scheme->drawCross(*f.port, URect(0, 0, 20, 13), UColor(kRed));
        EXPECT_GT(f.at(19, 26).a, 200);  // the centre (9, 6)
        EXPECT_EQ(f.at(11, 26).a, 0);    // left of the square
        EXPECT_EQ(f.at(27, 26).a, 0);    // right of it
    }
}

// The box is centred by (30 - 14) / 2 = 8, so its frame runs from device column 18 to 18 + 13 =
// 31.
TEST(UStandardElements, CheckBoxIsACentredBoxWithAnOptionalCross)
{
    for (bool checked : {false, true})
    {
        ElementFixture f;
        f.scheme->drawCheckBox(*f.port, URect(0, 0, 30, 30), checked, UColor(kRed), 14);
        // The box: 14 × 14 at (8, 8), device (18, 28).
        EXPECT_EQ(f.at(18, 35), pixelOf(UColor(11)));  // frame in Gray 90
        EXPECT_EQ(f.at(31, 35), pixelOf(UColor(11)));
        // A point just inside the frame near the upper left. It is expected in the list background
        // with and without the cross, so the cross must keep clear of it.
        EXPECT_EQ(f.at(20, 29), f.color(UScheme::kListBack));
        EXPECT_EQ(f.at(17, 35).a, 0);
        const P centre = f.at(25, 35);
        if (checked)
            EXPECT_GT(centre.r, 200) << "the cross";
        else
            EXPECT_EQ(centre, f.color(UScheme::kListBack));
    }
}

// The mark is centred by (20 - 7) / 2 = 6 in whole numbers and spans local columns 6 to 12. Its
// three lines lie one below the other, so the corner fills rows 10, 11 and 12. Exact colours are
// expected, which a blended line would miss.
TEST(UStandardElements, CheckMarkIsThreePolylinesInASevenPixelBox)
{
    ElementFixture f;
    f.scheme->drawCheckMark(*f.port, URect(0, 0, 20, 20), UColor(kBlue));
    f.context->synchronize();
    f.bitmap.writeSnapshot("UScheme_checkMark");
    // a = b = 6: the corner of the mark at (8, 10) .. (8, 12).
    for (int32 v : {10, 11, 12})
        EXPECT_EQ(f.at(18, 20 + v), pixelOf(UColor(kBlue))) << v;
    EXPECT_EQ(f.at(17, 29), pixelOf(UColor(kBlue)));  // after the start (6, 8)
    EXPECT_EQ(f.at(22, 27), pixelOf(UColor(kBlue)));  // toward the end, (12, 7)
    EXPECT_EQ(f.at(12, 22).a, 0);
}

// The two directions differ in colour as well as in shape: the horizontal edge is in the bottom
// colour when pointing down and in the top colour when pointing up. The transparent points lie
// where the other direction's edge would begin, at local (1, 7) and (1, 1).
TEST(UStandardElements, TriangleMarkPointsDownOrUp)
{
    {
        ElementFixture f;
        f.scheme->drawTriangleMark(*f.port, URect(0, 0, 12, 12), true);
        // x = y = 1: the top edge (1, 1)-(8, 1) in pen 8.
        EXPECT_EQ(f.at(14, 21), f.color(UScheme::kFrameBottom));
        EXPECT_EQ(f.at(11, 27).a, 0);  // no bottom edge
    }
    {
        ElementFixture f;
        f.scheme->drawTriangleMark(*f.port, URect(0, 0, 12, 12), false);
        // The bottom edge (1, 7)-(8, 7) in pen 7.
        EXPECT_EQ(f.at(14, 27), f.color(UScheme::kFrameTop));
        EXPECT_EQ(f.at(11, 21).a, 0);  // no top edge
    }
}

// Measuring needs the scheme's fonts but no colours and no port, so neither is set up. Expected
// sizes build on the title measured in the label font, which keeps the test independent of the
// font's actual widths.
TEST(UStandardElements, MenuItemsMeasureTitleIconAndSeparator)
{
    UScheme scheme;
    scheme.loadFonts();
    FTypes::Rect text;
    UFont::getStringRect(scheme.getFont(UScheme::kLabelFont), "Open", text);
    FTypes::Point size;

    // The title "~-~" is what turns an item into a separator. Its size is fixed and owes nothing
    // to the text.
    UCommandMenuItem separator("~-~", 0, nullptr, nullptr, 0);
    scheme.measureMenuItem(separator, size);
    EXPECT_EQ(std::make_pair(size.h, size.v), std::make_pair(1, 5));

    UCommandMenuItem plain("Open", 0, nullptr, nullptr, 0);
    scheme.measureMenuItem(plain, size);
    EXPECT_EQ(std::make_pair(size.h, size.v), std::make_pair(text.getWidth() + 4 + 14, text.getHeight() + 4));

    // The icon's width plus 4 takes the place of the 14 that a plain item adds. The row takes its
    // height from the taller part, here the icon with 40 + 4 = 44.
    auto* tallIcon = new UBitmap(FTypes::Point(20, 40));
    UCommandMenuItem withIcon("Open", 0, nullptr, tallIcon, 0);
    scheme.measureMenuItem(withIcon, size);
    EXPECT_EQ(std::make_pair(size.h, size.v), std::make_pair(text.getWidth() + 4 + 24, 44));
    tallIcon->release();

    UMenu subMenu("Open");
    scheme.measureMenuItem(subMenu, size);
    EXPECT_EQ(std::make_pair(size.h, size.v), std::make_pair(text.getWidth() + 4 + 14, text.getHeight() + 4));
}

// The no-highlight flag wins over the highlight flag, while a separator does take the selection
// colour. The background is sampled at local (95, 2), far to the right of the short title.
TEST(UStandardElements, MenuItemRowsShowSelectionAndSeparators)
{
    struct Case
    {
        const char* title;
        int32 flags;
        int32 back;  // colour id of the row's background
    };
    const Case cases[] = {
        {"Open", 0, UScheme::kMenuBack},
        {"Open", UScheme::kMenuHighlight, UScheme::kSelect},
        {"Open", UScheme::kMenuHighlight | UScheme::kMenuNoHighlight, UScheme::kMenuBack},
        {"Open", UScheme::kMenuDisabled | UScheme::kMenuBold, UScheme::kMenuBack},
        {"~-~", UScheme::kMenuHighlight, UScheme::kSelect},
    };
    for (const Case& c : cases)
    {
        ElementFixture f;
        UCommandMenuItem item(c.title, 0, nullptr, nullptr, 0);
        f.scheme->drawMenuItem(item, *f.port, URect(0, 0, 100, 20), c.flags);
        EXPECT_EQ(f.at(105, 22), f.color(c.back)) << c.title << " " << c.flags;
        // The title is a plain character pointer, so it is wrapped in a string to compare the
        // characters and not two addresses.
        if (std::string(c.title) == "~-~")
        {
            EXPECT_EQ(f.at(50, 30), pixelOf(UColor(7)));  // the line at the middle
            EXPECT_EQ(f.log.count("drawText"), 0);
        }
        else
        {
            EXPECT_EQ(f.log.count("drawText"), 1);
            EXPECT_EQ(f.port->getFont().getStyle(), (c.flags & UScheme::kMenuBold) ? UFont::kBold : 0);
        }
    }
}

// Two fixtures live side by side, each with its own device and bitmap. Both contexts are
// synchronized before the raw memory is compared, so a difference in any single byte would show.
TEST(UStandardElements, MenuItemFlagOneChangesNothing)
{
    ElementFixture plain;
    ElementFixture flagged;
    UCommandMenuItem item("Open", 0, nullptr, nullptr, 0);
    plain.scheme->drawMenuItem(item, *plain.port, URect(0, 0, 100, 20), 0);
    flagged.scheme->drawMenuItem(item, *flagged.port, URect(0, 0, 100, 20), 0x01);
    plain.context->synchronize();
    flagged.context->synchronize();
    EXPECT_EQ(plain.bitmap.memory, flagged.bitmap.memory);
}

// The rectangles are empty, inverted, outside the view, extremely tall and extremely wide. Inside
// the loops nothing is compared, as the calls merely have to return. The kinds run from -4 to 18
// and so include one unknown value at each end.
TEST(UStandardElements, OddRectanglesAndValuesGiveADefinedResult)
{
    ElementFixture f;
    UScheme& s = *f.scheme;
    const URect odd[] = {URect(0, 0, 0, 0), URect(50, 50, 10, 10), URect(-20, -20, -5, -5),
                         URect(0, 0, 1, 1000000), URect(-100000, 0, 100000, 10)};
    for (const URect& r : odd)
    {
        for (int32 kind = -4; kind <= 18; ++kind)
            s.drawElement(*f.port, r, kind, "T");
        s.drawGroupBox(*f.port, r, "");
        s.drawDataField(*f.port, r, true);
        s.drawBevel(*f.port, r, false);
        s.drawButtonBorder(*f.port, r, true);
        s.drawCross(*f.port, r, UColor(kRed));
        s.drawCheckBox(*f.port, r, true, UColor(kRed), -5);
        s.drawCheckMark(*f.port, r, UColor(kRed));
        s.drawTriangleMark(*f.port, r, true);
        s.drawLabel(*f.port, r, nullptr);
        // Converting a float that does not fit an int32 is undefined in C++, which makes 1e30 and
        // infinity worth trying. NaN is false in every ordered comparison, so a test for "less
        // than 0" does not catch it.
        for (float fraction : {0.5f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()})
            s.drawValueBar(*f.port, r, fraction, nullptr, UBrush(UColor(kBlue)), UFont());
    }
    // A bar with no number for its fraction shows as empty.
    ElementFixture g;
    g.scheme->drawValueBar(*g.port, URect(0, 0, 40, 10), std::numeric_limits<float>::quiet_NaN(), "x",
                           UBrush(UColor(kBlue)), UFont());
    EXPECT_EQ(g.at(20, 25), g.color(UScheme::kWindowBack));
}

// Every element once, side by side, as a picture.
TEST(UStandardElements, SceneOfAllElements)
{
    ElementFixture f(320, 240);
    // The unsigned literal is taken as packed RGB, while the signed kRed and kBlue are taken as
    // colour numbers. The fill comes first because the elements are drawn over it.
    f.port->setBrush(UBrush(UColor(0xECECECu)));
    f.port->fillRect(URect(0, 0, 300, 220));
    UScheme& s = *f.scheme;
    s.drawGroupBox(*f.port, URect(4, 4, 150, 90), "Group");
    s.drawButton(*f.port, URect(14, 30, 80, 50));
    s.drawDefaultButton(*f.port, URect(84, 30, 140, 50));
    s.drawCheckBox(*f.port, URect(14, 56, 32, 74), true, UColor(kRed), 14);
    s.drawCheckMark(*f.port, URect(40, 56, 58, 74), UColor(0));
    s.drawTriangleMark(*f.port, URect(64, 58, 76, 70), true);
    s.drawTriangleMark(*f.port, URect(80, 58, 92, 70), false);
    s.drawCross(*f.port, URect(100, 56, 118, 74), UColor(kBlue));
    s.drawTabPane(*f.port, URect(160, 26, 296, 90), true);
    s.drawTab(*f.port, URect(164, 4, 214, 27), true);
    s.drawTab(*f.port, URect(214, 4, 264, 27), false);
    s.drawDataField(*f.port, URect(4, 100, 84, 120), false);
    s.drawDataBar(*f.port, URect(90, 100, 190, 116), 0.6f, "60 %");
    s.drawTextFieldFrame(*f.port, URect(196, 98, 296, 122));
    s.drawListBoxFrame(*f.port, URect(4, 130, 104, 200), false);
    s.drawInactiveListBoxFrame(*f.port, URect(110, 130, 210, 200));
    s.drawSeparator(*f.port, URect(216, 130, 296, 134));
    s.drawRaisedBevel(*f.port, URect(216, 140, 296, 160));
    s.drawButtonBorder(*f.port, URect(216, 166, 296, 186), true);
    UCommandMenuItem item("Menu item", 0, nullptr, nullptr, 0);
    s.drawMenuItem(item, *f.port, URect(216, 192, 296, 210), UScheme::kMenuHighlight);
    s.drawLabel(*f.port, URect(4, 204, 200, 220), "Label");
    f.context->synchronize();
    f.bitmap.writeSnapshot("UScheme_standardElements");

    // Local (155, 95) lies in the gap between the group box, the tab pane and the data field. The
    // other samples are likewise local points plus (10, 20): (95, 102) is in the data bar, whose
    // filled part ends at 90 + 60 = 150.
    EXPECT_EQ(f.at(165, 115), (P{255, 0xEC, 0xEC, 0xEC}));  // the background
    EXPECT_EQ(f.at(105, 122), pixelOf(UColor(kBlue)));     // data bar, filled part
    EXPECT_EQ(f.at(60, 130), f.color(UScheme::kWindowBack)); // data field
    EXPECT_EQ(f.at(230, 221), f.color(UScheme::kSelect));    // the selected menu row
    EXPECT_EQ(f.log.count("themeButton"), 2);
    // The tab pane logs themeTabPane, which must not be counted here: two tabs were drawn, and two
    // calls are expected.
    EXPECT_EQ(f.log.count("themeTab"), 2);
}

}  // namespace
