// The help tag's text on screen: the tag window sized to the measured text
// (one line, newlines, wrapping at the capped width), its pixels (pale
// yellow inside a one-pixel frame, dark text), headless with the
// fixed-metric engine and once under Xvfb with Pango, where the tag is a
// mapped override-redirect window whose screenshot shows the text. PNG
// snapshots of both go to the build folder. Without Xvfb that test skips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UFont.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/HelpTags.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

// The shared test pieces bring in Xlib's headers as well: after ours.
#include "X11TestSupport.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tp = tw::platform;

namespace {

using tw::test::TextEngineScope;
using tw::test::writePng;

// A window's pixels as A, R, G, B bytes.
struct Pixels
{
    std::vector<uint8> bytes;
    int32 width = 0;
    int32 height = 0;

    const uint8* at(int32 x, int32 y) const { return &bytes[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Red, green and blue as one 0xRRGGBB number.
    uint32 rgb(int32 x, int32 y) const
    {
        const uint8* p = at(x, y);
        return uint32(p[1]) << 16 | uint32(p[2]) << 8 | p[3];
    }
    bool dark(int32 x, int32 y) const
    {
        const uint8* p = at(x, y);
        return p[1] < 0x80 && p[2] < 0x80 && p[3] < 0x80;
    }
    // Dark pixels inside the frame and padding (where text goes).
    int32 darkInside() const
    {
        int32 count = 0;
        for (int32 y = 2; y < height - 2; ++y)
            for (int32 x = 2; x < width - 2; ++x)
                count += dark(x, y) ? 1 : 0;
        return count;
    }
};

Pixels tagPixels()
{
    Pixels pixels;
    EXPECT_TRUE(tp::copyWindowPixels(tp::getHelpTagWindow(), pixels.bytes, pixels.width, pixels.height));
    return pixels;
}

constexpr uint32 kPaleYellow = 0xFFFFC7;
constexpr uint32 kFrameGrey = 0x595959;

std::filesystem::path snapshotFolder()
{
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

class HelpTagHeadless : public ::testing::Test
{
protected:
    void SetUp() override { tp::HeadlessWindowing::reset(); }
    void TearDown() override
    {
        tp::hideHelpTag();
        tp::HeadlessWindowing::reset();
    }
    TextEngineScope engine{tp::TextEngineKind::FixedMetric};
};

// The fixed-metric engine at the tag's 11 points: 5.5 pixels a character,
// lines 11 pixels apart; the tag adds a frame of 1 and padding of 4 beside
// and 2 above and below the text.
int32 fixedWidth(size_t characters)
{
    return int32(std::ceil(5.5 * double(characters))) + 10;
}
int32 fixedHeight(int32 lines)
{
    return 11 * lines + 6;
}

TEST_F(HelpTagHeadless, TheWindowFitsTheMeasuredText)
{
    const struct
    {
        const char* text;
        int32 width;
        int32 height;
    } cases[] = {
        {"Hello", fixedWidth(5), fixedHeight(1)},
        {"Volume", fixedWidth(6), fixedHeight(1)},
        {"first line\nsecond\nthird one here", fixedWidth(14), fixedHeight(3)},
        {"a\r\nb", fixedWidth(1), fixedHeight(2)},
        {"", fixedWidth(0), fixedHeight(1)},
        {"\xC3\xA9t\xC3\xA9", fixedWidth(3), fixedHeight(1)},  // characters, not bytes
    };
    for (const auto& c : cases)
    {
        tp::displayHelpTag(c.text, {100, 50, 120, 150});
        tp::WindowRef tag = tp::getHelpTagWindow();
        ASSERT_NE(tag, nullptr) << c.text;
        tp::ShortRect bounds;
        tp::getWindowBounds(tag, tp::kWindowContentRgn, bounds);
        EXPECT_EQ(bounds.width(), c.width) << c.text;
        EXPECT_EQ(bounds.height(), c.height) << c.text;
        EXPECT_EQ(bounds.left, 50) << "below the hot rectangle";
        EXPECT_EQ(bounds.top, 122);
        EXPECT_EQ(tp::getHelpTagText(), c.text);
        EXPECT_EQ(tp::getWindowTitle(tag), c.text);
    }
}

TEST_F(HelpTagHeadless, LongTextWrapsAtTheCappedWidth)
{
    // 80 words of 4 letters: 5 characters with the space, 27.5 pixels.
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += i == 0 ? "word" : " word";
    tp::displayHelpTag(text, {0, 0, 10, 10});
    tp::ShortRect bounds;
    tp::getWindowBounds(tp::getHelpTagWindow(), tp::kWindowContentRgn, bounds);
    // 300 pixels hold 54 characters: 11 words a line (54 characters with
    // their spaces, 297 pixels); 80 words make 8 lines.
    EXPECT_EQ(bounds.width(), fixedWidth(54));
    EXPECT_EQ(bounds.height(), fixedHeight(8));

    // One word wider than the cap is cut where it fits.
    tp::displayHelpTag(std::string(120, 'x'), {0, 0, 10, 10});
    tp::getWindowBounds(tp::getHelpTagWindow(), tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds.width(), fixedWidth(54));
    EXPECT_EQ(bounds.height(), fixedHeight(3));  // 54 + 54 + 12
}

TEST_F(HelpTagHeadless, TheTagDrawsItsTextOnPaleYellowInAFrame)
{
    tp::displayHelpTag("Snap to grid\nShift: fine", {200, 100, 220, 180});
    tp::WindowRef tag = tp::getHelpTagWindow();
    ASSERT_NE(tag, nullptr);
    const Pixels pixels = tagPixels();
    ASSERT_EQ(pixels.width, fixedWidth(12));
    ASSERT_EQ(pixels.height, fixedHeight(2));
    const int32 w = pixels.width;
    const int32 h = pixels.height;
    // The frame on all four sides.
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 0}, {w / 2, h - 1},
                               {0, h / 2}, {w - 1, h / 2}})
        EXPECT_EQ(pixels.rgb(x, y), kFrameGrey) << x << ", " << y;
    // The background in the padding and beside the short second line.
    for (const auto& [x, y] : {std::pair{1, 1}, {w - 2, h - 2}, {w - 3, h / 2 + 3}, {2, h - 2}})
        EXPECT_EQ(pixels.rgb(x, y), kPaleYellow) << x << ", " << y;
    EXPECT_EQ(pixels.at(w / 2, h / 2)[0], 255) << "opaque";
    // The fixed-metric engine draws each glyph as a dark box on its
    // baseline: the first line's "S" and the second line's "S".
    const int32 baseline1 = 1 + 2 + 9;  // frame, padding, ascent (8.25 rounded up)
    EXPECT_TRUE(pixels.dark(7, baseline1 - 2));
    EXPECT_TRUE(pixels.dark(7, baseline1 + 11 - 2));
    // Text fills part of the inside, not all of it.
    const int32 dark = pixels.darkInside();
    EXPECT_GT(dark, 100);
    EXPECT_LT(dark, (w - 4) * (h - 4) / 2);
    EXPECT_TRUE(tp::writeWindowPng(tag, (snapshotFolder() / "help-tag-headless.png").string()));
}

TEST_F(HelpTagHeadless, HidingAndReplacingKeepOneTag)
{
    tp::displayHelpTag("one", {0, 0, 10, 10});
    const size_t before = tp::windowsFrontToBack().size();
    tp::displayHelpTag("two words", {0, 0, 10, 10});
    EXPECT_EQ(tp::windowsFrontToBack().size(), before) << "the first tag went";
    EXPECT_EQ(tp::getHelpTagText(), "two words");
    EXPECT_EQ(tagPixels().width, fixedWidth(9)) << "sized and drawn for the new text";
    tp::hideHelpTag();
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    EXPECT_EQ(tp::getHelpTagText(), "");
}

TEST(HelpTagX11, TheTagIsAnOverrideRedirectWindowShowingItsText)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    TextEngineScope pango(tp::TextEngineKind::Pango);
    tp::HeadlessWindowing::reset();
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    Display* client = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(client, nullptr);

