// The handlers on a window's event target: vetoed close, collapse and zoom,
// size limits, the wheel, secondary clicks, the help key, click activation
// and drag and drop with its 10 ms timer.
#include "WindowEventsTestSupport.h"

#include "editing/UDragPack.h"
#include "gui/views/UHIView.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UTimer.h"

namespace {

using UWindowEvents = HandledWindowFixture;

// Turns a point given in window coordinates into the global point that postMouse and postWheel
// take. ShortPoint is filled vertical first, so swapping the two values would still compile but
// send events to the wrong place. For a window at 120, 110 the point 30, 30 gives {140, 150}: v is
// 110 + 30 and h is 120 + 30.
tp::ShortPoint globalPoint(UWindow* window, int32 h, int32 v)
{
    return {int16(window->getFrame().top + v), int16(window->getFrame().left + h)};
}

// A red view "outer" at 10, 10 of the window (100 square) holding a blue
// view "inner" at 10, 10 of it (40 square), both logging into log.
struct NestedViews
{
    PaintView* outer;
    PaintView* inner;
};

// Builds a two-level tree for tests that ask which view gets an event and in whose coordinates. In
// window coordinates inner covers 20 to 60 both ways, so 30, 30 hits both views and is 20, 20 in
// outer and 10, 10 in inner. The point 100, 100 hits outer alone and 150, 130 hits neither. The
// views get the log's address, so the log has to outlive any event sent to them.
NestedViews addNestedViews(UWindow* window, EventLog& log)
{
    auto* outer = new PaintView(URect(10, 10, 110, 110), 0xFF0000, "outer", &log);
    auto* inner = new PaintView(URect(10, 10, 50, 50), 0x0000FF, "inner", &log);
    window->addSubView(outer);
    outer->addSubView(inner);
    return {outer, inner};
}

}  // namespace

// ---- closing, collapsing, zooming -------------------------------------------------------

TEST_F(UWindowEvents, AVetoedCloseLeavesTheWindowOpenAndIsHandled)
{
    DocWindow* window = makeWindow();
    RecordingController owner;
    // An answer of -1 refuses the close. The event must still count as handled, because
    // eventNotHandledErr would pass it on to the standard handler, which closes the window.
    owner.answers = {{"MsgCloseRequest", -1}};
    window->setController(&owner);
    EXPECT_EQ(sendWindowEvent(window, tp::kEventWindowClose), tp::noErr);
    EXPECT_TRUE(tp::isValidWindow(window->getWindowRef()));
    EXPECT_EQ(owner.count("MsgCloseRequest"), 1);
    // The user's click on the close box goes the same way.
    tp::HeadlessWindowing::postWindowClick(window->getWindowRef(), tp::kEventWindowClickCloseRgn);
    // The click is only queued here and pump() delivers it, so the controller's count goes from 1
    // to 2 after that call.
    pump();
    EXPECT_EQ(owner.count("MsgCloseRequest"), 2);
    EXPECT_TRUE(tp::isValidWindow(window->getWindowRef()));
    // The controller is a local while the window is still open when the test body ends, so the
    // window has to let go of it first. The other tests here that set a local controller end the
    // same way.
    window->setController(nullptr);
}

TEST_F(UWindowEvents, CollapseAndZoomAreVetoedWhenTheControllerAnswersOne)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | 0x4 | 0x8);
    RecordingController owner;
    // Here 1 is the refusal, unlike the close request above, which is refused with -1.
    owner.answers = {{"MsgWindowWillMinimize", 1}, {"MsgWindowWillMaximize", 1}};
    window->setController(&owner);
    tp::WindowRef native = window->getWindowRef();

    tp::HeadlessWindowing::postWindowClick(native, tp::kEventWindowClickCollapseRgn);
    pump();
    // The platform's state and the window's own flag are both checked, since a veto that stopped
    // just one of them would leave the two in disagreement.
    EXPECT_FALSE(tp::isWindowCollapsed(native));
    EXPECT_FALSE(window->isMinimized());
    tp::HeadlessWindowing::postWindowClick(native, tp::kEventWindowClickZoomRgn);
    pump();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(owner.count("MsgWindowWillMinimize"), 1);
    EXPECT_EQ(owner.count("MsgWindowWillMaximize"), 1);

    // Agreed: the platform collapses and zooms, and the window follows.
    owner.answers.clear();
    tp::HeadlessWindowing::postWindowClick(native, tp::kEventWindowClickCollapseRgn);
    pump();
    EXPECT_TRUE(tp::isWindowCollapsed(native));
    EXPECT_TRUE(window->isMinimized());
    // A click on the same region toggles: the collapsed window opens again, so the zoom click
    // below acts on an open window.
    tp::HeadlessWindowing::postWindowClick(native, tp::kEventWindowClickCollapseRgn);
    pump();
    EXPECT_FALSE(window->isMinimized());
    tp::HeadlessWindowing::postWindowClick(native, tp::kEventWindowClickZoomRgn);
    pump();
    EXPECT_TRUE(window->isMaximized());
    window->setController(nullptr);
}

