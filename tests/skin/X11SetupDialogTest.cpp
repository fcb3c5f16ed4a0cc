// The player's set-up dialog, run by the wizard from its template, on an
// Xvfb server of the test's own beside its headless twin: the same dialog
// run the same way on the headless window system. The server's pixels
// equal the twin's (within 2 a channel), both are written as PNG snapshots,
// and chosen pixels are checked; the dialog is answered with Escape, which
// ends its modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDialog.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "skin/SetupTemplateTestSupport.h"
#include "skin/UIWizard.h"

#include "gui/RunningApplicationTestSupport.h"
#include "gui/X11TestSupport.h"

namespace tp = tw::platform;

namespace {

using X11SetupDialog = tw::test::XvfbClientSuite;

// A running application whose dialogs take its scheme.
class DialogHost : public RunningApplication
{
public:
    DialogHost() : RunningApplication(URect(40, 60, 380, 400), "host", false) { UDialog::setDialogScheme(scheme); }
    ~DialogHost()
    {
        UModalDialog::setBeginHook(nullptr);
        UDialog::setDialogScheme(nullptr);
    }
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;
};

struct Picture
{
    std::vector<uint8> argb;  // A, R, G, B bytes
    int32 width = 0;
    int32 height = 0;

    uint32 rgb(int32 h, int32 v) const
    {
        const uint8* p = &argb[(size_t(v) * size_t(width) + size_t(h)) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    }
};

// Runs the set-up dialog through the wizard; `look` takes the picture of
// the dialog while it runs, and Escape answers it.
bool runSetupDialog(bool asio, const std::function<void(DialogHost&, UModalDialog*, Picture&)>& look,
                    Picture& picture)
{
    DialogHost host;
    setuptest::SetupController controller(asio);
    auto* wizard = new UIWizard;
    EXPECT_TRUE(ToneWrightSetup::addTemplate(wizard));
    UModalDialog::setBeginHook([&](UModalDialog* dialog) { look(host, dialog, picture); });
    const bool ran = wizard->runTemplateDialog("ToneWrightSetup", &controller, 0, "Setup", 10);
    wizard->release();
    return ran;
}

void answer(UModalDialog* dialog)
{
    dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
}

// The twin: drawn on the headless window system as the event loop draws
// it: whole, then what that drawing invalidated (text-sized views fit at
// their first drawing).
Picture headlessTwin(bool asio)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    Picture picture;
    EXPECT_TRUE(runSetupDialog(
        asio,
        [](DialogHost&, UModalDialog* dialog, Picture& into) {
            dialog->invalidate(URect(0, 0, dialog->getWidth(), dialog->getHeight()));
            tp::renderView(dialog->getRootView());
            tp::renderView(dialog->getRootView());
            EXPECT_TRUE(tp::copyWindowPixels(dialog->getWindowRef(), into.argb, into.width, into.height));
            answer(dialog);
        },
        picture));
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    return picture;
}

struct PixelRow
{
    const char* what;
    int32 h;
    int32 v;
    uint32 rgb;
};

struct DialogCase
{
    bool asio;
    const char* name;
    int32 width;
    int32 height;
    std::vector<PixelRow> pixels;
};

}  // namespace

TEST_F(X11SetupDialog, LooksLikeItsHeadlessTwinForEitherAnswerOfAsioMode)
{
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    const DialogCase cases[] = {
        {true,
         "setup-asio",
         316 + 20,
         324 + 20,
         {{"AUDIO group's border", 11, 100, 0xB0B0B0},
          {"AUDIO group's inside", 14, 100, 0xE1E1E1},  // the dialog's theme background
          {"Close's face", 240, 312, 0xE4E4E4},
          {"Close's left edge", 228, 320, 0x8C8C8C}}},
        {false,
         "setup-midi",
         316 + 20,
         114 + 20,
         {{"MIDI group's left border", 11, 80, 0xB0B0B0},
          {"Reset MIDI's face", 14, 80, 0xE4E4E4},
          {"MIDI group's bottom border", 100, 93, 0xB0B0B0},
          {"Close's face", 240, 110, 0xE4E4E4}}},
    };
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    for (const DialogCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Picture twin = headlessTwin(c.asio);
        ASSERT_EQ(twin.width, c.width);
        ASSERT_EQ(twin.height, c.height);
        ASSERT_TRUE(tp::X11Windowing::isConnected());

        Picture shown;
        bool viewable = false;
        tw::test::OneShot shot;
        const bool ran = runSetupDialog(
            c.asio,
            [&](DialogHost& host, UModalDialog* dialog, Picture& into) {
                shot.action = [&, dialog] {
                    shot.timer = nullptr;
                    // What the server sent, drawn and presented, and handled
                    // by the server before it is asked for the pixels.
                    host.runLoop();
                    tp::X11Windowing::present();
                    host.runLoop();
                    const Window id = tp::X11Windowing::windowId(dialog->getWindowRef());
                    XWindowAttributes attributes{};
                    if (id != 0 && XGetWindowAttributes(client, id, &attributes))
                    {
                        viewable = attributes.map_state == IsViewable;
                        into.width = attributes.width;
                        into.height = attributes.height;
                        into.argb = tw::test::serverPixels(client, id, into.width, into.height);
                    }
                    answer(dialog);
                };
                shot.after(0.2);
            },
            shown);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(viewable);
        ASSERT_EQ(shown.width, twin.width);
        ASSERT_EQ(shown.height, twin.height);
        ASSERT_EQ(shown.argb.size(), twin.argb.size());

        // The twin's pixels as the server would show them: over black.
        std::vector<uint8> twinShown = twin.argb;
        for (size_t i = 0; i < twinShown.size(); i += 4)
            twinShown[i] = 255;
        EXPECT_TRUE(tw::test::writePng(twinShown, c.width, c.height,
                                       (folder / (std::string("x11-") + c.name + "-headless.png")).string()));
        EXPECT_TRUE(tw::test::writePng(shown.argb, c.width, c.height,
                                       (folder / (std::string("x11-") + c.name + "-xvfb.png")).string()));
        int32 worst = 0;
        int64 differing = 0;
        for (size_t i = 0; i < shown.argb.size(); i += 4)
        {
            int32 most = 0;
            for (size_t channel = 1; channel < 4; ++channel)
                most = std::max(most, std::abs(int32(shown.argb[i + channel]) - int32(twinShown[i + channel])));
            worst = std::max(worst, most);
            differing += most > 0 ? 1 : 0;
        }
        EXPECT_LE(worst, 2) << differing << " pixels differ";
        const uint32 background = twin.rgb(5, 5);
        EXPECT_NE(background, 0u);
        EXPECT_EQ(shown.rgb(5, 5), background);
        for (const PixelRow& pixel : c.pixels)
        {
            SCOPED_TRACE(pixel.what);
            EXPECT_EQ(twin.rgb(pixel.h, pixel.v), pixel.rgb);
            EXPECT_EQ(shown.rgb(pixel.h, pixel.v), pixel.rgb);
        }
    }
}
