// The X11 backend shares Xlib's error handlers, one of each kind for the
// whole process, with every library in it (a plug-in's toolkit, which may
// end the process on any error): a library's handler never gets the errors
// of the backend's connection, which the backend goes on noting, and still
// gets those of every other connection, whether it was installed before the
// backend connected or after (then the backend takes its own back at its
// next chance: a pass of the event loop, or the return from a plug-in's
// code). A lost connection is told to the one it belongs to. Without Xvfb
// the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/NativeViews.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

#include "X11TestSupport.h"

namespace tp = tw::platform;

namespace {

// No window has this id on a fresh server: a request about it fails.
constexpr Window kNoSuchWindow = 0x1FFFFFF;

// A library in the process with connections of its own: what its handlers
// were given.
struct Library
{
    std::vector<Display*> errors;  // a protocol error each
    std::vector<Display*> lost;
    XErrorHandler replaced = nullptr;
    bool passesOn = false;  // others' errors go on to the handler it replaced
    Display* own = nullptr;
};
Library gLibrary;

int libraryError(Display* display, XErrorEvent* error)
{
    gLibrary.errors.push_back(display);
    if (gLibrary.passesOn && display != gLibrary.own && gLibrary.replaced != nullptr)
        return gLibrary.replaced(display, error);
    return 0;
}

int libraryIOError(Display* display)
{
    gLibrary.lost.push_back(display);
    return 0;
}

// Xlib's own would end the process once the handler returned.
void stayAfterLoss(Display*, void*) {}

class X11ErrorHandlers : public tw::test::XvfbSuite
{
protected:
    void TearDown() override
    {
        gLibrary = {};
        XvfbSuite::TearDown();
    }

    static Display* backendDisplay() { return static_cast<Display*>(tp::X11Windowing::display()); }

    // A request that fails, on the connection, and its error handled.
    static void failOn(Display* display)
    {
        XMapWindow(display, kNoSuchWindow);
        XSync(display, False);
    }
    static size_t seen(const std::vector<Display*>& displays, Display* display)
    {
        return size_t(std::count(displays.begin(), displays.end(), display));
    }
};

TEST_F(X11ErrorHandlers, ALibrarysHandlerGetsTheErrorsOfEveryConnectionButTheBackends)
{
    const struct
    {
        const char* what;
        bool passesOn;
        std::function<void()> backendsChance;
    } cases[] = {
        {"a handler of the library's own, then a pass of the event loop", false, [] { tp::X11Windowing::present(); }},
        {"a handler that hands others' errors back, then the plug-in's code returned", true,
         [] { tp::foreignCodeReturned(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Display* library = XOpenDisplay(server->displayName().c_str());
        Display* other = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(library, nullptr);
        ASSERT_NE(other, nullptr);
        gLibrary.own = library;
        gLibrary.passesOn = c.passesOn;
        gLibrary.replaced = XSetErrorHandler(libraryError);
        c.backendsChance();

        // A request the way the backend makes them: sent now, its error
        // read by the next round trip.
        XMapWindow(backendDisplay(), kNoSuchWindow);
        tp::X11Windowing::sync();
        EXPECT_EQ(seen(gLibrary.errors, backendDisplay()), 0u) << "the backend's error reached the library";
        EXPECT_NE(tp::X11Windowing::takeProtocolError().find("BadWindow"), std::string::npos);

        failOn(library);
        EXPECT_EQ(seen(gLibrary.errors, library), 1u) << "the library's own connection";
        failOn(other);
        EXPECT_EQ(seen(gLibrary.errors, other), 1u) << "a third connection";
        EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "") << "the backend notes its own errors only";
        // The library ends as it began.
        XSetErrorHandler(gLibrary.replaced);
        XCloseDisplay(other);
        XCloseDisplay(library);
        gLibrary = {};
    }
}

// A library's connection to another server, with its handler installed
// before the backend connected: its loss is the library's, and the backend
// stays connected.
TEST_F(X11ErrorHandlers, AnotherConnectionLostIsToldToItsLibraryAndLeavesTheBackendConnected)
{
    tp::X11Windowing::disconnect();
    XSetIOErrorHandler(libraryIOError);
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    ASSERT_TRUE(tp::X11Windowing::isConnected());

    tw::test::XvfbServer elsewhere;
    if (const std::string why = elsewhere.start(); !why.empty())
        GTEST_SKIP() << why;
    Display* library = XOpenDisplay(elsewhere.displayName().c_str());
    ASSERT_NE(library, nullptr);
    XSetIOErrorExitHandler(library, stayAfterLoss, nullptr);
    elsewhere.stop();
    XSync(library, False);
    EXPECT_EQ(seen(gLibrary.lost, library), 1u);
    tp::X11Windowing::sync();
    EXPECT_TRUE(tp::X11Windowing::isConnected());
    EXPECT_EQ(tp::X11Windowing::connectionError(), "");
    XCloseDisplay(library);
}

// The backend's own connection lost while a library's handler, installed
// after the backend connected, was taken back: the backend reports it, the
// library hears nothing of it.
TEST_F(X11ErrorHandlers, TheBackendsLostConnectionIsItsOwnToReport)
{
    tw::test::XvfbServer own;
    if (const std::string why = own.start(); !why.empty())
        GTEST_SKIP() << why;
    tp::X11Windowing::disconnect();
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    Display* backend = backendDisplay();
    ASSERT_NE(backend, nullptr);
    XSetIOErrorHandler(libraryIOError);
    tp::X11Windowing::present();

    own.stop();
    tp::X11Windowing::sync();
    EXPECT_FALSE(tp::X11Windowing::isConnected());
    EXPECT_NE(tp::X11Windowing::connectionError(), "");
    EXPECT_EQ(seen(gLibrary.lost, backend), 0u) << "the library was told of the backend's loss";
}

}  // namespace
