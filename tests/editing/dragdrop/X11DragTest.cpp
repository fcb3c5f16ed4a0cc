// Drag and drop with XDND under an Xvfb server of the test's own: a small
// XDND peer (a second Xlib connection on a thread of its own) drops a
// text/uri-list on one of our views and receives one of our drags; a drag
// from one of our windows to another stays in this process. The pointer is
// moved and released through XTest. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DragTestSupport.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/views/UDocWindow.h"
#include "platform/window/X11Windowing.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "gui/X11TestSupport.h"
#include "WaitFor.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Another X client that speaks XDND version 5, from one thread.
class XdndPeer
{
public:
    // If the connection fails, display stays null and nothing else is set up. The tests check it
    // before they use the peer.
    explicit XdndPeer(const std::string& displayName)
    {
        display = XOpenDisplay(displayName.c_str());
        if (!display)
            return;
        XSetWindowAttributes attributes{};
        // Override-redirect keeps a window manager from moving or framing the window, so it covers
        // exactly 600 to 800 across and 100 to 300 down once mapped.
        attributes.override_redirect = True;
        attributes.event_mask = PropertyChangeMask;
        window = XCreateWindow(display, DefaultRootWindow(display), 600, 100, 200, 200, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        // The other connection can name this window only when the server has created it, so the
        // request must be carried out before the constructor returns.
        XSync(display, False);
    }
    ~XdndPeer()
    {
        if (display)
            XCloseDisplay(display);
    }
    // The destructor closes the connection, so a second owner of the same pointer would close it
    // twice.
    XdndPeer(const XdndPeer&) = delete;
    XdndPeer& operator=(const XdndPeer&) = delete;

    // The atom is created if it does not exist yet. Atoms belong to the server, so both clients
    // get the same number for a name.
    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    void send(Window to, const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        // XDND messages carry the sender's window first, and the receiver answers to it. Xlib
        // passes 32-bit items as longs, also where a long has 64 bits.
        event.xclient.data.l[0] = long(window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        // With an empty event mask the server sends the event to the client that created the
        // window, whatever events that client selected.
        XSendEvent(display, to, False, NoEventMask, &event);
        XFlush(display);
    }

    // Waits for a client message of the type, serving requests for our
    // XdndSelection meanwhile; false after the time.
    bool waitFor(const char* type, XClientMessageEvent& out, std::chrono::milliseconds time = tw::test::kNoProgress)
    {
        const Atom wanted = atom(type);
        const auto deadline = Clock::now() + time;
        while (Clock::now() < deadline)
        {
            // All queued events are taken out, and those of other kinds are lost, among them
            // messages of another type. Callers must therefore wait in the order of the protocol:
            // waiting for XdndFinished throws away a late XdndStatus.
            while (XPending(display))
            {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest)
                    serve(event.xselectionrequest);
                else if (event.type == ClientMessage && event.xclient.message_type == wanted)
                {
                    out = event.xclient;
                    return true;
                }
            }
            // Sleeps until something arrives, but for 10 ms at most, so that the deadline is
            // looked at even on a silent connection.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 10);
        }
        return false;
    }

    void serve(const XSelectionRequestEvent& request)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that the conversion failed; it stays so for a type that is not
        // offered.
        reply.xselection.property = None;
        if (auto it = offered.find(request.target); it != offered.end())
        {
            // The bytes are stored before the notification is sent, since the requestor reads the
            // property as soon as it hears of it.
            XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(it->second.data()), int(it->second.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
    }

    // The drop target's read of one type of the source's selection.
    bool read(const char* type, Time time, std::string& bytes)
    {
        const Atom property = atom("PEER_DATA");
        XConvertSelection(display, atom("XdndSelection"), atom(type), property, window, time);
        XFlush(display);
        const auto deadline = Clock::now() + tw::test::kNoProgress;
        while (Clock::now() < deadline)
        {
            XEvent event;
            // Takes only the answer to the request and leaves other events in the queue, unlike
            // waitFor.
            if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event))
            {
                // The owner can't deliver this type.
                if (event.xselection.property == None)
                    return false;
                Atom actual = None;
                int format = 0;
                unsigned long count = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                // The length counts units of 32 bits, so up to 4 MiB are read at once. True
                // deletes the property after the read, which leaves it free for the next type.
                XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &actual, &format,
                                   &count, &after, &data);
                bytes.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
                return true;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 10);
        }
        return false;
    }

    std::string nameOf(Atom a)
    {
        // Xlib allocates the name, so it is copied into the string before it is freed.
        char* name = XGetAtomName(display, a);
        std::string text = name ? name : "";
        XFree(name);
        return text;
    }

    // The connection is used by one thread at a time: the test's thread sets things up, then the
    // worker has it until it is joined.
    Display* display = nullptr;
    Window window = 0;
    // The data by type that serve hands out. It is filled before the worker starts and only read
    // afterwards, so it needs no lock.
    std::map<Atom, std::string> offered;
};

