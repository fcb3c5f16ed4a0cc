/*
 * Checks the shared behaviour of a window from construction to close: native class and attributes,
 * showing and activation, child windows, focus, closing, and drawing deferral. Most tests put a
 * window in a desktop plane, act on it, and then compare three views of the result: the window's
 * own state, the native window behind it, and the messages a recording controller logged.
 * Reference counts are checked along the way, because planes, callers and controllers share
 * ownership. Recorders live on the stack and windows can outlast the test body, so tests detach a
 * recorder before it goes out of scope. Live resize and closing during a modal loop are static
 * switches, which the tests that change them set again before ending.
 */
#include <gtest/gtest.h>

#include "gui/graphics/UDrawDevice.h"

#include "core/FMessage.h"
#include "frame/UMenuBar.h"
#include "gui/views/UWindow.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeWindows.h"
#include "WindowTestSupport.h"

namespace tp = tw::platform;

namespace {

using UWindowTest = WindowFixture;

// One row of the attribute table. All bits in present must be set and all bits in absent must be
// clear; attributes named in neither are not checked.
struct ClassCase
{
    const char* label;
    // A plain function pointer, so that rows for different window classes fit into one array.
    UWindow* (*make)(uint32 style);
    uint32 style;
    tp::WindowClass nativeClass;  // 0: creation fails
    tp::WindowAttributes present;
    tp::WindowAttributes absent;
};

// Gives each window class the same signature, frame and title, leaving the class and the style as
// the only differences between rows.
template <typename Window>
UWindow* make(uint32 style)
{
    return new Window(URect(50, 60, 350, 260), style, "w");
}

TEST_F(UWindowTest, EachKindGetsItsClassAndAttributes)
{
    // Some rows differ only in style to show what a bit changes. A dialog with 0x80000 loses the
    // compositing attribute that the 0x10 dialog has, and a modal window with 0x10000000 gets the
    // document class instead of the movable modal one. Both modal rows ask for 0x10 and still get
    // no close box.
    const ClassCase cases[] = {
        {"document", make<DocWindow>, 0x1 | 0x4 | 0x8 | 0x10, tp::kDocumentWindowClass,
         tp::kWindowAsyncDragAttribute | tp::kWindowCompositingAttribute | tp::kWindowResizableAttribute |
             tp::kWindowLiveResizeAttribute | tp::kWindowFullZoomAttribute | tp::kWindowCollapseBoxAttribute |
             tp::kWindowCloseBoxAttribute,
         tp::kWindowHideOnSuspendAttribute},
        {"dialog", make<DialogWindow>, 0x10, tp::kDocumentWindowClass,
         tp::kWindowCloseBoxAttribute | tp::kWindowCompositingAttribute, tp::kWindowResizableAttribute},
        {"old-style dialog", make<DialogWindow>, 0x80000, tp::kDocumentWindowClass, tp::kWindowAsyncDragAttribute,
         tp::kWindowCompositingAttribute},
        {"modal dialog", make<ModalWindow>, 0x8 | 0x10, tp::kMovableModalWindowClass, tp::kWindowAsyncDragAttribute,
         tp::kWindowCloseBoxAttribute | tp::kWindowCollapseBoxAttribute},
        {"title-less modal dialog", make<ModalWindow>, 0x10000000 | 0x10, tp::kDocumentWindowClass,
         tp::kWindowNoTitleBarAttribute, tp::kWindowCloseBoxAttribute},
        {"panel", make<PanelWindow>, 0x8, tp::kFloatingWindowClass,
         tp::kWindowHideOnSuspendAttribute | tp::kWindowCollapseBoxAttribute, 0},
        {"other", make<OtherWindow>, 0x10, 0, 0, 0},
    };
    for (const ClassCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        UWindow* window = c.make(c.style);
        WindowRef native = window->getWindowRef();
        // A failed creation still leaves a usable object: it has no native window, is not
        // attached, and refuses show() and hide() by returning false.
        if (c.nativeClass == 0)
        {
            EXPECT_EQ(native, nullptr);
            EXPECT_FALSE(window->isAttached());
            EXPECT_FALSE(window->show());
            EXPECT_FALSE(window->hide());
        }
        else
        {
            ASSERT_NE(native, nullptr);
            EXPECT_TRUE(window->ownsWindowRef(native));
            EXPECT_EQ(tp::getWindowClass(native), c.nativeClass);
            const tp::WindowAttributes attributes = tp::getWindowAttributes(native);
            // Comparing with the mask itself demands every listed bit; a test for non-zero would
            // pass with just one of them. An absent mask of 0, as in the panel row, passes
            // trivially.
            EXPECT_EQ(attributes & c.present, c.present);
            EXPECT_EQ(attributes & c.absent, 0u);
            EXPECT_EQ(tp::getWindowTitle(native), "w");
        }
        // These windows were never put in a plane, so the reference from new is the test's to give
        // back.
        window->release();
    }
}

TEST_F(UWindowTest, ConstructionSetsStyleStateAndLimits)
{
    // The style is not kept as passed: 0x1 comes back as 0x801.
    auto* window = new DocWindow(URect(0, 0, 200, 100), 0x1, "Doc");
    EXPECT_EQ(window->getStyle(), 0x1u | 0x800u);  // a resizable window has a grow box
    EXPECT_EQ(window->getState(), uint32(UWindow::kDrawingDeferred));
    EXPECT_FALSE(window->isVisible());
    URect limits;
    // A window built with a frame starts with these limits, while the default-constructed one
    // below has all zeros.
    window->getSizeLimits(limits);
    EXPECT_EQ(limits, URect(80, 20, 10000, 10000));
    EXPECT_FLOAT_EQ(window->getOpacity(), 1.0f);
    EXPECT_STREQ(window->getClassName(), "UDocWindow");
    EXPECT_TRUE(window->isKindOf("UWindow"));
    EXPECT_TRUE(window->isKindOf("UView"));
    EXPECT_EQ(window->getWindow(), window);
    window->release();

    // Without a frame there is no style, no state bit and no native window, and createWindow()
    // reports failure instead of making one.
    auto* plain = new UWindow;
    EXPECT_EQ(plain->getStyle(), 0u);
    EXPECT_EQ(plain->getState(), 0u);
    plain->getSizeLimits(limits);
    EXPECT_EQ(limits, URect(0, 0, 0, 0));
    EXPECT_FALSE(plain->createWindow());
    plain->release();
}

TEST_F(UWindowTest, LiveResizeSwitchReachesDocumentPanelAndModalPlanesOnly)
{
    // Switched off before the windows are made, so that they start without the attribute and any
    // change comes from the switch.
    UWindow::setLiveResize(false);
    auto* doc = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(10, 40, 200, 200), 0x1);
    auto* panel = addWindow<PanelWindow>(UDesktop::kPanelPlane, URect(10, 40, 200, 200), 0x1);
    auto* modal = addWindow<ModalWindow>(UDesktop::kModalPlane, URect(10, 40, 200, 200), 0x1);
    // Same style as the document, panel and modal windows, so only the plane can explain why it is
    // left out. The next window is the reverse: the right plane, but without the resizable bit
    // 0x1.
    auto* popup = addWindow<DocWindow>(UDesktop::kPopupPlane, URect(10, 40, 200, 200), 0x1);
    auto* fixed = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(10, 40, 200, 200), 0x0);
    auto live = [](UWindow* w) {
        return (tp::getWindowAttributes(w->getWindowRef()) & tp::kWindowLiveResizeAttribute) != 0;
    };
    EXPECT_FALSE(live(doc));
    EXPECT_FALSE(live(popup));

    // The switch acts on native windows that already exist, not just on ones created later.
    UWindow::setLiveResize(true);
    EXPECT_TRUE(UWindow::isLiveResize());
    EXPECT_TRUE(live(doc));
    EXPECT_TRUE(live(panel));
    EXPECT_TRUE(live(modal));
    EXPECT_FALSE(live(popup));  // the pop-up plane is left alone
    EXPECT_FALSE(live(fixed));  // not resizable

    UWindow::setLiveResize(false);
    EXPECT_FALSE(live(doc));
    EXPECT_FALSE(live(panel));
    // Left on, because the switch is static and the document row of the attribute table expects a
    // live-resizing window.
    UWindow::setLiveResize(true);
}