TEST_F(UWindowEvents, AWindowWithoutControllerCollapsesNormally)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | 0x8);
    EXPECT_EQ(sendWindowEvent(window, tp::kEventWindowCollapse), tp::noErr);  // the standard handler's
    // With no controller there is nobody to ask, yet the window's own flag still has to follow
    // what the standard handler did.
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(UWindowEvents, SizeLimitsAreRaisedToTenAndClippedToTheDesktop)
{
    DocWindow* window = makeWindow();
    // Asks the window for one of its limits. The answer comes back as a parameter written into the
    // event that was sent, so the event may be released only after the size has been read from it.
    auto ask = [&](tp::EventKind kind) {
        tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassWindow, kind);
        EXPECT_EQ(sendWindowEvent(window, kind, event), tp::noErr);
        tp::ShortPoint size;
        EXPECT_EQ(event->get(tp::kEventParamDimensions, tp::typeQDPoint, size), tp::noErr);
        event->release();
        return size;
    };
    // The rectangle is read as minimum width, minimum height, maximum width, maximum height. The
    // minimum 5 by 3 comes back as 10 by 10. The maximum of 100000 would not fit the 16-bit fields
    // of ShortPoint, so it has to be clipped before it is stored there.
    window->setSizeLimits(URect(5, 3, 100000, 100000));
    tp::ShortPoint minimum = ask(tp::kEventWindowGetMinimumSize);
    EXPECT_EQ(minimum.h, 10);
    EXPECT_EQ(minimum.v, 10);
    tp::ShortPoint maximum = ask(tp::kEventWindowGetMaximumSize);
    const URect& desktop = UDesktop::getDesktopRect();
    // An empty desktop rectangle gives nothing to clip against, so the clipped values are checked
    // only when there is a desktop.
    if (desktop.getWidth() > 0)
    {
        EXPECT_EQ(maximum.h, desktop.getWidth());
        EXPECT_EQ(maximum.v, desktop.getHeight());
    }
    // Each dimension is clipped on its own.
    window->setSizeLimits(URect(50, 40, 800, 30000));
    maximum = ask(tp::kEventWindowGetMaximumSize);
    EXPECT_EQ(maximum.h, 800);
    // The width of 800 fits and stays, while 30000 is cut to the desktop's height: a desktop 900
    // high gives 800 by 900. With an empty desktop 30000 passes through unchanged.
    EXPECT_EQ(maximum.v, desktop.getHeight() > 0 ? desktop.getHeight() : 30000);
    minimum = ask(tp::kEventWindowGetMinimumSize);
    EXPECT_EQ(minimum.h, 50);
    EXPECT_EQ(minimum.v, 40);
}

TEST_F(UWindowEvents, ResizingHoldsTheIdleTimerAndTellsTheWindow)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kResizable);
    RecordingController owner;
    window->setController(&owner);
    // The count is compared with its value before the resize, so other users of the idle timer
    // don't disturb the check.
    const int32 users = glue->getIdleTimerUsers();
    // The handler only takes note of the start and reports the event as not handled, which lets
    // the platform go on with the resize.
    EXPECT_EQ(sendWindowEvent(window, tp::kEventWindowResizeStarted), tp::eventNotHandledErr);
    EXPECT_TRUE(UWindowEventHandler::isResizing());
    EXPECT_EQ(glue->getIdleTimerUsers(), users + 1);
    // The resizing flag is static and the timer use is counted, so a start needs its matching end;
    // otherwise both would carry over into whatever runs next.
    sendWindowEvent(window, tp::kEventWindowResizeCompleted);
    EXPECT_FALSE(UWindowEventHandler::isResizing());
    EXPECT_EQ(glue->getIdleTimerUsers(), users);
    EXPECT_EQ(owner.count("MsgWindowSizeStart"), 1);
    EXPECT_EQ(owner.count("MsgWindowSizeEnd"), 1);
    window->setController(nullptr);
}

