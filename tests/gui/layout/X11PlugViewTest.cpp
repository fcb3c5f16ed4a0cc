// A component's editor embedded in a host view on an Xvfb server of the
// test's own: the editor opens an X11 window of its own inside the window it
// is attached to (as an editor of another program does), which the view
// places on its rectangle, resizes with itself, and grows when the editor
// asks through its frame. The server's own geometry and pixels are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/RunningApplicationTestSupport.h"
#include "gui/layout/UPlugView.h"
#include "platform/window/NativeWindows.h"
#include "gui/X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tp = tw::platform;

namespace {

using X11PlugView = tw::test::XvfbClientSuite;

// An editor drawn by another client: a red X11 window in the parent.
class X11Editor : public IPlugView2
{
public:
    explicit X11Editor(Display* display) : display(display) {}
    virtual ~X11Editor()
    {
        if (frame)
            frame->release();
    }
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (!IPlugView::iid.equals(iid) && !IPlugView2::iid.equals(iid))
            return -1;
        addRef();
        *obj = static_cast<IPlugView2*>(this);
        return 0;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int32 attachToWindow(void* parent) override
    {
        own = XCreateSimpleWindow(display, Window(reinterpret_cast<uintptr_t>(parent)), 0, 0, 80, 40, 0, 0,
                                  0xFF0000);
        XMapWindow(display, own);
        XSync(display, False);
        return 0;
    }
    int32 detach() override
    {
        if (own)
            XDestroyWindow(display, own);
        own = 0;
        XSync(display, False);
        return 0;
    }
    int32 idle() override { return 0; }
    int32 wheel(float) override { return 0; }
    int32 keyDown(int32, int32, int32) override { return 1; }
    int32 setSize(PlugViewRect*) override { return 0; }
    int32 setFocus(bool) override { return 0; }
    int32 getPreferredSize(PlugViewRect*) override { return 1; }
    int32 setPlugFrame(IPlugFrame* newFrame) override
    {
        if (newFrame)
            newFrame->addRef();
        if (frame)
            frame->release();
        frame = newFrame;
        return 0;
    }
    int32 keyUp(int32, int32, int32) override { return 1; }

    Display* display;
    Window own = 0;
    IPlugFrame* frame = nullptr;
    int32 references = 1;
};

// x, y, width and height of a window in its parent, as the server has it.
std::string geometry(Display* display, Window window)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return "none";
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
}

unsigned long pixelAt(Display* display, Window window, int x, int y)
{
    XImage* shot = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!shot)
        return 0;
    const unsigned long pixel = XGetPixel(shot, 0, 0) & 0xFFFFFF;
    XDestroyImage(shot);
    return pixel;
}

// The window's pixels as the server shows them, kept as a PNG snapshot.
void snapshot(Display* display, Window window, int width, int height, const char* name)
{
    XImage* shot = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, shot);
    std::vector<uint8> argb(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            uint8* at = &argb[(size_t(y) * size_t(width) + size_t(x)) * 4];
            at[0] = 255;
            at[1] = uint8(pixel >> 16);
            at[2] = uint8(pixel >> 8);
            at[3] = uint8(pixel);
        }
    XDestroyImage(shot);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(argb, width, height, (folder / name).string()));
}

TEST_F(X11PlugView, TheEditorsWindowIsPlacedOnTheViewAndFollowsItsSize)
{
    if (setUpStopped())
        return;
    RunningApplication app(URect(60, 80, 460, 380), "plug", false);
    app.window->setSizeLimits(URect(80, 20, 520, 400));
    app.window->show();
    app.runLoop();
    X11Editor editor(client);
    editor.addRef();  // the view takes one over
    auto* view = new UPlugView(URect(30, 20, 130, 80), "", &editor);
    app.window->addSubView(view);
    for (int pass = 0; pass < 20 && !view->getNativeView(); ++pass)
        app.runLoop();
    ASSERT_NE(nullptr, view->getNativeView()) << "the editor's window became the view's";
    XSync(client, False);
    EXPECT_EQ("30,20 100x60", geometry(client, editor.own));
    const Window host = Window(tp::getNativeWindowHandle(app.window->getWindowRef()));
    EXPECT_EQ(0xFF0000u, pixelAt(client, host, 35, 25)) << "the editor shows where the view is";
    snapshot(client, host, app.window->getWidth(), app.window->getHeight(), "x11-plug-view-before-resize.png");

    // The view moves and grows: the editor's window goes along.
    view->setFrame(URect(40, 30, 190, 110), true);
    app.runLoop();
    XSync(client, False);
    EXPECT_EQ("40,30 150x80", geometry(client, editor.own));
    EXPECT_EQ(0xFF0000u, pixelAt(client, host, 185, 105));
    snapshot(client, host, app.window->getWidth(), app.window->getHeight(), "x11-plug-view-after-resize.png");

    // The editor asks to be wider: the view and the window grow by as much.
    const int32 windowWidth = app.window->getWidth();
    PlugViewRect wider{0, 0, 190, 80};
    ASSERT_NE(nullptr, editor.frame);
    EXPECT_EQ(0, editor.frame->requestResize(&editor, &wider));
    app.runLoop();
    XSync(client, False);
    EXPECT_EQ("40,30 190x80", geometry(client, editor.own));
    EXPECT_EQ(windowWidth + 40, app.window->getWidth());

    app.window->close();
    app.window = nullptr;
    EXPECT_EQ(Window(0), editor.own) << "detached with the window";
    app.window = new UDocWindow(URect(0, 0, 10, 10), 0x10, "spare");  // what the fixture closes
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

}  // namespace
