// The player's alerts as a user sees them on an X server of the test's own:
// the alert of an instrument file that does not load, whose second line
// names the file's long path twice, on a wide and on a narrow screen. What
// the screen shows is read from the alert window's pixels at chosen points.
#include "X11PlayerSession.h"

namespace {

using namespace tw::test;

// The alert's layout in the player's dialog scheme: the margin, the height
// of its buttons and the narrowest a button is; the message starts right of
// the 64-pixel icon, 4 margins in.
constexpr int kMargin = 8, kButtonHeight = 26, kButtonWidth = 82;
constexpr int kTextLeft = 4 * kMargin + 64;
constexpr uint32_t kDialogBackground = 0xECECEC;

class X11PlayerAlertLayout : public X11PlayerSession
{
protected:
    // The screen's size: the server's own unless a fixture sets another.
    int screenWidth = 1280, screenHeight = 1024;

    void SetUp() override
    {
        server.extraArguments = {"-screen", "0",
                                 std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24"};
        X11PlayerSession::SetUp();
    }
    void checkAnAlertWithALongPath();

    static bool dark(uint32_t pixel)
    {
        return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80;
    }
    // The alert: the shown window drawn on the dialogs' background (the
    // splash, titled as it is, shows its picture).
    Window waitForAlert()
    {
        Window found = 0;
        waitUntil([&] {
            for (Window window : topLevelWindows()) {
                const Image shown = grab(window);
                if (!shown.empty() && shown.at(2, 2) == kDialogBackground && shown.colours() > 1)
                    return (found = window) != 0;
            }
            return false;
        });
        return found;
    }
};

class X11PlayerAlertLayoutOnANarrowScreen : public X11PlayerAlertLayout
{
protected:
    void SetUp() override
    {
        screenWidth = 800;
        screenHeight = 600;
        X11PlayerAlertLayout::SetUp();
    }
};

// A start without an instrument: its short alert is answered with OK, so
// the next alert comes up where this one was left, in the screen's middle.
// Then an instrument file that is text, in a Contents folder whose path is
// long: the alert's second line names the path twice, far wider than the
// screen. The alert wraps it so that the whole alert, its text and its OK
// button lie on the screen: the text stays clear of the alert's right margin
// and runs over several lines, OK shows whole at the bottom right.
void X11PlayerAlertLayout::checkAnAlertWithALongPath()
{
    makeContents(Instrument::None);
    start();
    const Window first = waitForAlert();
    ASSERT_NE(first, 0u) << standardError();
    const Box firstBox = geometry(first);
    click(first, firstBox.width - 2 * kMargin - kButtonWidth / 2, firstBox.height - 2 * kMargin - kButtonHeight / 2);
    ASSERT_EQ(waitForExit(), 1) << standardError();

    const fs::path deep = root / "a-folder-whose-name-is-long-enough-to-make-the-path-wide" / "ToneWright.app";
    fs::create_directories(deep);
    fs::rename(root / "Contents", deep / "Contents");
    writeFile(deep / "Contents" / "plugin.vst", "this is a text file, not an instrument\n");
    start({"TONEWRIGHT_CONTENTS_DIR=" + (deep / "Contents").string()});
    const Window alert = waitForAlert();
    ASSERT_NE(alert, 0u) << standardError();
    // Drawn: ink where the message's first line begins.
    ASSERT_TRUE(waitUntil([&] {
        const Image shown = grab(alert);
        for (int y = 3 * kMargin; y < 3 * kMargin + 20 && y < shown.height; ++y)
            for (int x = kTextLeft; x < kTextLeft + 100 && x < shown.width; ++x)
                if (dark(shown.at(x, y)))
                    return true;
        return false;
    })) << "the message was never drawn";
    const Box box = geometry(alert);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, screenWidth) << "the alert is " << box.width << " wide";
    EXPECT_LE(box.y + box.height, screenHeight);

    const Image shown = grab(alert);
    ASSERT_FALSE(shown.empty());
    const int w = shown.width, h = shown.height;
    // OK: its right and left ends inside the alert, the margin beside it clear.
    const int buttonMiddle = h - 2 * kMargin - kButtonHeight / 2;
    EXPECT_NE(shown.at(w - 2 * kMargin - 2, buttonMiddle), kDialogBackground) << "OK's right end";
    EXPECT_NE(shown.at(w - 2 * kMargin - kButtonWidth + 2, buttonMiddle), kDialogBackground) << "OK's left end";
    EXPECT_EQ(shown.at(w - kMargin, buttonMiddle), kDialogBackground) << "the margin right of OK";
    // The text: lines of ink over the message's place, none in the margin
    // right of it (a line cut at the alert's edge would reach it).
    const int textBottom = h - 2 * kMargin - kButtonHeight - kMargin;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < textBottom; ++y) {
        bool ink = false;
        for (int x = kTextLeft; x < w - 2 * kMargin && !ink; ++x)
            ink = dark(shown.at(x, y));
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
        for (int x = w - 2 * kMargin; x < w; ++x)
            ASSERT_FALSE(dark(shown.at(x, y))) << "text in the right margin at " << x << "," << y;
    }
    EXPECT_GE(lines, 3) << "the message did not wrap";
    if (const char* folder = std::getenv("TW_KEEP_SCREENS"); folder && *folder && HasFailure())
        shown.save(fs::path(folder) / "alert.ppm");
    // A click on OK; the player ends as it does without its instrument.
    click(alert, w - 2 * kMargin - kButtonWidth / 2, buttonMiddle);
    EXPECT_EQ(waitForExit(), 1) << standardError();
}

TEST_F(X11PlayerAlertLayout, AnAlertWithALongPathLiesWhollyOnTheScreen)
{
    checkAnAlertWithALongPath();
}

TEST_F(X11PlayerAlertLayoutOnANarrowScreen, AnAlertWithALongPathLiesWhollyOnTheScreen)
{
    checkAnAlertWithALongPath();
}

}  // namespace
