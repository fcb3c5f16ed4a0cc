// The stand-in instrument's editor in the player's editor window on an Xvfb
// server of the test's own, the menu bar installed first as the player does:
// the editor draws under the menu strip, the window follows the editor's
// size, and keys and the wheel a user gives (XTest) reach the instrument.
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
#include "gui/views/UKeyCode.h"
#include "io/FNPath.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/instrument/InstrumentEditor.h"
#include "platform/instrument/InstrumentTestHook.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

#include "gui/X11TestSupport.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace tw::instrument;

class X11EditorWindow : public tw::test::XvfbApplicationSuite
{
protected:
    void SetUp() override
    {
        XvfbApplicationSuite::SetUp();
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
        // The player's menu bar, installed before its window exists: on X11
        // a strip above the front document window.
        auto* bar = new UMenuBar;
        bar->addMenu(new UMenu("File"));
        controller->setMenuBar(bar);
        bar->release();
        UController::getMenuBar()->install(nullptr);
    }
    void TearDown() override
    {
        if (plug)
            plug->closeEditor();
        if (host && plug)
            host->unloadPlugin(plug);
        host.reset();
        if (hook)
            hook(kHookReset, 0, 0, nullptr, 0);
        // The bar goes with the controller, after the editor's window.
        XvfbApplicationSuite::TearDown();
        if (hook)
            UController::getContentsFolder() = savedContents;
    }

    // The player's start: the instrument loaded and its editor open in the
    // window (null when the editor's own window never joined the content).
    VstPlugEditorWind* openEditor()
    {
        host = std::make_unique<VstHost>();
        plug = host->loadPlugin(0);
        if (!plug || !plug->openEditor())
            return nullptr;
        VstPlugEditorWind* window = plug->getEditorWindow();
        return settleUntil([window] { return window->getEditorView() != nullptr; }) ? window : nullptr;
    }

    // The server's news through the loop, and idle time for the editor.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            runLoop();
            controller->onIdle();
            XSync(client, False);
        }
        runLoop();
    }

    // Settles until the condition holds, at most 20 s (a loaded machine may
    // take its time to hand the events round).
    bool settleUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

    // Drawn: the editor's background at a point of the content, and the
    // strip (no editor colour, no black of a window nobody drew).
    bool drawn(const std::vector<uint8>& shot, int32 width, int32 strip, int32 x, int32 y)
    {
        if (shot.empty())
            return false;
        const uint32 stripColour = tw::test::rgbAt(shot, width, width - 10, strip / 2);
        return tw::test::rgbAt(shot, width, x, strip + y) == InstrumentEditor::kBackground && stripColour != 0u &&
               stripColour != InstrumentEditor::kBackground;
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

    // The instrument's editor made 500 x 250 (100 x 50 more than it opens
    // with): the window's size before, and after it changed or the wait ran out.
    void growEditor(VstPlugEditorWind* window, UPoint& before, UPoint& after)
    {
        window->getSize(before);
        ERect larger{0, 0, 250, 500};
        hook(kHookSetEditorRect, 0, 0, &larger, 0);
        settleUntil([&] {
            window->getSize(after);
            return after.h != before.h;
        });
    }

    // The user's pointer to a point of the content, the keyboard's focus on
    // the editor's window, as a click there would leave them.
    void pointAt(VstPlugEditorWind* window, int x, int y)
    {
        const Window content = Window(tw::platform::getNativeWindowHandle(window->getWindowRef()));
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(client, content, DefaultRootWindow(client), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(client, DefaultScreen(client), rootX, rootY, CurrentTime);
        XSetInputFocus(client, tw::platform::X11Windowing::windowId(window->getWindowRef()), RevertToParent,
                       CurrentTime);
        XSync(client, False);
        settle();
    }

    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, symbol), down ? True : False, CurrentTime);
    }

    std::unique_ptr<FDynamicLibrary> hookLibrary;
    TwInstrumentTestHookProc hook = nullptr;
    FNPath savedContents;
    std::unique_ptr<VstHost> host;
    VstPlug* plug = nullptr;
};

