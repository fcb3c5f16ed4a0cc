// The stand-in instrument's editor in the player's editor window on an Xvfb
// server of the test's own: the editor draws under the menu strip, the
// window follows the editor's size, and keys and the wheel reach it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/VstPlugEditorWind.h"
#include "core/FDynamicLibrary.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "io/FNPath.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentEditor.h"
#include "platform/instrument/InstrumentTestHook.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/NativeWindows.h"

#include "gui/X11TestSupport.h"

namespace {

using namespace tw::instrument;

class X11EditorWindow : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        hookLibrary = std::make_unique<FDynamicLibrary>(kBundleFolder, false);
        hook = reinterpret_cast<TwInstrumentTestHookProc>(hookLibrary->getFunctionPointer(kTwInstrumentTestHookName));
        ASSERT_NE(hook, nullptr);
        hook(kHookReset, 0, 0, nullptr, 0);
        savedContents = UController::getContentsFolder();
        FNPath& contents = UController::getContentsFolder();
        contents.setDirectory(std::filesystem::path(kBundleFolder).parent_path().string().c_str());
        contents.setName("");
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        // The player's menu bar: on X11 a strip above the front document window.
        auto* bar = new UMenuBar;
        bar->addMenu(new UMenu("File"));
        controller->setMenuBar(bar);
        bar->release();
    }
    void TearDown() override
    {
        // The bar goes first, while the window that shows it still lives.
        if (glue)
            controller->setMenuBar(nullptr);
        if (plug)
            plug->closeEditor();
        if (host && plug)
            host->unloadPlugin(plug);
        host.reset();
        if (hook)
            hook(kHookReset, 0, 0, nullptr, 0);
        if (glue) {
            glue->removeHandlers();
            glue->release();
            desktop->release();
            controller->release();
            UScheme::setDefaultScheme(nullptr);
            UScheme::setCurrentScheme(nullptr);
            scheme->release();
            UController::getContentsFolder() = savedContents;
        }
        XvfbClientSuite::TearDown();
    }

    // The player's start: the instrument loaded and its editor open, drawn.
    VstPlugEditorWind* openEditor()
    {
        host = std::make_unique<VstHost>();
        plug = host->loadPlugin(0);
        if (!plug || !plug->openEditor())
            return nullptr;
        VstPlugEditorWind* window = plug->getEditorWindow();
        settleUntil([window] { return window->getEditorView() != nullptr; });
        // The bar comes to the front window, the editor's already inside it.
        UController::getMenuBar()->install(nullptr);
        settle();
        return window;
    }

    // The server's news through the loop, and idle time for the editor.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            tw::test::runX11Loop(client, glue);
            controller->onIdle();
            XSync(client, False);
        }
        tw::test::runX11Loop(client, glue);
    }

    // Settles until the condition holds, at most a few seconds (a loaded
    // machine may take its time to hand the events round).
    bool settleUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // The screen's pixels of the content and the strip above it.
    std::vector<uint8> shoot(Window content, int32 strip, int32 width, int32 height)
    {
        int x = 0;
        int y = 0;
        Window child = 0;
        const Window root = DefaultRootWindow(client);
        XTranslateCoordinates(client, content, root, 0, 0, &x, &y, &child);
        std::vector<uint8> pixels = tw::test::serverPixels(client, root, x + width, y + height);
        if (pixels.empty() || y < strip)
            return {};
        // Cut out the window's part of the screen.
        const int32 screenWidth = x + width;
        std::vector<uint8> part;
        for (int32 row = y - strip; row < y + height; ++row)
            part.insert(part.end(), pixels.begin() + (size_t(row) * size_t(screenWidth) + size_t(x)) * 4,
                        pixels.begin() + (size_t(row) * size_t(screenWidth) + size_t(x + width)) * 4);
        return part;
    }

    std::vector<TwHookLogEntry> dispatcherCalls(int32_t opcode)
    {
        std::vector<TwHookLogEntry> calls;
        const intptr_t count = hook(kHookGetLogCount, 0, 0, nullptr, 0);
        for (intptr_t i = 0; i < count; ++i) {
            TwHookLogEntry entry{};
            hook(kHookGetLogEntry, int32_t(i), 0, &entry, 0);
            if (entry.kind == kLogDispatcher && entry.opcode == opcode)
                calls.push_back(entry);
        }
        return calls;
    }

    std::unique_ptr<FDynamicLibrary> hookLibrary;
    TwInstrumentTestHookProc hook = nullptr;
    FNPath savedContents;
    std::unique_ptr<VstHost> host;
    VstPlug* plug = nullptr;
    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
};