TEST_F(UWindowTest, ShowSetsStateBitsSendsMessagesAndActivates)
{
    RecordingController recorder;
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    window->setController(&recorder);
    // The recorder starts at one reference and the window takes another; it must be back to one
    // after setController(nullptr).
    EXPECT_EQ(recorder.references, 2);

    ASSERT_TRUE(window->show());
    // Drawing stays deferred after show(), so the bit set at construction is still expected here.
    const uint32 expected = UWindow::kOpened | UWindow::kStateRestored | UWindow::kDrawingDeferred;
    EXPECT_EQ(window->getState() & expected, expected);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(tp::isWindowVisible(window->getWindowRef()));
    EXPECT_EQ(controller->getActiveWindow(), window);
    // The whole log is compared, which fixes the order too: the opening message comes before the
    // activation.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Before Open", "MsgWindowOnActivate=1"}));

    // Showing again changes nothing but the opened bit.
    recorder.log.clear();
    EXPECT_TRUE(window->show());
    EXPECT_TRUE(recorder.log.empty());

    // Deferral is lifted first so that hide() has two things to undo: it must clear kDrawn and
    // defer drawing again.
    window->setDrawingDeferred(false);
    window->drawWindow(URect(0, 0, 10, 10));
    EXPECT_TRUE(window->getState() & UWindow::kDrawn);
    ASSERT_TRUE(window->hide());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tp::isWindowVisible(window->getWindowRef()));
    EXPECT_FALSE(window->getState() & UWindow::kDrawn);
    EXPECT_TRUE(window->isDrawingDeferred());
    EXPECT_TRUE(window->hide());  // hidden already: nothing to do

    window->deactivate();
    EXPECT_EQ(controller->getActiveWindow(), nullptr);
    EXPECT_EQ(recorder.log.back(), "MsgWindowOnActivate=0");
    window->setController(nullptr);
    EXPECT_EQ(recorder.references, 1);
}