TEST_F(X11EditorWindow, TheEditorDrawsUnderTheStripAndTheWindowFollowsItsSize)
{
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr) << "no editor, or its window never joined the content";
    const Window content = Window(tw::platform::getNativeWindowHandle(window->getWindowRef()));
    const Window outer = tw::platform::X11Windowing::windowId(window->getWindowRef());
    ASSERT_EQ(tw::platform::getMenuBarWindow(), window->getWindowRef());
    const int32 strip = tw::platform::getMenuStripHeight();
    ASSERT_GT(strip, 0) << "no menu strip above the editor";
    const int32 width = 400;
    const int32 height = 200;
    std::vector<uint8> shot;
    settleUntil([&] {
        shot = shoot(content, strip, width, height);
        return drawn(shot, width, strip, 3, 3);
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
    EXPECT_TRUE(drawn(shot, width, strip, 3, 3)) << "the strip is not the player's";

    // The editor grows by 100 x 50: so do the window, its content and the
    // server's windows; the strip stays above, the new area is the editor's.
    UPoint before;
    UPoint after;
    growEditor(window, before, after);
    EXPECT_EQ(after.h, before.h + 100);
    EXPECT_EQ(after.v, before.v + 50);

    struct Geometry
    {
        const char* what;
        Window window;
        int x;
        int y;
        unsigned width;
        unsigned height;
    };
    const Geometry geometries[] = {
        {"the window", outer, -1, -1, 500, unsigned(250 + strip)},
        {"the content", content, 0, strip, 500, 250},
    };
    for (const Geometry& g : geometries) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned w = 0;
        unsigned h = 0;
        unsigned border = 0;
        unsigned depth = 0;
        settleUntil([&] {
            return XGetGeometry(client, g.window, &root, &x, &y, &w, &h, &border, &depth) && w == g.width &&
                   h == g.height;
        });
        ASSERT_TRUE(XGetGeometry(client, g.window, &root, &x, &y, &w, &h, &border, &depth)) << g.what;
        EXPECT_EQ(w, g.width) << g.what;
        EXPECT_EQ(h, g.height) << g.what;
        if (g.x >= 0) {
            EXPECT_EQ(x, g.x) << g.what;
            EXPECT_EQ(y, g.y) << g.what;
        }
    }
    settleUntil([&] {
        shot = shoot(content, strip, 500, 250);
        return drawn(shot, 500, strip, 450, 225);
    });
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(tw::test::writePng(shot, 500, strip + 250, std::string(TW_DRAW_SNAPSHOT_DIR) + "/editor-grown.png"));
    const Pixel grown[] = {
        {"the editor's background in the new width", 450, 100, InstrumentEditor::kBackground},
        {"the editor's background in the new height", 100, 240, InstrumentEditor::kBackground},
        {"the editor's background in the new corner", 495, 245, InstrumentEditor::kBackground},
    };
    for (const Pixel& p : grown)
        EXPECT_EQ(tw::test::rgbAt(shot, 500, p.x, strip + p.y), p.rgb) << p.what;
    EXPECT_TRUE(drawn(shot, 500, strip, 450, 225)) << "the strip is not drawn over the new width";
}

// A new rate opens the instrument anew: the old instance's editor window
// goes, the new instance makes its own in the same window, and the window
// follows that one's size from then on.
TEST_F(X11EditorWindow, TheWindowFollowsTheEditorOfTheInstrumentOpenedAnew)
{
    // The instrument asks for the rate while it opens, so a new rate opens it anew.
    TwHookCall askRate{nullptr, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f, -1};
    hook(kHookAddEntryCallback, 0, 0, &askRate, 0);
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr) << "no editor, or its window never joined the content";
    const AEffect* first = plug->getEffect();
    plug->setSampleRate(48000.0f);
    ASSERT_NE(plug->getEffect(), first) << "the instrument was not opened anew";
    ASSERT_TRUE(plug->isInstrumentEditorOpen());

    UPoint before;
    UPoint after;
    growEditor(window, before, after);
    ASSERT_EQ(after.h, before.h + 100) << "the window did not follow the new editor";
    EXPECT_EQ(after.v, before.v + 50);

    // The view followed is the new editor's window, the only one left in the content.
    const Window content = Window(tw::platform::getNativeWindowHandle(window->getWindowRef()));
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(client, content, &root, &parent, &children, &count));
    const std::vector<Window> inside(children, children + count);
    if (children)
        XFree(children);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(tw::platform::getForeignHandle(window->getEditorView()), uint64(inside[0]));

    // The new editor fills the grown window.
    const int32 strip = tw::platform::getMenuStripHeight();
    std::vector<uint8> shot;
    EXPECT_TRUE(settleUntil([&] {
        shot = shoot(content, strip, 500, 250);
        return drawn(shot, 500, strip, 495, 245);
    })) << "the new editor does not draw in the new corner";
}