    tp::displayHelpTag("Cutoff frequency\nDrag to change, Shift for fine steps", {300, 200, 320, 260});
    tp::WindowRef tag = tp::getHelpTagWindow();
    ASSERT_NE(tag, nullptr);
    tp::X11Windowing::sync();
    const Window id = tp::X11Windowing::windowId(tag);
    ASSERT_NE(id, 0u);
    XSync(client, False);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(attributes.x, 200);
    EXPECT_EQ(attributes.y, 322);

    const Pixels port = tagPixels();
    ASSERT_EQ(attributes.width, port.width);
    ASSERT_EQ(attributes.height, port.height);
    EXPECT_GT(port.height, 2 * 11) << "two lines of text";
    XImage* shot = XGetImage(client, id, 0, 0, unsigned(port.width), unsigned(port.height), AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    Pixels screen;
    screen.width = port.width;
    screen.height = port.height;
    screen.bytes.resize(port.bytes.size());
    int32 worst = 0;
    for (int32 y = 0; y < port.height; ++y)
        for (int32 x = 0; x < port.width; ++x)
        {
            const unsigned long pixel = XGetPixel(shot, x, y);
            uint8* out = &screen.bytes[(size_t(y) * size_t(port.width) + size_t(x)) * 4];
            out[0] = 255;
            out[1] = uint8(pixel >> 16);
            out[2] = uint8(pixel >> 8);
            out[3] = uint8(pixel);
            for (int c = 1; c < 4; ++c)
                worst = std::max(worst, std::abs(int32(out[c]) - int32(port.at(x, y)[c])));
        }
    XDestroyImage(shot);
    EXPECT_TRUE(writePng(screen.bytes, screen.width, screen.height,
                         (snapshotFolder() / "help-tag-xvfb.png").string()));
    EXPECT_LE(worst, 2) << "the screen shows the tag's pixels";
    EXPECT_EQ(screen.rgb(0, 0), kFrameGrey);
    EXPECT_EQ(screen.rgb(port.width - 2, port.height - 2), kPaleYellow);
    EXPECT_GT(screen.darkInside(), 60) << "text shows on the screen";

    tp::hideHelpTag();
    tp::X11Windowing::sync();
    XSync(client, False);
    XCloseDisplay(client);
    tp::X11Windowing::disconnect();
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
}

}  // namespace
