// The player's set-up template merged into a skin and built headless for
// both answers of "asioMode": its classes, frames and size modes, and its
// pixels at chosen points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/controls/UControl.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UBaseView.h"
#include "platform/window/WindowPort.h"
#include "skin/SetupTemplateTestSupport.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

#include "gui/RunningApplicationTestSupport.h"
#include "gui/X11TestSupport.h"

namespace tp = tw::platform;

namespace {

using setuptest::SetupController;

// Builds the set-up dialog once for each answer of "asioMode" and compares it with a table, first
// as a tree of views and then as pixels of a headless window. A SetupCase holds all that is
// expected for one answer. The order within a pass matters: the window system is reset, the
// application made, the template added to the wizard, the view built by name, fitted into the
// window, shown and drawn, and only then are pixels copied.
struct GroupRow
{
    const char* className;
    const char* name;
    URect frame;
    uint32 sizeMode;
};

struct PixelRow
{
    const char* what;
    // A point in the window, not in a group: the view sits 10 in from the window's edges, so a
    // group at 0 starts at 10 here.
    UPoint at;
    uint32 rgb;
};

struct SetupCase
{
    bool asio;
    const char* snapshot;
    URect root;
    std::vector<GroupRow> groups;
    std::vector<PixelRow> pixels;
};

// Reads one pixel from rows that follow each other without gaps, four bytes each in the order
// alpha, red, green, blue; alpha is left out. In a window 336 wide, point (5, 5) starts at byte (5
// * 336 + 5) * 4 = 6740. The point must lie inside the picture, as nothing is checked here.
uint32 rgbOf(const std::vector<uint8>& argb, int32 width, const UPoint& point)
{
    const uint8* p = &argb[(size_t(point.v) * size_t(width) + size_t(point.h)) * 4];
    return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

const uint32 kAll = UView::kAttachAll;
// Unlike kAll this lacks the top. In both cases the first group has kAll and those below it have
// this mode.
const uint32 kLeftRightBottom = UView::kAttachLeft | UView::kAttachRight | UView::kAttachBottom;

}  // namespace

// Both forms of the dialog, with the text engine of fixed metrics, so that
// the text-sized views (the check box, the labels) have known extents.
TEST(UIWizardSetupTemplate, BuiltForEitherAnswerOfAsioMode)
{
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    // The groups stand one below the other, so their heights add up to the root's: 166 + 85 + 43 +
    // 30 = 324 with ASIO, 84 + 30 = 114 without. The widest group, MIDI, gives the width of 316 in
    // both.
    const SetupCase cases[] = {
        {true,
         "setup-asio.png",
         URect(0, 0, 316, 324),
         {{"UFrame", "AUDIO", URect(0, 0, 304, 166), kAll},
          {"UFrame", "MIDI", URect(0, 166, 316, 251), kLeftRightBottom},
          {"UFrame", "TEMPO", URect(0, 251, 304, 294), kLeftRightBottom},
          {"UAlignView", "", URect(0, 294, 300, 324), kLeftRightBottom}},
         {{"window background", UPoint(5, 5), 0xFFFFFF},
          {"AUDIO group's border", UPoint(11, 100), 0xB0B0B0},
          {"AUDIO group's inside", UPoint(14, 100), 0xF3F3F3},
          {"right of the groups", UPoint(330, 100), 0xFFFFFF},
          {"Close's face", UPoint(240, 312), 0xE4E4E4},
          {"Close's left edge", UPoint(228, 320), 0x8C8C8C},
          {"Close's right edge", UPoint(309, 320), 0x8C8C8C},
          {"left of Close", UPoint(150, 330), 0xFFFFFF}}},
        {false,
         "setup-midi.png",
         URect(0, 0, 316, 114),
         {{"UFrame", "MIDI", URect(0, 0, 316, 84), kAll},
          {"UAlignView", "", URect(0, 84, 300, 114), kLeftRightBottom}},
         {{"window background", UPoint(5, 5), 0xFFFFFF},
          {"MIDI group's left border", UPoint(11, 80), 0xB0B0B0},
          {"Reset MIDI's face", UPoint(14, 80), 0xE4E4E4},
          {"MIDI group's inside", UPoint(320, 80), 0xF3F3F3},
          {"MIDI group's right border", UPoint(325, 80), 0xB0B0B0},
          {"right of the group", UPoint(326, 80), 0xFFFFFF},
          {"MIDI group's bottom border", UPoint(100, 93), 0xB0B0B0},
          {"below the group", UPoint(100, 95), 0xFFFFFF},
          {"Close's face", UPoint(240, 110), 0xE4E4E4},
          {"Close's left edge", UPoint(228, 110), 0x8C8C8C},
          {"Close's right edge", UPoint(309, 110), 0x8C8C8C},
          {"left of Close", UPoint(150, 110), 0xFFFFFF}}},
    };
    for (const SetupCase& c : cases)
    {
        SCOPED_TRACE(c.snapshot);
        tp::HeadlessWindowing::reset();
        // Declared before the application and so destroyed after it; the views in the window are
        // bound to values of this controller.
        SetupController controller(c.asio);
        RunningApplication app(URect(40, 60, 380, 400), "setup", false);
        auto* wizard = new UIWizard;
        ASSERT_TRUE(ToneWrightSetup::addTemplate(wizard));
        UView* view = wizard->createTemplateView("ToneWrightSetup", &controller, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isKindOf("UBaseView"));
        EXPECT_EQ(view->getFrame(), c.root);
        ASSERT_EQ(view->countSubViews(), 1);
        UView* column = view->getFirstSubView();
        EXPECT_TRUE(column->isKindOf("URowColumn"));
        EXPECT_EQ(column->getSizeMode(), kAll);
        // Fatal on purpose: the loop below indexes the table by the position of the sub-view and
        // would run past its end if there were more views than rows.
        ASSERT_EQ(size_t(column->countSubViews()), c.groups.size());
        size_t index = 0;
        for (UView* group = column->getFirstSubView(); group; group = column->getNextSubView(group), ++index)
        {
            const GroupRow& row = c.groups[index];
            SCOPED_TRACE(row.name);
            EXPECT_STREQ(group->getClassName(), row.className);
            EXPECT_EQ(group->getName(), FString(row.name));
            EXPECT_EQ(group->getFrame(), row.frame);
            EXPECT_EQ(group->getSizeMode(), row.sizeMode);
        }
        // "Close" is a text switch bound to its value.
        UView* close = column->getLastSubView()->getFirstSubView();
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isKindOf("UTextSwitch"));
        // Compares addresses: the switch must use the controller's own value object, not one that
        // merely holds the same number.
        EXPECT_EQ(static_cast<UControl*>(close)->getValue(), controller.findValue("close"));

        UIWizard::fitViewIntoWindow(view, app.window, 10);
        app.window->show();
        // Text-sized views fit at their first drawing; the second draws
        // what that invalidated.
        app.drawAll();
        app.drawAll();
        std::vector<uint8> pixels;
        int32 width = 0;
        int32 height = 0;
        ASSERT_TRUE(tp::copyWindowPixels(app.window->getWindowRef(), pixels, width, height));
        // The margin of 10 lies on both sides: 316 + 20 = 336.
        EXPECT_EQ(width, c.root.getWidth() + 20);
        EXPECT_EQ(height, c.root.getHeight() + 20);
        std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
        // The picture is written for a person to look at; only the pixel rows below decide the
        // result.
        EXPECT_TRUE(tw::test::writePng(pixels, width, height, std::string(TW_DRAW_SNAPSHOT_DIR) + "/" + c.snapshot));
        for (const PixelRow& pixel : c.pixels)
        {
            // Both bounds are checked before rgbOf indexes the bytes; a window of the wrong size
            // ends the test here instead of reading outside them.
            ASSERT_LT(pixel.at.h, width);
            ASSERT_LT(pixel.at.v, height);
            EXPECT_EQ(rgbOf(pixels, width, pixel.at), pixel.rgb) << pixel.what;
        }
        wizard->release();
    }
    // Leaves the headless window system empty for the tests that run after this one.
    tp::HeadlessWindowing::reset();
}