TEST_F(UWindowTest, PopupWindowsAreNeverTheActiveWindow)
{
    auto* popup = addWindow<PopupWindow>(UDesktop::kPopupPlane);
    popup->activate();
    EXPECT_EQ(controller->getActiveWindow(), nullptr);
}

TEST_F(UWindowTest, ChildrenThatFollowTheParentShowAndHideWithItsActivation)
{
    auto* parent = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // The bit 0x20000000 in the style is the only difference between the two panels, so it alone
    // decides which of them follows.
    auto* follower = addWindow<PanelWindow>(UDesktop::kPanelPlane, URect(0, 40, 100, 100), 0x20000000);
    auto* other = addWindow<PanelWindow>(UDesktop::kPanelPlane, URect(0, 40, 100, 100), 0);
    parent->addChildWindow(follower);
    parent->addChildWindow(other);
    parent->addChildWindow(follower);  // already a child: one entry
    EXPECT_EQ(parent->getChildWindows().getCount(), 2);
    EXPECT_EQ(follower->getParentWindow(), parent);

    // The parent is activated without being shown first; the follower reacts to the activation
    // itself.
    parent->activate();
    EXPECT_TRUE(follower->isVisible());
    EXPECT_FALSE(other->isVisible());
    parent->deactivate();
    EXPECT_FALSE(follower->isVisible());

    // The result tells whether the window was a child, so the second call returns false. Removal
    // also clears the child's link to its parent.
    EXPECT_TRUE(parent->removeChildWindow(other));
    EXPECT_FALSE(parent->removeChildWindow(other));
    EXPECT_EQ(other->getParentWindow(), nullptr);
}

