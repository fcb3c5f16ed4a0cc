// The set-up page laid out in code: its group frames stacked with their
// rows, the aligned "Close" row, its pixels checked at chosen points, and
// on a display of its own the screenshot against the headless rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "tools/gui-demo/RoutingTablePage.h"
#include "tools/gui-demo/SetupPage.h"

#include "gui/RunningApplicationTestSupport.h"
#include "gui/X11TestSupport.h"

#include <X11/Xutil.h>

namespace tp = tw::platform;
using namespace layouttest;

namespace {

// The page in a document window, as gui-demo shows it.
class SetupPageApplication : public RunningApplication
{
public:
    SetupPageApplication() : RunningApplication(URect(40, 60, 380, 400), "setup", false)
    {
        page = SetupPage::addTo(window);
        window->show();
    }
    SetupPage* page = nullptr;
};

uint32 rgbOf(const std::vector<uint8>& argb, int32 width, const UPoint& point)
{
    const uint8* p = &argb[(size_t(point.v) * size_t(width) + size_t(point.h)) * 4];
    return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

// Where the routing table shows chosen parts, in window coordinates.
struct RoutingPoints
{
    UPoint firstRow;       // inside row 0's first cell, clear of its text
    UPoint fourthRow;      // the same in row 3
    UPoint verticalLine;   // the grid line right of the first column
    uint32 gridRgb = 0;
};

// A point of the routing table's cell area in window coordinates.
UPoint inRoutingCells(UMatrixView* table, int32 h, int32 v)
{
    UPoint point(h, v);
    table->getClient()->frameToWindow(point);
    return point;
}

// The page's pixels drawn headless, as A, R, G, B.
std::vector<uint8> headlessPage(int32& width, int32& height, RoutingPoints* routing = nullptr)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    std::vector<uint8> pixels;
    {
        SetupPageApplication app;
        // Labels fit their text at their first drawing; the second draws
        // what that invalidated, as the event loop would.
        app.drawAll();
        app.drawAll();
        EXPECT_TRUE(tp::copyWindowPixels(app.window->getWindowRef(), pixels, width, height));
        if (routing) {
            UMatrixView* table = app.page->getRoutingTable();
            URect first;
            URect fourth;
            EXPECT_TRUE(table->getCellRect(0, 0, first));
            EXPECT_TRUE(table->getCellRect(0, 3, fourth));
            routing->firstRow = inRoutingCells(table, first.right - 10, first.top + 2);
            routing->fourthRow = inRoutingCells(table, fourth.right - 10, fourth.top + 2);
            routing->verticalLine = inRoutingCells(table, first.right - 1, first.top + 2);
            routing->gridRgb = table->getColor(5).getRGB();
        }
    }
    tp::HeadlessWindowing::reset();
    return pixels;
}

const std::filesystem::path kSnapshots = TW_DRAW_SNAPSHOT_DIR;

}  // namespace

TEST(SetupPageTest, GroupFramesStackWithTheirRowsAndTheCloseRowAligned)
{
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    tp::HeadlessWindowing::reset();
    SetupPageApplication app;
    SetupPage* page = app.page;
    UView* groups[] = {page->getAudioGroup(), page->getMidiGroup(), page->getTempoGroup()};
    const char* titles[] = {"AUDIO", "MIDI", "TEMPO"};
    int32 top = 10;
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(titles[i]);
        ASSERT_TRUE(groups[i]->isKindOf("UFrame"));
        EXPECT_EQ(static_cast<UFrame*>(groups[i])->getFrameStyle(), UFrame::kGroupFrame);
        EXPECT_EQ(groups[i]->getName(), FString(titles[i]));
        EXPECT_EQ(groups[i]->getFrame().top, top);
        EXPECT_EQ(groups[i]->getFrame().left, 10);
        // One width for all ("equalsize"), holding the widest row.
        EXPECT_EQ(groups[i]->getFrame().right, page->getWidth() - 10);
        UView* column = groups[i]->getFirstSubView();
        EXPECT_LE(column->getFrame().right, groups[i]->getBounds().getWidth());
        EXPECT_EQ(column->getFrame().bottom, groups[i]->getBounds().getHeight());
        top = groups[i]->getFrame().bottom + 10;
    }
    // The tempo row: label, box, gap, label, two boxes, 4 apart.
    UView* row = page->getTempoGroup()->getFirstSubView()->getLastSubView();
    ASSERT_EQ(row->countSubViews(), 6);
    int32 left = 0;
    for (UView* view = row->getFirstSubView(); view; view = row->getNextSubView(view))
    {
        EXPECT_EQ(view->getFrame().left, left);
        EXPECT_EQ(view->getFrame().getHeight(), 25);
        left = view->getFrame().right + 4;
    }
    // "Close" at the bottom right of its row, the row at the page's bottom.
    UView* align = page->getCloseRow();
    UView* close = align->getFirstSubView();
    EXPECT_EQ(close->getName(), FString("Close"));
    EXPECT_EQ(close->getFrame().right, align->getWidth());
    EXPECT_EQ(close->getFrame().bottom, align->getHeight());
    EXPECT_EQ(align->getFrame().bottom + 10, page->getHeight());
    EXPECT_EQ(app.window->getWidth(), page->getWidth());
    EXPECT_EQ(app.window->getHeight(), page->getHeight());
    // The routing table in the AUDIO group, between the device menu and the
    // control-panel switch: three columns under a header, a vertical bar.
    UMatrixView* table = page->getRoutingTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), page->getAudioGroup()->getFirstSubView());
    EXPECT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(table->getRowCount(), 8);
    EXPECT_NE(table->getHeaderView(), nullptr);
    EXPECT_NE(table->getVerticalBar(), nullptr);
    EXPECT_EQ(table->getFrame().getWidth(), 300);
    EXPECT_EQ(table->getFrame().getHeight(), 100);
    // Bound by name to the page's own values.
    EXPECT_EQ(static_cast<UControl*>(close)->getValue(), page->getValues().findValue("close"));
}