// ---- mouse ----------------------------------------------------------------------------------

TEST_F(UWindowEvents, AClickReachesTheViewAndSetsTheButtonsAfresh)
{
    DocWindow* window = makeWindow();
    EventLog log;
    window->addSubView(new PaintView(URect(10, 10, 60, 60), 0xFF0000, "view", &log));
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, globalPoint(window, 20, 30), tp::kEventMouseButtonTertiary, 0);
    pump();
    // The tertiary button alone gives 2 and the primary alone gives 1. Had the second press been
    // added to the first, the value would be 2 + 1 = 3.
    EXPECT_EQ(UController::getEventMouseButtons(), 2);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, globalPoint(window, 20, 30), tp::kEventMouseButtonTertiary, 0);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, globalPoint(window, 20, 30), tp::kEventMouseButtonPrimary, 0);
    pump();
    EXPECT_EQ(UController::getEventMouseButtons(), 1);  // not 3: the stale bit is gone
    // The view hears its own coordinates: the window point 20, 30 less the view's origin 10, 10 is
    // 10, 20. The controller's mouse location below stays global.
    EXPECT_EQ(matching(log, "down"), (EventLog{"view down 10,20", "view down 10,20"}));
    UPoint last;
    UController::getMouseLocation(last);
    EXPECT_EQ(last.h, window->getFrame().left + 20);

    // A click outside every view is still handled.
    tp::EventRef down = tp::PlatformEvent::create(tp::kEventClassMouse, tp::kEventMouseDown);
    // FloatPoint takes the horizontal value first, the reverse of ShortPoint. The point 150, 120
    // lies outside the view, which ends at 60, 60.
    down->set(tp::kEventParamMouseLocation, tp::typeHIPoint,
              tp::FloatPoint{float(window->getFrame().left + 150), float(window->getFrame().top + 120)});
    down->set(tp::kEventParamMouseButton, tp::typeMouseButton, tp::kEventMouseButtonPrimary);
    // The event is sent straight to the target instead of being posted, because only a direct send
    // returns the handler's status.
    EXPECT_EQ(tp::sendEventToEventTarget(down, tp::getWindowEventTarget(window->getWindowRef())), tp::noErr);
    down->release();
    // Without a location the event passes on.
    tp::EventRef bare = tp::PlatformEvent::create(tp::kEventClassMouse, tp::kEventMouseUp);
    EXPECT_EQ(tp::sendEventToEventTarget(bare, tp::getWindowEventTarget(window->getWindowRef())),
              tp::eventNotHandledErr);
    bare->release();
}

TEST_F(UWindowEvents, ASecondaryClickBecomesRightMouseClickWithTheWindowOrigin)
{
    // The origin has different horizontal and vertical values, so an exchange of the two would
    // show in the position checks below.
    DocWindow* window = makeWindow(URect(120, 110, 320, 260));
    EventLog log;
    const auto [outer, inner] = addNestedViews(window, log);
    ClickController owner;
    window->setController(&owner);

    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, globalPoint(window, 30, 30), tp::kEventMouseButtonSecondary, 0);
    pump();
    EXPECT_EQ(owner.count("RightMouseClick"), 1);
    EXPECT_EQ(owner.window, static_cast<CmObject*>(window));
    // The mouse view is the deepest one under the click: 30, 30 lies in outer and in inner, and
    // inner is reported.
    EXPECT_EQ(owner.mouseView, static_cast<CmObject*>(inner));
    EXPECT_EQ(owner.position.h, 120);  // the window's origin, not the click
    EXPECT_EQ(owner.position.v, 110);
    EXPECT_TRUE(matching(log, "down").empty());

    // A control-click counts as secondary; nowhere over a view the window itself is the mouse view.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, globalPoint(window, 150, 130), tp::kEventMouseButtonPrimary,
                                     tp::controlKey);
    pump();
    EXPECT_EQ(owner.count("RightMouseClick"), 2);
    EXPECT_EQ(owner.mouseView, static_cast<CmObject*>(window));

    // A view on the chain that takes secondary clicks gets it like a primary one.
    outer->takeSecondaryClicks();
    // This is the same click as the first one. Inner is still the deepest view but does not take
    // secondary clicks, so the search goes on to its parent. Outer gets the click in its own
    // coordinates, 30 - 10 = 20, and the controller's count stays at 2.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, globalPoint(window, 30, 30), tp::kEventMouseButtonSecondary, 0);
    pump();
    EXPECT_EQ(owner.count("RightMouseClick"), 2);
    EXPECT_EQ(matching(log, "down"), (EventLog{"outer down 20,20"}));
    window->setController(nullptr);
}