TEST_F(UWindowTest, BringToFrontReordersTheDocumentPlane)
{
    auto* first = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* second = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // The window added last is in front, so selecting the first one has to change the order.
    EXPECT_EQ(desktop->getFrontDocumentWindow(), second);
    EXPECT_TRUE(second->isFrontWindow());

    first->select();  // IWindow select: bring to front
    EXPECT_EQ(desktop->getFrontDocumentWindow(), first);
    EXPECT_TRUE(first->isFrontWindow());
    EXPECT_FALSE(second->isFrontWindow());
    EXPECT_EQ(controller->getActiveWindow(), first);

    // The plane order has not changed and first is still in front of it; only the answer of
    // isFrontWindow() changes while the loop runs. Closing is refused during that time unless the
    // static switch allows it.
    controller->setModalLoopRunning(true);
    EXPECT_TRUE(second->isFrontWindow());  // every window is front during a modal loop
    EXPECT_FALSE(second->canClose());
    UWindow::setCloseDuringModal(true);
    EXPECT_TRUE(second->canClose());
    // Both settings are put back, or later tests could find windows that behave as in a modal
    // loop.
    UWindow::setCloseDuringModal(false);
    controller->setModalLoopRunning(false);
}

TEST_F(UWindowTest, IWindowFaceAddsAReferenceEachTime)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 100, 100), 0x10, "Face");
    const int32 before = window->getRefCount();
    void* first = nullptr;
    void* second = nullptr;
    // A result of 0 means success. Each successful query for this interface leaves a reference
    // with the caller, even when the same pointer comes back, so two queries need two releases.
    ASSERT_EQ(window->queryInterface(IWindow::iid.bytes(), &first), 0);
    ASSERT_EQ(window->queryInterface(IWindow::iid.bytes(), &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(window->getRefCount(), before + 2);

    auto* face = static_cast<IWindow*>(first);
    FString title;
    face->getTitle(title);
    EXPECT_STREQ(title.text(), "Face");
    face->setTitle("Renamed");
    EXPECT_EQ(tp::getWindowTitle(window->getWindowRef()), "Renamed");
    face->setVisible(true);
    EXPECT_TRUE(window->isVisible());
    face->setVisible(false);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(face->findControllerObject("x"), nullptr);
    face->release();
    face->release();
    EXPECT_EQ(window->getRefCount(), before);

    // Other identifiers go to the object: the zero one answers it, borrowed.
    void* object = nullptr;
    ASSERT_EQ(window->queryInterface(FUID().bytes(), &object), 0);
    // The pointers are compared as raw addresses, so the window must be converted to the very base
    // that is handed out; another base can sit at another address.
    EXPECT_EQ(object, static_cast<CmObject*>(static_cast<UView*>(window)));
    // The count is unchanged, so unlike the interface pointers above this one must not be
    // released.
    EXPECT_EQ(window->getRefCount(), before);
}

TEST_F(UWindowTest, SetParentWindowThroughTheFaceAdoptsTheWindow)
{
    auto* parent = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* child = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // The parent is passed as an interface pointer, yet getParentWindow() must return the window
    // object behind it.
    child->setParentWindow(static_cast<IWindow*>(parent));
    EXPECT_EQ(child->getParentWindow(), parent);
    // Moving to the desktop takes the child out of the old parent's list, so a window has one
    // parent at a time.
    child->makeTopLevel();
    EXPECT_EQ(child->getParentWindow(), desktop);
    EXPECT_EQ(parent->getChildWindows().getCount(), 0);
    desktop->removeChildWindow(child);
}

TEST_F(UWindowTest, FocusViewIsForgottenOnceItLeavesTheWindow)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* view = new UView(URect(0, 0, 20, 20));
    // The view now has two references: one goes to the window with addSubView(), the other keeps
    // the view alive for the test. When the focus reads null below, the view still exists, so it
    // was leaving the window that cleared the focus and not the view's destruction.
    view->addRef();
    window->addSubView(view);
    window->setFocusView(view);
    EXPECT_EQ(window->getFocusView(), view);
    window->removeSubView(view);
    view->release();  // the reference handed back by removeSubView
    EXPECT_EQ(window->getFocusView(), nullptr);
    // The window itself is accepted as its own focus view, although it is not one of its subviews.
    window->setFocusView(window);
    EXPECT_EQ(window->getFocusView(), window);
    view->release();
}