TEST_F(X11EditorWindow, TheEditorDrawsUnderTheStripAndTheWindowFollowsItsSize)
{
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getEditorView(), nullptr) << "the editor's window never joined the content";
    const Window content = Window(tw::platform::getNativeWindowHandle(window->getWindowRef()));
    ASSERT_EQ(tw::platform::getMenuBarWindow(), window->getWindowRef());
    const int32 strip = tw::platform::getMenuStripHeight();
    ASSERT_GT(strip, 0) << "no menu strip above the editor";
    const int32 width = 400;
    const int32 height = 200;
    std::vector<uint8> shot;
    // Drawn: the editor's background in its corner and the strip no longer black.
    settleUntil([&] {
        shot = shoot(content, strip, width, height);
        return !shot.empty() && tw::test::rgbAt(shot, width, 3, strip + 3) == InstrumentEditor::kBackground &&
               tw::test::rgbAt(shot, width, width - 10, strip / 2) != 0u;
    });
    ASSERT_FALSE(shot.empty());
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tw::test::writePng(shot, width, strip + height, std::string(TW_DRAW_SNAPSHOT_DIR) + "/editor.png"));

    struct Pixel
    {
        const char* what;
        int32 x;
        int32 y;  // in the content
        uint32 rgb;
    };
    const int32 bar = InstrumentEditor::kFirstBarTop + 2;  // Volume, 0.7
    const int32 barWidth = width - InstrumentEditor::kMargin - InstrumentEditor::kBarLeft;
    const Pixel pixels[] = {
        {"editor background", 3, 3, InstrumentEditor::kBackground},
        {"background at the bottom right", width - 3, height - 3, InstrumentEditor::kBackground},
        {"Volume's bar, filled", InstrumentEditor::kBarLeft + 2, bar, InstrumentEditor::kBarFill},
        {"Volume's bar past its value", InstrumentEditor::kBarLeft + barWidth - 3, bar, InstrumentEditor::kBarBack},
        {"Wave's bar, empty", InstrumentEditor::kBarLeft + 2, bar + InstrumentEditor::kRowHeight,
         InstrumentEditor::kBarBack},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(tw::test::rgbAt(shot, width, p.x, strip + p.y), p.rgb) << p.what;
    // The strip is the player's, drawn: no editor colour, no black of a window nobody drew.
    EXPECT_NE(tw::test::rgbAt(shot, width, 3, strip / 2), InstrumentEditor::kBackground);
    EXPECT_NE(tw::test::rgbAt(shot, width, width - 10, strip / 2), 0u);

    // The editor grows by 100 x 50: so does the window.
    UPoint before;
    window->getSize(before);
    ERect larger{0, 0, 250, 500};
    hook(kHookSetEditorRect, 0, 0, &larger, 0);
    UPoint after;
    settleUntil([&] {
        window->getSize(after);
        return after.h != before.h;
    });
    EXPECT_EQ(after.h, before.h + 100);
    EXPECT_EQ(after.v, before.v + 50);
}

TEST_F(X11EditorWindow, KeysAndTheWheelReachTheEditor)
{
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr);
    const Window content = Window(tw::platform::getNativeWindowHandle(window->getWindowRef()));
    hook(kHookClearLog, 0, 0, nullptr, 0);

    // A point inside the editor, on the screen.
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(client, content, DefaultRootWindow(client), 20, 20, &x, &y, &child);
    XEvent wheel{};
    wheel.xbutton.type = ButtonPress;
    wheel.xbutton.display = client;
    wheel.xbutton.window = content;
    wheel.xbutton.root = DefaultRootWindow(client);
    wheel.xbutton.x = wheel.xbutton.y = 20;
    wheel.xbutton.x_root = x;
    wheel.xbutton.y_root = y;
    wheel.xbutton.button = Button5;
    wheel.xbutton.same_screen = True;
    XSendEvent(client, content, True, ButtonPressMask, &wheel);
    settleUntil([&] { return !dispatcherCalls(effVendorSpecific).empty(); });
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = client;
    key.xkey.window = content;
    key.xkey.root = DefaultRootWindow(client);
    key.xkey.x = key.xkey.y = 20;
    key.xkey.x_root = x;
    key.xkey.y_root = y;
    key.xkey.state = ShiftMask;  // the Shift modifier, VST bit 1
    key.xkey.keycode = XKeysymToKeycode(client, XK_a);
    key.xkey.same_screen = True;
    XSendEvent(client, content, True, KeyPressMask, &key);
    settleUntil([&] { return !dispatcherCalls(effEditKeyDown).empty(); });

    const std::vector<TwHookLogEntry> keys = dispatcherCalls(effEditKeyDown);
    EXPECT_FALSE(keys.empty()) << "no key reached the editor";
    if (!keys.empty()) {
        EXPECT_EQ(keys[0].index, 'A');
        EXPECT_EQ(keys[0].opt, 1.0f);
    }
    const std::vector<TwHookLogEntry> wheels = dispatcherCalls(effVendorSpecific);
    ASSERT_FALSE(wheels.empty()) << "the wheel did not reach the editor";
    EXPECT_EQ(wheels[0].index, VstPlugEditorWind::kWheelIndex);
    EXPECT_EQ(wheels[0].value, VstPlugEditorWind::kWheelValue);
    EXPECT_EQ(wheels[0].opt, -1.0f);
}

}  // namespace