class X11Drag : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        // The base class has already ended the test; the framework objects stay null, which
        // TearDown checks before it releases them.
        if (setUpStopped())
            return;
        tp::HeadlessDrag::reset();
        ensureTextFilter();
        controller = new RecordingUController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
    }
    void TearDown() override
    {
        if (client == nullptr && why.empty())
            return;
        // The windows close while the event handlers are still installed; then the rest goes in
        // the reverse order of its creation.
        for (UDocWindow* window : windows)
            window->close();
        windows.clear();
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
        // Whatever protocol error closing down has left is taken and dropped here, after the sync
        // that brings it in, so that it is not charged to the next test.
        tp::X11Windowing::takeProtocolError();
        XvfbClientSuite::TearDown();
    }

    // A shown document window whose content is one drag target.
    DragView* makeTarget(const URect& frame, const char* name)
    {
        auto* window = new UDocWindow(frame, 0x10, name);
        UWindowEventHandler::installWindowHandler(window);
        // The view starts at 0,0 with the frame's full size, so any point in the content hits it.
        // It answers a drop with 2.
        auto* view = new DragView(URect(0, 0, frame.getWidth(), frame.getHeight()), name, &log, true, true, 2);
        window->addSubView(view);
        window->show();
        windows.push_back(window);
        // Handles the events that showing the window brings before the test goes on to its
        // position or id.
        runLoop();
        return view;
    }
    void runLoop() { tw::test::runX11Loop(client, glue); }
    static Window idOf(UView* view)
    {
        return tp::X11Windowing::windowId(static_cast<UWindow*>(view->getWindow())->getWindowRef());
    }
    static UPoint centreOf(UView* view)
    {
        // A view of 300 by 200 gives 150,100, which is then converted to the root coordinates that
        // XTest and the XDND messages use.
        UPoint p(view->getWidth() / 2, view->getHeight() / 2);
        view->localToGlobal(p);
        return p;
    }
    // The pointer at a root point with the first button held, as the press
    // that starts a drag leaves it.
    void pressAt(const UPoint& where)
    {
        // The motion must come before the button, or the press would land where the pointer was.
        // The sync and the loop then let the framework see the press before a drag begins.
        XTestFakeMotionEvent(client, DefaultScreen(client), where.h, where.v, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XSync(client, False);
        runLoop();
        controller->setMouseLocation(where);
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    std::vector<UDocWindow*> windows;
    EventLog log;
};

TEST_F(X11Drag, APeerDropsAUriListAndThePathsArrive)
{
    DragView* target = makeTarget(URect(100, 100, 400, 300), "target");
    const Window targetId = idOf(target);
    const UPoint where = centreOf(target);
    XdndPeer peer(server->displayName());
    ASSERT_NE(peer.display, nullptr);
    const Atom uriList = peer.atom("text/uri-list");
    // Four lines, of which two count: the one starting with # is a comment in this format, and the
    // last names another host.
    peer.offered[uriList] = "file:///tmp/one.wav\r\n# a comment\r\nfile:///tmp/two%20words.wav\r\n"
                            "file://elsewhere/tmp/three.wav\r\n";
    // The peer owns the selection before it announces the drag, as the target may ask for the data
    // at any time after that.
    XSetSelectionOwner(peer.display, peer.atom("XdndSelection"), peer.window, CurrentTime);

    // Only this flag is read while the worker runs. The other results are plain variables, written
    // by the worker and read after the join.
    std::atomic<bool> done{false};
    bool accepted = false;
    bool finished = false;
    std::string action;
    // The peer waits for answers that come from our event loop, so the two must run side by side:
    // the loop stays on the test's thread, the peer gets its own.
    std::thread worker([&] {
        // The protocol version stands in the top byte. The lowest bit is clear, so all types are
        // in the message itself, here just one.
        peer.send(targetId, "XdndEnter", 5L << 24, long(uriList), 0, 0);
        // The root point goes into one number, h in the upper 16 bits and v in the lower: 250,200
        // becomes 250 * 65536 + 200 = 16384200.
        peer.send(targetId, "XdndPosition", 0, long(where.h) << 16 | where.v, CurrentTime,
                  long(peer.atom("XdndActionCopy")));
        XClientMessageEvent status{};
        // Bit 0 of the status says whether the target would take a drop here.
        if (peer.waitFor("XdndStatus", status))
            accepted = (status.data.l[1] & 1) != 0;
        peer.send(targetId, "XdndDrop", 0, CurrentTime, 0, 0);
        XClientMessageEvent end{};
        // This wait also delivers the data: our side asks for the selection after the drop, and
        // waitFor serves the request while it looks for the end message.
        if (peer.waitFor("XdndFinished", end))
        {
            // Bit 0 says that the drop was accepted; the next item is the atom of the action that
            // was carried out.
            finished = (end.data.l[1] & 1) != 0;
            action = peer.nameOf(Atom(end.data.l[2]));
        }
        done = true;
    });
    const auto deadline = Clock::now() + 10s;
    while (!done && Clock::now() < deadline)
    {
        runLoop();
        std::this_thread::sleep_for(2ms);
    }
    // Always comes back, even when the loop above gave up at its deadline, because each wait in
    // the worker has a limit of its own.
    worker.join();
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(finished);
    EXPECT_EQ(action, "XdndActionCopy");
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"path /tmp/one.wav", "path /tmp/two words.wav"}));
    EXPECT_EQ(UDragPack::getCurrent(), nullptr);
}