TEST_F(UWindowTest, FocusControllerMessages)
{
    RecordingController own;
    RecordingController sub;
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    window->setController(&own);

    window->setFocusController(&sub);
    EXPECT_EQ(sub.log, (std::vector<std::string>{"SetControllerFocus"}));
    window->setFocusController(&sub);  // unchanged: nothing
    EXPECT_EQ(sub.log.size(), 1u);

    // The window's own controller counts as none.
    window->setFocusController(&own);
    // The focus controller reads as null, but the messages are still sent: the old one is told it
    // lost the focus and the window's controller that it gained it.
    EXPECT_EQ(window->getFocusController(), nullptr);
    EXPECT_EQ(sub.log.back(), "ResetControllerFocus");
    EXPECT_EQ(own.log, (std::vector<std::string>{"SetControllerFocus"}));

    // Messages reach the focus controller first, then the controller.
    window->setFocusController(&sub);
    sub.answers = {{"Ping", 7}};
    FMessage ping("Ping");
    // The window's own controller has no answer for Ping yet, so 7 can only come from the focus
    // controller. Once that answer is cleared, the same message falls through to the window's
    // controller and gives 3.
    EXPECT_EQ(window->notify(&ping), 7);
    sub.answers.clear();
    own.answers = {{"Ping", 3}};
    EXPECT_EQ(window->notify(&ping), 3);
    // Both links are cut while the two recorders still exist.
    window->setFocusController(nullptr);
    window->setController(nullptr);
}

TEST_F(UWindowTest, BadFramesGiveAWindowWithADefinedNativeRectangle)
{
    struct FrameCase
    {
        const char* label;
        URect frame;
        tp::ShortRect expected;  // top, left, bottom, right
    };
    // URect is written left, top, right, bottom, so (-50, -40, 50, 60) becomes {-40, -50, 60, 50}.
    // A negative size collapses to an empty rectangle at the left and top edges: (100, 100, 50,
    // 20) gives 100 on all four sides. Values outside the 16-bit range are clamped and not
    // wrapped, so 70000 becomes 32767 and -90000 becomes -32768, while the 10 beside it is kept.
    const FrameCase cases[] = {
        {"zero", URect(0, 0, 0, 0), {0, 0, 0, 0}},
        {"negative size", URect(100, 100, 50, 20), {100, 100, 100, 100}},
        {"negative position", URect(-50, -40, 50, 60), {-40, -50, 60, 50}},
        {"absurd", URect(0, 0, 100000, 70000), {0, 0, 32767, 32767}},
        {"absurd negative", URect(-100000, -100000, -90000, 10), {-32768, -32768, 10, -32768}},
    };
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto* window = new DocWindow(c.frame, 0x10, "bad");
        ASSERT_TRUE(window->created);
        tp::ShortRect content;
        ASSERT_EQ(tp::getWindowBounds(window->getWindowRef(), tp::kWindowContentRgn, content), tp::noErr);
        EXPECT_EQ(content, c.expected);
        // Showing, drawing and hiding stay defined.
        EXPECT_TRUE(window->show());
        UPoint offset;
        UDrawDevice* device = window->getDrawDevice(offset);
        ASSERT_NE(device, nullptr);
        device->fillRect(URect(0, 0, 10, 10));
        // getDrawDevice() hands over a reference, which the caller gives back before the window
        // goes.
        device->release();
        EXPECT_TRUE(window->hide());
        window->release();
    }
}