TEST_F(UWindowEvents, ANestedClickSkipsTheViews)
{
    DocWindow* window = makeWindow();
    EventLog log;
    window->addSubView(new PaintView(URect(0, 0, 50, 50), 0xFF0000, "view", &log));
    // Suspended tracking is how the window recognises that another click is still in progress. The
    // view covers 10, 10, so the empty log can only come from the suspension. The refused click
    // must also leave the flag set, as it belongs to the outer click.
    controller->suspendMouseTracking(true);
    EXPECT_FALSE(window->onMouseDown(UPoint(10, 10)));
    EXPECT_TRUE(controller->isMouseTrackingSuspended());
    controller->suspendMouseTracking(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(window->onMouseDown(UPoint(10, 10)));
    EXPECT_FALSE(controller->isMouseTrackingSuspended());  // put back after the click
}

// ---- the wheel ------------------------------------------------------------------------------

TEST_F(UWindowEvents, TheWheelGoesToTheDeepestViewFirstWithDistanceAndAxis)
{
    DocWindow* window = makeWindow();
    EventLog log;
    const auto [outer, inner] = addNestedViews(window, log);
    // Only outer is given an answer of 1. Inner keeps its default, and the log shows the event
    // climbing from it to its parent.
    outer->wheelAnswer = 1;

    tp::HeadlessWindowing::postWheel(globalPoint(window, 30, 30), tp::kEventMouseWheelAxisY, 3);
    pump();
    EXPECT_EQ(log, (EventLog{"inner wheel 3 axis 1", "outer wheel 3 axis 1"}));
    log.clear();
    // Horizontal: "Axis" 2 and the delta negated.
    tp::HeadlessWindowing::postWheel(globalPoint(window, 30, 30), tp::kEventMouseWheelAxisX, 4);
    pump();
    EXPECT_EQ(log, (EventLog{"inner wheel -4 axis 2", "outer wheel -4 axis 2"}));
    log.clear();
    // Outside the inner view only the outer one hears it.
    tp::HeadlessWindowing::postWheel(globalPoint(window, 100, 100), tp::kEventMouseWheelAxisY, -1);
    pump();
    EXPECT_EQ(log, (EventLog{"outer wheel -1 axis 1"}));
    log.clear();

    // A pop-up capturing input elsewhere keeps the wheel from this window.
    DocWindow* other = makeWindow(URect(500, 100, 600, 200));
    // The other window does not cover the wheel's point. It is the capture alone that keeps the
    // event from the views here.
    UWindowEventHandler::setCapturingPopup(other);
    tp::HeadlessWindowing::postWheel(globalPoint(window, 30, 30), tp::kEventMouseWheelAxisY, 3);
    pump();
    // The capture is cleared only after pump(), because the wheel is delivered there. It is static
    // and would otherwise block the wheel for later tests too.
    UWindowEventHandler::setCapturingPopup(nullptr);
    EXPECT_TRUE(log.empty());

    // A wheel event without its delta passes on.
    tp::EventRef bare = tp::PlatformEvent::create(tp::kEventClassMouse, tp::kEventMouseWheelMoved);
    // The location is valid and over both views, so the missing delta is the only reason for the
    // event to pass on.
    bare->set(tp::kEventParamMouseLocation, tp::typeHIPoint,
              tp::FloatPoint{float(window->getFrame().left + 30), float(window->getFrame().top + 30)});
    EXPECT_EQ(tp::sendEventToEventTarget(bare, tp::getWindowEventTarget(window->getWindowRef())),
              tp::eventNotHandledErr);
    bare->release();
    EXPECT_TRUE(log.empty());
}

TEST_F(UWindowEvents, OldStyleWindowsSendTheWheelWithoutAxisUpTheParents)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kOldStyle);
    EventLog log;
    const auto [outer, inner] = addNestedViews(window, log);
    outer->wheelAnswer = 1;
    // A horizontal wheel shows the difference best: other windows report -4 with axis 2 for it,
    // while this style reports a plain 4, neither negated nor marked with an axis.
    tp::HeadlessWindowing::postWheel(globalPoint(window, 30, 30), tp::kEventMouseWheelAxisX, 4);
    pump();
    EXPECT_EQ(log, (EventLog{"inner wheel 4", "outer wheel 4"}));
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(UWindowEvents, TheHelpKeyOpensTheWindowsHelpTopic)
{
    DocWindow* window = makeWindow();
    // The window is never handed this object. Its existence is enough for the window to reach it,
    // so it has to be created before the first key is sent.
    UOnlineHelp help;
    constexpr uint8 kF1 = 40;
    EXPECT_FALSE(window->onKeyDown(UKeyCode(0, kF1, 0)));  // no topic: to the views
    EXPECT_EQ(help.getLastTopic().length(), 0);
    window->setHelpTopic("Mixer");
    EXPECT_TRUE(window->onKeyDown(UKeyCode(0, kF1, 0)));
    EXPECT_STREQ(help.getLastTopic().text(), "Mixer");
    window->setHelpTopic("Browser");
    // The modifiers are bits: 1 for shift, 2 for option and 4 for command, together 7.
    EXPECT_TRUE(window->onKeyDown(UKeyCode(0, kF1, 7)));  // shift, option and command
    EXPECT_STREQ(help.getLastTopic().text(), "Browser");
    window->setHelpTopic("Other");
    // The topic differs from the last one opened, so the unchanged "Browser" below proves that
    // this key opened nothing.
    EXPECT_FALSE(window->onKeyDown(UKeyCode(0, kF1, 1)));  // shift alone goes to the views
    EXPECT_STREQ(help.getLastTopic().text(), "Browser");
}