TEST_F(X11Drag, APeerDropsTextListingMoreThanThreeTypes)
{
    DragView* target = makeTarget(URect(100, 100, 400, 300), "target");
    const Window targetId = idOf(target);
    const UPoint where = centreOf(target);
    XdndPeer peer(server->displayName());
    ASSERT_NE(peer.display, nullptr);
    // The enter message has room for three types. The fourth makes the list in the XdndTypeList
    // property necessary.
    const Atom types[] = {peer.atom("text/html"), peer.atom("UTF8_STRING"), peer.atom("text/plain;charset=utf-8"),
                          peer.atom("application/x-fourcc-ABCD")};
    // With format 32 Xlib expects an array of longs, which is what Atom is, and the count is in
    // items, not bytes.
    XChangeProperty(peer.display, peer.window, peer.atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), 4);
    // Of the four types listed only this one has data; serve refuses the others, so the text
    // arrives only if our side comes to ask for this one.
    peer.offered[types[1]] = "h\xC3\xA9llo \xC4\x81";  // "héllo ā": the framework's text has no "ā"
    XSetSelectionOwner(peer.display, peer.atom("XdndSelection"), peer.window, CurrentTime);
    std::atomic<bool> done{false};
    bool finished = false;
    std::thread worker([&] {
        // The lowest bit, set here, says that there are more than three types and that the
        // property holds them all. The message repeats the first three.
        peer.send(targetId, "XdndEnter", 5L << 24 | 1, long(types[0]), long(types[1]), long(types[2]));
        peer.send(targetId, "XdndPosition", 0, long(where.h) << 16 | where.v, CurrentTime,
                  long(peer.atom("XdndActionCopy")));
        XClientMessageEvent status{};
        peer.waitFor("XdndStatus", status);
        peer.send(targetId, "XdndDrop", 0, CurrentTime, 0, 0);
        XClientMessageEvent end{};
        if (peer.waitFor("XdndFinished", end))
            finished = (end.data.l[1] & 1) != 0;
        done = true;
    });
    const auto deadline = Clock::now() + 10s;
    while (!done && Clock::now() < deadline)
    {
        runLoop();
        std::this_thread::sleep_for(2ms);
    }
    worker.join();
    EXPECT_TRUE(finished);
    // The two UTF-8 bytes of the accented e become the single Mac Roman byte 8E, and the character
    // with no counterpart becomes a question mark.
    EXPECT_EQ(target->dropped, (std::vector<std::string>{"text h\x8Ello ?"}));
}