// Keys typed with the pointer over the editor reach the instrument as the
// window maps them: the character, the virtual key and the modifiers (the
// frame's Command is Ctrl on X11, its Option Alt, its Control Super).
TEST_F(X11EditorWindow, TypedKeysReachTheInstrumentWithTheirModifiers)
{
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr) << "no editor, or its window never joined the content";
    pointAt(window, 20, 20);

    struct Case
    {
        const char* what;
        std::vector<KeySym> held;
        float modifiers;  // VST bits: shift 1, option 2, control 4, command 8
    };
    const Case cases[] = {
        {"no modifier", {}, 0.0f},
        {"Shift", {XK_Shift_L}, 1.0f},
        {"Ctrl, the command key", {XK_Control_L}, 8.0f},
        {"Super, the control key", {XK_Super_L}, 4.0f},
        {"Shift and Alt (option)", {XK_Shift_L, XK_Alt_L}, 3.0f},
    };
    // The A key: the framework's virtual key of the letter (a modifier's own
    // press reaches the instrument too, as a key of its own).
    const intptr_t aKey = intptr_t('A' + UKeyCode::kCharacterKeyOffset);
    auto aPresses = [&] {
        std::vector<TwHookLogEntry> presses = dispatcherCalls(effEditKeyDown);
        std::erase_if(presses, [&](const TwHookLogEntry& entry) { return entry.value != aKey; });
        return presses;
    };
    for (const Case& c : cases) {
        hook(kHookClearLog, 0, 0, nullptr, 0);
        for (KeySym held : c.held)
            key(held, true);
        key(XK_a, true);
        key(XK_a, false);
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            key(*it, false);
        XSync(client, False);
        settleUntil([&] { return !aPresses().empty(); });
        const std::vector<TwHookLogEntry> keys = aPresses();
        ASSERT_EQ(keys.size(), 1u) << c.what;
        EXPECT_EQ(keys[0].opt, c.modifiers) << c.what;
        if (c.held.empty()) {
            EXPECT_EQ(keys[0].index, 'a') << c.what;
        }
        if (c.held.size() == 1 && c.held[0] == XK_Shift_L) {
            EXPECT_EQ(keys[0].index, 'A') << c.what;
        }
    }
}

// The wheel turned over the editor reaches the instrument as the window's
// wheel command, one step each way.
TEST_F(X11EditorWindow, TheWheelOverTheEditorReachesTheInstrument)
{
    VstPlugEditorWind* window = openEditor();
    ASSERT_NE(window, nullptr) << "no editor, or its window never joined the content";
    pointAt(window, 20, 20);

    struct Case
    {
        unsigned button;
        float distance;
    };
    for (const Case c : {Case{5, -1.0f}, Case{4, 1.0f}}) {
        hook(kHookClearLog, 0, 0, nullptr, 0);
        XTestFakeButtonEvent(client, c.button, True, CurrentTime);
        XTestFakeButtonEvent(client, c.button, False, CurrentTime);
        XSync(client, False);
        settleUntil([&] { return !dispatcherCalls(effVendorSpecific).empty(); });
        const std::vector<TwHookLogEntry> wheels = dispatcherCalls(effVendorSpecific);
        ASSERT_EQ(wheels.size(), 1u) << "button " << c.button;
        EXPECT_EQ(wheels[0].index, VstPlugEditorWind::kWheelIndex);
        EXPECT_EQ(wheels[0].value, VstPlugEditorWind::kWheelValue);
        EXPECT_EQ(wheels[0].pointer, 0);
        EXPECT_EQ(wheels[0].opt, c.distance) << "button " << c.button;
    }
}

}  // namespace