TEST_F(UWindowEvents, KeysMarkedByATextControlAreNotDispatchedAgain)
{
    DocWindow* window = makeWindow();
    tp::EventRef key = tp::PlatformEvent::create(tp::kEventClassKeyboard, tp::kEventRawKeyDown);
    key->set(tp::kEventParamKeyCode, tp::typeUInt32, uint32(0));
    key->set(tp::kEventParamKeyMacCharCodes, tp::typeChar, 'a');
    key->set(tp::kEventParamKeyModifiers, tp::typeUInt32, uint32(0));
    // The mark travels as an extra parameter on the event itself. Character, key code and
    // modifiers are filled in as for an ordinary key, so the mark is what sets this event apart.
    key->set(UWindowEventHandler::kTextControlKeyMark, tp::typeBoolean, true);
    // Without propagation the status comes from this target alone and not from a target further up
    // the chain.
    EXPECT_EQ(tp::sendEventToEventTarget(key, tp::getWindowEventTarget(window->getWindowRef()),
                                         tp::EventPropagation::DontPropagate),
              tp::eventNotHandledErr);
    key->release();
}

// ---- activation -----------------------------------------------------------------------------

TEST_F(UWindowEvents, TheFirstClickIntoARootViewWindowActivatesAndIsDelivered)
{
    DocWindow* window = makeWindow();
    tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlGetClickActivation);
    // As with the size limits, the status only says that the question was answered; the answer
    // itself is a parameter of the event.
    EXPECT_EQ(sendRootEvent(window, event), tp::noErr);
    uint32 answer = 0;
    EXPECT_EQ(event->get(tp::kEventParamClickActivation, tp::typeClickActivationResult, answer), tp::noErr);
    EXPECT_EQ(answer, tp::kActivateAndHandleClick);
    event->release();
}