TEST_F(X11Drag, APeerReceivesOurPathAndText)
{
    DragView* source = makeTarget(URect(100, 100, 400, 300), "source");
    XdndPeer peer(server->displayName());
    ASSERT_NE(peer.display, nullptr);
    const unsigned long version = 5;
    // This property marks a window as a drop target and gives the version it speaks. It has to be
    // there before the pointer arrives, as the source looks for it then.
    XChangeProperty(peer.display, peer.window, peer.atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(peer.display, peer.window);
    XSync(peer.display, False);

    pressAt(centreOf(source));
    auto* path = new FNPath("/tmp/ours one.aif", FPath::kFile);
    auto* text = new CmString("hello");
    UDragPack pack(path, source, 0);
    pack.add(text);
    path->release();
    text->release();

    std::vector<std::string> types;
    std::string uris;
    std::string utf8;
    // trackDrag holds the test's thread until the drag is over, so the pointer and the target's
    // side of the protocol must be driven from here, started beforehand.
    std::thread worker([&] {
        // Once the drag owns its selection, the pointer goes over the peer
        // and lets go there.
        const auto deadline = Clock::now() + tw::test::kNoProgress;
        while (XGetSelectionOwner(peer.display, peer.atom("XdndSelection")) == None && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        // 650,150 lies inside the peer's window and outside ours, which ends at 400.
        XTestFakeMotionEvent(peer.display, DefaultScreen(peer.display), 650, 150, CurrentTime);
        XSync(peer.display, False);
        XClientMessageEvent enter{};
        if (!peer.waitFor("XdndEnter", enter))
            return;
        // Items 2 to 4 hold the types in the source's order of preference; unused ones are zero.
        for (int i = 2; i < 5; ++i)
            if (enter.data.l[i] != 0)
                types.push_back(peer.nameOf(Atom(enter.data.l[i])));
        const Window dragSource = Window(enter.data.l[0]);
        XClientMessageEvent position{};
        if (!peer.waitFor("XdndPosition", position))
            return;
        // 1 accepts the drop and 2 asks for further position messages. It is sent before the
        // button is let go on the same connection, because a source drops only on a target that
        // has accepted.
        peer.send(dragSource, "XdndStatus", 1 | 2, 0, 0, long(peer.atom("XdndActionCopy")));
        XTestFakeMotionEvent(peer.display, DefaultScreen(peer.display), 660, 160, CurrentTime);
        XTestFakeButtonEvent(peer.display, 1, False, CurrentTime);
        XSync(peer.display, False);
        XClientMessageEvent drop{};
        if (!peer.waitFor("XdndDrop", drop))
            return;
        // The drop brings its own time stamp, and the selection is asked for with it, so that the
        // source can tell which drag the request belongs to.
        const Time time = Time(drop.data.l[2]);
        peer.read("text/uri-list", time, uris);
        peer.read("UTF8_STRING", time, utf8);
        // Sent last: the source is free to end the drag once it gets this, and would then no
        // longer serve the two reads above.
        peer.send(dragSource, "XdndFinished", 1, long(peer.atom("XdndActionCopy")), 0, 0);
    });
    pack.trackDrag();
    worker.join();
    EXPECT_EQ(types, (std::vector<std::string>{"text/uri-list", "text/plain;charset=utf-8", "UTF8_STRING"}));
    // Even a single URI ends with CR LF, and the space in the name is escaped.
    EXPECT_EQ(uris, "file:///tmp/ours%20one.aif\r\n");
    EXPECT_EQ(utf8, "hello");
    EXPECT_TRUE(matching(log, "source drop").empty());
}

TEST_F(X11Drag, ADragBetweenOurWindowsStaysInThisProcess)
{
    DragView* from = makeTarget(URect(100, 100, 300, 300), "from");
    DragView* to = makeTarget(URect(400, 100, 600, 300), "to");
    pressAt(centreOf(from));
    auto* text = new CmString("moved");
    UDragPack pack(text, from, 0);
    text->release();
    // A red picture under the pointer, the pointer 6 pixels into it.
    UBitmap* picture = makeTestBitmap(12, 12, {255, 255, 0, 0});
    // The hot spot: with the pointer at h, the picture covers h - 6 to h + 5, and the same
    // vertically.
    const UPoint grab(6, 6);
    pack.setDragImage(picture, &grab);
    picture->release();
    const UPoint over = centreOf(to);
    // Only its connection is used, to move the pointer; its window is never mapped and takes no
    // part in the drag.
    XdndPeer mover(server->displayName());
    ASSERT_NE(mover.display, nullptr);
    unsigned long underPointer = 0;
    unsigned long besidePicture = 0;
    std::thread worker([&] {
        const auto deadline = Clock::now() + tw::test::kNoProgress;
        // Owning the selection is the sign that tracking has begun. A motion sent earlier would
        // not belong to the drag.
        while (XGetSelectionOwner(mover.display, mover.atom("XdndSelection")) == None && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        XTestFakeMotionEvent(mover.display, DefaultScreen(mover.display), over.h - 10, over.v, CurrentTime);
        XSync(mover.display, False);
        // The picture follows once the drag has seen the motion: looked at
        // until it is there (or never comes).
        const Window root = DefaultRootWindow(mover.display);
        tw::test::waitUntil([&] {
            // One row of 12 pixels from over.h - 20. The pointer is at over.h - 10, so it is pixel
            // 10, and the picture starts at over.h - 16, so pixel 0 lies 4 to its left.
            if (XImage* shot = XGetImage(mover.display, root, over.h - 20, over.v, 12, 1, AllPlanes, ZPixmap))
            {
                // The mask keeps the 24 colour bits; what the remaining byte of a pixel holds is
                // not defined.
                underPointer = XGetPixel(shot, 10, 0) & 0xFFFFFF;  // at the pointer
                besidePicture = XGetPixel(shot, 0, 0) & 0xFFFFFF;  // 4 pixels left of the picture
                XDestroyImage(shot);
            }
            return underPointer == 0xFF0000u;
        });
        XTestFakeMotionEvent(mover.display, DefaultScreen(mover.display), over.h, over.v, CurrentTime);
        XSync(mover.display, False);
        // Gives the drag time to take in the last motion before the button goes up.
        std::this_thread::sleep_for(100ms);
        XTestFakeButtonEvent(mover.display, 1, False, CurrentTime);
        XSync(mover.display, False);
    });
    // The target's own answer to the drop, passed through unchanged as in a drag without X11.
    EXPECT_EQ(pack.trackDrag(), 2);
    worker.join();
    EXPECT_EQ(to->dropped, (std::vector<std::string>{"text moved"}));
    EXPECT_EQ(to->lastPack, &pack) << "the package itself, never a copy through the selection";
    // No data was asked for or written in any type: inside one process the target works with the
    // objects themselves.
    EXPECT_TRUE(tp::HeadlessDrag::flavorCalls().empty());
    EXPECT_EQ(underPointer, 0xFF0000u) << "the drag's picture follows the pointer";
    EXPECT_NE(besidePicture, 0xFF0000u);
}

}  // namespace