// Keeps the pointers in the order of closing and takes no reference. A listed window may be gone
// already, so the tests only count or compare the entries.
class ClosingNote final : public ICloseWindowNotification
{
public:
    void onWindowClosed(IWindow* window) override { closedWindows.push_back(window); }
    std::vector<IWindow*> closedWindows;
};

TEST_F(UWindowTest, CloseRunsOnceNotifiesOnceAndLeavesThePlane)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    window->addRef();  // the test's own, so the window outlives its close
    ClosingNote note;
    ClosingNote removed;
    window->addCloseNotification(&note);
    window->addCloseNotification(&removed);
    window->removeCloseNotification(&removed);
    window->show();

    window->close();
    // The listener receives the window's interface pointer, so the expected value is taken from
    // asIWindow().
    EXPECT_EQ(note.closedWindows, (std::vector<IWindow*>{window->asIWindow()}));
    EXPECT_TRUE(removed.closedWindows.empty());
    EXPECT_FALSE(desktop->getDocumentPlane()->hasSubView(window));
    EXPECT_FALSE(window->isVisible());
    // Of the two references the plane's went with the close, and the one left is the test's. A
    // second close() that released again would destroy the window here.
    EXPECT_EQ(window->getRefCount(), 1);

    window->close();  // closed already: nothing, and no reference given back
    EXPECT_EQ(window->getRefCount(), 1);
    EXPECT_EQ(note.closedWindows.size(), 1u);
    window->release();
}

TEST_F(UWindowTest, ClosingAParentClosesItsChildrenAndDestroyingOneReleasesNoChild)
{
    auto* parent = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* first = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* second = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    parent->addChildWindow(first);
    parent->addChildWindow(second);
    ClosingNote note;
    // One listener serves both children, so two entries mean that each was closed once.
    first->addCloseNotification(&note);
    second->addCloseNotification(&note);
    EXPECT_TRUE(parent->requestClose());
    ASSERT_EQ(note.closedWindows.size(), 2u);
    EXPECT_EQ(desktop->countWindows(), 0);

    // A destroyed parent lets go of its children without releasing them.
    auto* owner = new DocWindow(URect(0, 40, 100, 100), 0);
    auto* child = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    owner->addChildWindow(child);
    // This owner was never put in a plane, so the release drops its last reference and destroys it
    // at once.
    owner->release();
    EXPECT_EQ(child->getParentWindow(), nullptr);
    // The remaining reference is the plane's: being a child adds none, and the link is merely
    // cleared when the parent goes.
    EXPECT_EQ(child->getRefCount(), 1);
}

TEST_F(UWindowTest, ARefusingControllerOrChildKeepsTheWindowOpen)
{
    RecordingController refusing;
    // An answer of -1 to the close request is a refusal.
    refusing.answers = {{"MsgCloseRequest", -1}};
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    window->setController(&refusing);
    EXPECT_FALSE(window->tryClose());
    EXPECT_TRUE(desktop->getDocumentPlane()->hasSubView(window));
    // The controller would go on refusing, and it lives on the stack, so it is detached before the
    // test ends.
    window->setController(nullptr);

    auto* parent = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* child = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    parent->addChildWindow(child);
    child->setController(&refusing);
    // The parent has no controller here. The refusal of its child's controller is enough to stop
    // the whole close, and the parent stays in its plane.
    EXPECT_FALSE(parent->requestClose());
    EXPECT_TRUE(desktop->getDocumentPlane()->hasSubView(parent));
    child->setController(nullptr);
}