TEST_F(UWindowEvents, ActivatingADocumentWindowBringsItToThePlanesFront)
{
    // The two frames overlap from 150, 150 to 300, 250, and each window is selected in turn, so
    // the result cannot depend on the order in which they were made.
    DocWindow* first = makeWindow(URect(100, 100, 300, 250));
    DocWindow* second = makeWindow(URect(150, 150, 350, 300));
    tp::selectWindow(first->getWindowRef());
    pump();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), first);
    EXPECT_TRUE(tp::isWindowHilited(first->getWindowRef()));
    tp::selectWindow(second->getWindowRef());
    pump();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), second);
    EXPECT_FALSE(tp::isWindowHilited(first->getWindowRef()));
}

// ---- drag and drop --------------------------------------------------------------------------

TEST_F(UWindowEvents, ADragHeldStillKeepsDraggingOverEveryTenMilliseconds)
{
    DocWindow* window = makeWindow();
    EventLog log;
    auto* target = new PaintView(URect(10, 10, 110, 110), 0xFF0000, "target", &log);
    window->addSubView(target);
    int dragRecord = 0;
    // Each event made by dragEvent carries this same non-null reference, so they all belong to one
    // drag.
    void* drag = &dragRecord;
    // The point is 20, 20 in the window and lies inside the target, which starts at 10, 10.
    const tp::FloatPoint where{float(window->getFrame().left + 20), float(window->getFrame().top + 20)};
    auto dragEvent = [&](tp::EventKind kind) {
        tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassControl, kind);
        event->set(tp::kEventParamDragRef, tp::typeDragRef, drag);
        event->set(tp::kEventParamMouseLocation, tp::typeHIPoint, where);
        event->set(tp::kEventParamKeyModifiers, tp::typeUInt32, uint32(tp::optionKey));
        const tp::EventStatus status = sendRootEvent(window, event);
        event->release();
        return status;
    };
    // Without a drag reference nothing is handled.
    tp::EventRef bare = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlDragEnter);
    EXPECT_EQ(sendRootEvent(window, bare), tp::eventNotHandledErr);
    bare->release();

    EXPECT_EQ(dragEvent(tp::kEventControlDragEnter), tp::noErr);
    // The enter event creates the current drag. This has to be an assertion that stops the test,
    // since the next line uses the pointer.
    ASSERT_NE(UDragPack::getCurrent(), nullptr);
    EXPECT_EQ(UDragPack::getCurrent()->getModifiers(), 2);  // option
    EXPECT_EQ(dragEvent(tp::kEventControlDragWithin), tp::noErr);
    // Each event leads to one call: enter gives dragEnter and within gives dragOver.
    EXPECT_EQ(log, (EventLog{"target dragEnter", "target dragOver"}));
    log.clear();

    // The mouse rests: the 10 ms timer sends drag-over again (virtual time).
    tp::EventRef none = nullptr;
    // No event is expected; the call just lets 55 ms pass so that timers can fire. Ticks at 10,
    // 20, 30, 40 and 50 ms make five, and the spare 5 ms keep the end of the wait away from a
    // tick.
    tp::receiveNextEvent({}, 0.055, tp::EventPull::Remove, &none);
    EXPECT_EQ(matching(log, "dragOver").size(), 5u);

    // The drop reaches the target; leaving ends the drag and its timer.
    log.clear();
    EXPECT_EQ(dragEvent(tp::kEventControlDragReceive), tp::noErr);
    EXPECT_EQ(log, (EventLog{"target drop"}));
    // The drop does not end the drag: its result can still be read from the current drag until the
    // leave event clears it.
    EXPECT_EQ(UDragPack::getCurrent()->getDropResult(), 1);
    EXPECT_EQ(dragEvent(tp::kEventControlDragLeave), tp::noErr);
    EXPECT_EQ(UDragPack::getCurrent(), nullptr);
    log.clear();
    // A timer that was still running would log about five more calls in these 50 ms.
    tp::receiveNextEvent({}, 0.05, tp::EventPull::Remove, &none);
    EXPECT_TRUE(log.empty());
    // A drop without a current drag is not handled.
    EXPECT_EQ(dragEvent(tp::kEventControlDragReceive), tp::eventNotHandledErr);
}