TEST(SetupPageTest, PixelsAtChosenPoints)
{
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    int32 width = 0;
    int32 height = 0;
    RoutingPoints routing;
    const std::vector<uint8> pixels = headlessPage(width, height, &routing);
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 4);
    std::filesystem::create_directories(kSnapshots);
    EXPECT_TRUE(tw::test::writePng(pixels, width, height, (kSnapshots / "setup-page.png").string()));
    struct Point
    {
        const char* what;
        UPoint at;
        uint32 rgb;
    };
    const Point points[] = {
        {"window background above the groups", UPoint(5, 5), 0xFFFFFF},
        {"window background right of the groups", UPoint(345, 100), 0xFFFFFF},
        {"AUDIO group's border", UPoint(11, 100), 0xB0B0B0},
        {"AUDIO group's inside", UPoint(14, 100), 0xF3F3F3},
        {"the routing table's first row, in its speaker's colour", routing.firstRow,
         UColor(routingdemo::speakerColorIndex("L")).getRGB()},
        {"the routing table's fourth row, in its speaker's colour", routing.fourthRow,
         UColor(routingdemo::speakerColorIndex("Lfe")).getRGB()},
        {"the routing table's grid line right of the first column", routing.verticalLine, routing.gridRgb},
        {"the check box", UPoint(25, 244), 0xFFFFFF},
        {"the tempo box's value bar", UPoint(60, 377), 0x00FF00},
        {"the tempo box past its value", UPoint(100, 377), 0xF3F3F3},
        {"Close's face", UPoint(268, 418), 0xE4E4E4},
        {"Close's text", UPoint(303, 418), 0x000000},
        {"Close's right edge, in line with the groups' right border", UPoint(337, 418), 0x8C8C8C},
        {"Close's bottom edge, at the page's margin", UPoint(300, 428), 0x8C8C8C},
        {"right of Close", UPoint(340, 418), 0xFFFFFF},
    };
    for (const Point& point : points)
        EXPECT_EQ(rgbOf(pixels, width, point.at), point.rgb) << point.what;
}

// The page on a display of its own: the server's copy of the window is the
// screenshot, and it shows the headless rendering's pixels.
TEST(SetupPageX11, TheScreenshotShowsTheHeadlessRendering)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    tw::test::TextEngineScope pango{tp::TextEngineKind::Pango};
    int32 width = 0;
    int32 height = 0;
    const std::vector<uint8> headless = headlessPage(width, height);
    ASSERT_FALSE(headless.empty());
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    Display* client = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(client, nullptr);
    {
        SetupPageApplication app;
        app.runLoop();
        app.drawAll();
        tp::X11Windowing::sync();
        const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
        ASSERT_NE(id, 0u);
        XSync(client, False);
        XWindowAttributes attributes{};
        ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
        ASSERT_EQ(attributes.width, width);
        ASSERT_EQ(attributes.height, height);
        XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        ASSERT_NE(shot, nullptr);
        std::vector<uint8> screen(headless.size());
        int32 worst = 0;
        for (int32 y = 0; y < height; ++y)
            for (int32 x = 0; x < width; ++x)
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                uint8* out = &screen[(size_t(y) * size_t(width) + size_t(x)) * 4];
                out[0] = 255;
                out[1] = uint8(pixel >> 16);
                out[2] = uint8(pixel >> 8);
                out[3] = uint8(pixel);
                for (int c = 1; c < 4; ++c)
                    worst = std::max(worst, std::abs(int32(out[c]) - int32(headless[size_t(out - screen.data()) + size_t(c)])));
            }
        XDestroyImage(shot);
        std::filesystem::create_directories(kSnapshots);
        EXPECT_TRUE(tw::test::writePng(screen, width, height, (kSnapshots / "setup-page-xvfb.png").string()));
        EXPECT_TRUE(tw::test::writePng(headless, width, height, (kSnapshots / "setup-page-headless-pango.png").string()));
        EXPECT_LE(worst, 2) << "the screen shows the page's pixels";
        EXPECT_EQ(rgbOf(screen, width, UPoint(14, 100)), 0xF3F3F3u);
        // The tempo box's value bar, wherever the text engine put the box.
        UView* tempoBox = app.page->getTempoGroup()->getFirstSubView()->getLastSubView()->getFirstSubView();
        tempoBox = tempoBox->getParent()->getNextSubView(tempoBox);
        EXPECT_EQ(rgbOf(screen, width, SetupPageApplication::inWindow(tempoBox, 6, 21)), 0x00FF00u);
        EXPECT_EQ(rgbOf(screen, width, UPoint(337, 418)), 0x8C8C8Cu);
    }
    XCloseDisplay(client);
    tp::X11Windowing::disconnect();
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
}