TEST_F(UWindowTest, SeeThroughWindowReportsNoOpaqueRegion)
{
    // The two windows of this test differ only in the style bit 0x10000000, so the different
    // results must come from it.
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 100, 100), 0x10000000 | 0x200);
    tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassWindow, tp::kEventWindowGetRegion);
    const tp::WindowRegionCode code = tp::kWindowOpaqueRgn;
    event->set(tp::kEventParamWindowRegionCode, tp::typeWindowRegionCode, code);
    // Without propagation only the window's own handlers can reply. noErr means that one of them
    // did; the plain window below leaves the event unhandled.
    EXPECT_EQ(tp::sendEventToEventTarget(event, tp::getWindowEventTarget(window->getWindowRef()),
                                         tp::EventPropagation::DontPropagate),
              tp::noErr);
    // The event belongs to the test, which releases it after sending and creates a new one for the
    // second window.
    event->release();

    auto* plain = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 100, 100), 0x200);
    event = tp::PlatformEvent::create(tp::kEventClassWindow, tp::kEventWindowGetRegion);
    event->set(tp::kEventParamWindowRegionCode, tp::typeWindowRegionCode, code);
    EXPECT_EQ(tp::sendEventToEventTarget(event, tp::getWindowEventTarget(plain->getWindowRef()),
                                         tp::EventPropagation::DontPropagate),
              tp::eventNotHandledErr);
    event->release();
}

TEST_F(UWindowTest, MembersReachTheNativeWindow)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    WindowRef native = window->getWindowRef();
    window->setOpacity(0.5f);
    EXPECT_FLOAT_EQ(tp::getWindowAlpha(native), 0.5f);
    window->setModified(true);
    EXPECT_TRUE(tp::isWindowModified(native));
    EXPECT_TRUE(window->setHilite(true));
    EXPECT_TRUE(tp::isWindowHilited(native));
    window->setZoomable(true);
    // Changing the zoom setting must keep the style in step, since the style is what later callers
    // read.
    EXPECT_TRUE(window->getStyle() & UWindow::kZoomBox);
    window->setZoomable(false);
    EXPECT_FALSE(window->getStyle() & UWindow::kZoomBox);
    window->setBackground(UBrush(UColor(0x102030u)));
    EXPECT_EQ(window->getBackColor().getColor(), UColor(0x102030u));

    auto* bar = new UMenuBar;
    window->setMenuBar(bar);
    EXPECT_EQ(bar->getOwner(), window);
    // One reference is the test's and one the window's. Setting the menu bar to null gives back
    // the window's and clears the owner, so the bar can outlive its window.
    EXPECT_EQ(bar->getRefCount(), 2);
    window->show();
    EXPECT_EQ(controller->getPendingMenuBar(), bar);  // window mode 0 installs it
    window->setMenuBar(nullptr);
    EXPECT_EQ(bar->getOwner(), nullptr);
    EXPECT_EQ(bar->getRefCount(), 1);
    bar->release();

    window->setFrameRect(URect(100, 100, 300, 200));
    EXPECT_TRUE(window->containsGlobalPoint(UPoint(150, 150)));
    // The right edge does not belong to the window: with a frame from 100 to 300, a point at x =
    // 300 is outside.
    EXPECT_FALSE(window->containsGlobalPoint(UPoint(300, 150)));
    window->hide();
    // The frame still covers the point, but a hidden window contains none.
    EXPECT_FALSE(window->containsGlobalPoint(UPoint(150, 150)));
}

TEST_F(UWindowTest, DrawingDeferrerRestoresTheDeferredState)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // Drawing starts out not deferred, so the outer scope has a state to restore that differs from
    // its own.
    window->setDrawingDeferred(false);
    {
        UWindow::DrawingDeferrer lock(window);
        EXPECT_TRUE(window->isDrawingDeferred());
        {
            // Built from a view this time, it has to act on the window the view belongs to.
            UWindow::DrawingDeferrer inner(static_cast<UView*>(window));
            EXPECT_TRUE(window->isDrawingDeferred());
        }
        // The inner scope restores what it found, which was already deferred. Switching deferral
        // off at its end would let drawing through while the outer scope still runs.
        EXPECT_TRUE(window->isDrawingDeferred());
    }
    EXPECT_FALSE(window->isDrawingDeferred());
    // A null window is accepted, both when the object is made and when it ends. The cast picks
    // between the view and the window constructor.
    UWindow::DrawingDeferrer none(static_cast<UWindow*>(nullptr));
}

}  // namespace
