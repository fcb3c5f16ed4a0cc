// A rubber band under an Xvfb server of the test's own: it is painted on an
// overlay over the document window, so the screen shows it over the
// document without the document redrawing, and hiding it gives the document
// back. Without Xvfb the test skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editing/URubberBand.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/views/UDocWindow.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "gui/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Paints a rubber band over a document window on an X server and judges it by the pixels read back
// from the screen. The fixture makes the controller, the desktop and the event glue once the
// client is connected, and takes them down in reverse order before the client closes. The view's
// log shows whether the document itself was drawn again. Its blue part, 0xC0, lies between the
// limits used for the band's dark and light edges, so neither edge can be mistaken for bare
// document.
constexpr uint32 kDocumentColor = 0x3060C0;

class X11RubberBand : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        // A skip or failed assertion in the base SetUp only returns from that function, so this
        // one has to ask before it goes on.
        if (setUpStopped())
            return;
        controller = new RecordingUController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
    }
    void TearDown() override
    {
        if (client == nullptr && why.empty())
            return;
        if (document)
            document->close();
        // The glue is made last in SetUp, so when it exists the desktop and the controller exist
        // too.
        if (glue != nullptr)
        {
            glue->removeHandlers();
            glue->release();
            desktop->release();
            controller->release();
        }
        tp::X11Windowing::sync();
        closeClient();
        tp::X11Windowing::sync();
        // X reports errors late, so those of the teardown are collected after the last sync and
        // dropped.
        tp::X11Windowing::takeProtocolError();
        XvfbClientSuite::TearDown();
    }
    void runLoop() { tw::test::runX11Loop(client, glue); }

    // The screen as the user sees it, as A, R, G, B bytes.
    std::vector<uint8> screenshot(int x, int y, int width, int height)
    {
        std::vector<uint8> argb(size_t(width) * height * 4, 0);
        // Reading the root window catches what lies on top, overlay included, where reading the
        // document's own window would not be the user's view.
        XImage* shot = XGetImage(client, DefaultRootWindow(client), x, y, unsigned(width), unsigned(height),
                                 AllPlanes, ZPixmap);
        // A failed capture yields all zeros, which does not match the document's colour.
        if (shot == nullptr)
            return argb;
        for (int v = 0; v < height; ++v)
            for (int h = 0; h < width; ++h)
            {
                // The shifts below expect eight bits per colour with red in bits 16 to 23.
                const auto pixel = uint32(XGetPixel(shot, h, v));
                uint8* p = &argb[(size_t(v) * width + h) * 4];
                p[0] = 0xFF;
                p[1] = uint8(pixel >> 16);
                p[2] = uint8(pixel >> 8);
                p[3] = uint8(pixel);
            }
        XDestroyImage(shot);
        return argb;
    }
    static uint32 rgb(const std::vector<uint8>& argb, int width, int h, int v)
    {
        // The width must be that of the captured image: with 300, point (40, 70) starts at byte
        // (70 * 300 + 40) * 4 = 84160.
        const uint8* p = &argb[(size_t(v) * width + h) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    }

    RecordingUController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UDocWindow* document = nullptr;
    EventLog log;
};

TEST_F(X11RubberBand, TheBandIsPaintedOverTheDocumentAndHidingItGivesTheDocumentBack)
{
    const URect frame(60, 80, 360, 280);
    document = new UDocWindow(frame, 0x10, "document");
    UWindowEventHandler::installWindowHandler(document);
    auto* canvas = new PaintView(URect(0, 0, 300, 200), kDocumentColor, "canvas", &log);
    document->addSubView(canvas);
    document->show();
    runLoop();
    UPoint origin(0, 0);
    // With the canvas's origin as the corner of the capture, a pixel of the image has the same
    // coordinates as the point in the canvas.
    canvas->localToGlobal(origin);

    URubberBand band(canvas, URect(40, 30, 40, 30), UPoint(40, 30), URubberBand::kSelectionMode);
    band.show();
    // The document's first drawing is over by now, so a draw logged after this would come from the
    // band.
    log.clear();
    band.moveTo(UPoint(160, 120));
    runLoop();
    const int width = 300;
    const int height = 200;
    std::vector<uint8> shot = screenshot(origin.h, origin.v, width, height);
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tw::test::writePng(shot, width, height, std::string(TW_DRAW_SNAPSHOT_DIR) + "/x11-rubber-band.png"));
    EXPECT_EQ(rgb(shot, width, 10, 10), kDocumentColor) << "outside the band";
    EXPECT_EQ(rgb(shot, width, 250, 150), kDocumentColor) << "outside the band";
    // The band's outer edge is dark, the edge inside it light.
    EXPECT_LT(rgb(shot, width, 40, 70) & 0xFF, 0x60u) << "left edge";
    EXPECT_GT(rgb(shot, width, 41, 70) & 0xFF, 0xC0u) << "light inner edge";
    EXPECT_LT(rgb(shot, width, 100, 30) & 0xFF, 0x60u) << "top edge";
    EXPECT_NE(rgb(shot, width, 100, 70), 0u);
    EXPECT_TRUE(matching(log, "draw").empty()) << "the document was not redrawn for the band";

    band.hide();
    // The loop has to run before the next capture, so that the overlay's removal reaches the
    // screen.
    runLoop();
    shot = screenshot(origin.h, origin.v, width, height);
    EXPECT_EQ(rgb(shot, width, 40, 70), kDocumentColor) << "hidden, the document shows again";
    EXPECT_EQ(rgb(shot, width, 100, 30), kDocumentColor);
}

}  // namespace
