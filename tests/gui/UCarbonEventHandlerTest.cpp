// The event glue: event-loop passes over injected events, the application
// handler's table, drag and double-click detection in virtual time and the
// mouse position.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventGlueTestSupport.h"
#include "WindowTestSupport.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UMenuBar.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/Volumes.h"

namespace tp = tw::platform;
using HW = tp::HeadlessWindowing;

namespace {

// The tests here either post raw input through HW, which fills the event queue and needs a drain
// or a loop pass to be delivered, or build an event with these helpers and send it straight to a
// target, which also gives them the handler's result.
class UCarbonEventHandlerTest : public InstalledEventGlueFixture
{
protected:
    // The position is stored in floats, unlike the integer points of HW::postMouse, so a test can
    // pass fractions and see how the handler converts them.
    static tp::EventRef mouseEvent(tp::EventKind kind, float h, float v, uint16 button, uint32 modifiers = 0)
    {
        tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassMouse, kind);
        event->set(tp::kEventParamMouseLocation, tp::typeHIPoint, tp::FloatPoint{h, v});
        event->set(tp::kEventParamKeyModifiers, tp::typeUInt32, modifiers);
        // Button 0 leaves the parameter out altogether instead of storing a zero. The tests use
        // this for moves and for the case of an event that carries no button.
        if (button)
            event->set(tp::kEventParamMouseButton, tp::typeMouseButton, button);
        return event;
    }
    static tp::EventRef plain(tp::EventClass eventClass, tp::EventKind kind)
    {
        return tp::PlatformEvent::create(eventClass, kind);
    }
    // Only the attributes vary, because they decide whether the command counts as coming from a
    // menu. The menu id 3 and the command id are fixed and turn up again in the table row that
    // reads them back from the menu bar.
    static tp::EventRef command(uint32 attributes)
    {
        tp::EventRef event = plain(tp::kEventClassCommand, tp::kEventCommandProcess);
        tp::CommandRecord record;
        record.attributes = attributes;
        record.commandId = 0x6F70656Eu;
        record.menuId = 3;
        event->set(tp::kEventParamDirectObject, tp::typeHICommand, record);
        return event;
    }
};

// Stands in for an application that vetoes quitting, so that the table can tell a refused quit
// event from an accepted one. The event's result is the same in both cases; only the quit request
// differs.
class RefusingApplication : public UApplication
{
public:
    RefusingApplication() : UApplication(1, "Test", false) {}
    bool canQuit() override { return false; }
};

// Returning true claims the command, which the event table sees as noErr. The two fields keep the
// arguments of the last call for the row's check.
class RecordingMenuBar : public UMenuBar
{
public:
    bool onMenuCommand(int16 menuId, uint32 commandId) override
    {
        lastMenu = menuId;
        lastCommand = commandId;
        return true;
    }
    int16 lastMenu = 0;
    uint32 lastCommand = 0;
};

}  // namespace

TEST_F(UCarbonEventHandlerTest, SecondInstallChangesNothing)
{
    // The deactivation shows that the handler still works after the repeated call, and the single
    // key press would be recorded twice if the call had added a second handler.
    handler->installApplicationHandlers();
    HW::postApplication(tp::kEventAppDeactivated);
    drain();
    EXPECT_FALSE(UController::isActive());
    HW::postKey(tp::kEventRawKeyDown, 0, 'a', 0);
    drain();
    EXPECT_EQ(controller->keys.size(), 1u);  // one handler, one delivery
}

TEST_F(UCarbonEventHandlerTest, HostedModeTakesOnlyDragsAndVolumes)
{
    // The existing handlers have to go first: an install on top of them changes nothing, as the
    // test above shows, and the hosted controller would then be tested with the full set.
    handler->removeHandlers();
    makeController(3);
    handler->installApplicationHandlers();
    HW::postApplication(tp::kEventAppDeactivated);
    HW::postKey(tp::kEventRawKeyDown, 0, 'a', 0);
    HW::postMouse(tp::kEventMouseMoved, {300, 300}, 0, 0);
    // The fields are named because this point type has v before h. The h of 310 also tells this
    // drag from the move at 300, so the check below proves which of the two events got through.
    HW::postMouse(tp::kEventMouseDragged, {.v = 300, .h = 310}, 1, 0);
    drain();
    EXPECT_TRUE(UController::isActive());
    EXPECT_TRUE(controller->keys.empty());
    ASSERT_EQ(controller->globalMoves.size(), 1u);
    EXPECT_EQ(controller->globalMoves[0].h, 310);
    // In the ordinary mode the same event gives menuItemNotFoundErr, as the event table expects.
    // The plain eventNotHandledErr shows that nothing here looks at menu events.
    EXPECT_EQ(send(plain(tp::kEventClassMenu, tp::kEventMenuMatchKey), tp::getApplicationEventTarget()),
              tp::eventNotHandledErr);
    EXPECT_EQ(send(plain(tp::kEventClassVolume, tp::kEventVolumeMounted), tp::getApplicationEventTarget()), tp::noErr);
}

TEST_F(UCarbonEventHandlerTest, PassWithoutEventsWaitsAndTheIdleStepRunsEvery40Ms)
{
    IdleCounter idle;
    controller->addIdleHandler(&idle);
    // No one uses the timer until the first pass runs; the installation alone does not start it.
    EXPECT_EQ(handler->getIdleTimerUsers(), 0);
    const double start = now();
    for (int i = 0; i < 10; ++i)
        handler->runEventLoopPass();
    // Ten passes over an empty queue take 0.5 s together, so each waits 50 ms on average. The
    // clock is virtual, hence the tight tolerance.
    EXPECT_NEAR(now() - start, 0.5, 1e-6);
    // 0.5 / 0.04 is 12.5, so twelve steps fit; a thirteenth would be due at 0.52, after the last
    // pass has ended.
    EXPECT_EQ(idle.steps, 12);  // 0.04, 0.08, ... 0.48
    // The flag must be up while an idle handler runs and down again once the step is over, which
    // the next line checks.
    EXPECT_TRUE(idle.sawIdleFlag);
    EXPECT_FALSE(UCarbonEventHandler::isInIdleTimer());
    // Only the first pass holds the timer.
    EXPECT_EQ(handler->getIdleTimerUsers(), 1);
    EXPECT_TRUE(controller->keys.empty());
    // The counter is a local of this test, so the controller must let go of it before it goes out
    // of scope.
    controller->removeIdleHandler(&idle);
    handler->removeHandlers();
    EXPECT_FALSE(handler->hasIdleTimer());
}

TEST_F(UCarbonEventHandlerTest, PassDispatchesOneInjectedEventAtATime)
{
    // With two keys queued, a pass that emptied the whole queue would record both at once; the
    // counts 1 and then 2 pin it to one event for each call.
    HW::postKey(tp::kEventRawKeyDown, 0, 'a', 0);
    HW::postKey(tp::kEventRawKeyDown, 11, 'b', 0);
    EXPECT_TRUE(handler->hasPendingEvents());
    const double start = now();
    handler->runEventLoopPass();
    EXPECT_EQ(controller->keys.size(), 1u);
    handler->runEventLoopPass();
    EXPECT_EQ(controller->keys.size(), 2u);
    EXPECT_FALSE(handler->hasPendingEvents());
    EXPECT_EQ(now(), start);  // no waiting while events are queued
}

// The application handler, event by event: the result and what it did.
TEST_F(UCarbonEventHandlerTest, ApplicationEventTable)
{
    // Set in one row's check and read in the next one's. The lambdas capture it by reference, so
    // they see the later value although the rows are built while it is still null.
    RecordingMenuBar* bar = nullptr;
    struct Row
    {
        const char* what;
        // A function and not a finished event, so that the event, and any setup in the same
        // lambda, comes into being only when its row is reached.
        std::function<tp::EventRef()> event;
        tp::EventStatus result;
        // Runs after the event was sent. Besides checking, it may prepare the state the following
        // rows need.
        std::function<void()> check;
    };
    const tp::EventTargetRef app = tp::getApplicationEventTarget();
    // The rows are not independent and must stay in this order. Activation undoes the deactivation
    // before it, end of tracking returns the timer use taken at its begin, the menu bar comes from
    // the row before its use, and the counts of global moves and releases add up from row to row.
    const Row rows[] = {
        {"deactivated", [] { return plain(tp::kEventClassApplication, tp::kEventAppDeactivated); },
         tp::eventNotHandledErr,
         [&] {
             EXPECT_FALSE(UController::isActive());
             EXPECT_TRUE(controller->isMouseTrackingSuspended());
         }},
        {"activated", [] { return plain(tp::kEventClassApplication, tp::kEventAppActivated); },
         tp::eventNotHandledErr,
         [&] {
             EXPECT_TRUE(UController::isActive());
             EXPECT_FALSE(controller->isMouseTrackingSuspended());
         }},
        {"menu opening", [] { return plain(tp::kEventClassMenu, tp::kEventMenuOpening); }, tp::eventNotHandledErr,
         [] {}},
        {"menu match key", [] { return plain(tp::kEventClassMenu, tp::kEventMenuMatchKey); }, tp::menuItemNotFoundErr,
         [] {}},
        {"menu begin tracking", [] { return plain(tp::kEventClassMenu, tp::kEventMenuBeginTracking); },
         tp::eventNotHandledErr, [&] { EXPECT_EQ(handler->getIdleTimerUsers(), 1); }},
        {"menu end tracking", [] { return plain(tp::kEventClassMenu, tp::kEventMenuEndTracking); },
         tp::eventNotHandledErr,
         [&] {
             // Tracking took the only use of the timer, since no loop pass has run in this test.
             // Giving it back brings the count from 1 to 0, and the timer itself goes with the
             // last user.
             EXPECT_EQ(handler->getIdleTimerUsers(), 0);
             EXPECT_FALSE(handler->hasIdleTimer());
         }},
        {"command not from a menu", [] { return command(0); }, tp::eventNotHandledErr, [] {}},
        {"menu command without a menu bar", [] { return command(tp::kHICommandFromMenu); }, tp::eventNotHandledErr,
         [&] {
             // The command was declined for want of a menu bar, so one is added now for the next
             // row, which sends the same command again. That row still reads through this pointer
             // and so relies on the controller keeping the bar alive after the release.
             bar = new RecordingMenuBar;
             controller->setMenuBar(bar);
             bar->release();
         }},
        {"menu command with a menu bar", [] { return command(tp::kHICommandFromMenu); }, tp::noErr,
         [&] {
             // These are the values command() put into the record, so the ids reach the menu bar
             // unchanged.
             EXPECT_EQ(bar->lastMenu, 3);
             EXPECT_EQ(bar->lastCommand, uint32(0x6F70656Eu));
         }},
        {"Apple event", [] { return plain(tp::kEventClassAppleEvent, tp::kEventAppleEvent); }, tp::eventNotHandledErr,
         [] {}},
        {"volume mounted", [] { return plain(tp::kEventClassVolume, tp::kEventVolumeMounted); }, tp::noErr, [] {}},
        {"volume unmounted", [] { return plain(tp::kEventClassVolume, tp::kEventVolumeUnmounted); }, tp::noErr,
         [] {}},
        {"click in the menu bar", [] { return mouseEvent(tp::kEventMouseDown, 40, 10, 1); }, tp::noErr,
         [&] {
             EXPECT_EQ(lastMouse().h, 40);
         }},
        {"click on the empty desktop", [] { return mouseEvent(tp::kEventMouseDown, 500, 500, 1); },
         tp::eventNotHandledErr, [] {}},
        {"release outside every window", [] { return mouseEvent(tp::kEventMouseUp, 501.7f, 502.2f, 1); },
         tp::eventNotHandledErr,
         [&] {
             ASSERT_EQ(controller->globalUps.size(), 1u);
             // The fraction is cut off, not rounded: 501.7 becomes 501, where rounding would give
             // 502. The v of 502.2 gives 502 either way.
             EXPECT_EQ(controller->globalUps[0].h, 501);
             EXPECT_EQ(controller->globalUps[0].v, 502);
             // From here on the controller claims global mouse events. That is why the next
             // release, move and drag expect noErr, while this release was offered to it and still
             // came back as not handled.
             controller->answerGlobalMouse = true;
         }},
        {"release the controller takes", [] { return mouseEvent(tp::kEventMouseUp, 10, 600, 1); }, tp::noErr,
         [&] { EXPECT_EQ(controller->globalUps.size(), 2u); }},
        {"move the controller takes", [] { return mouseEvent(tp::kEventMouseMoved, 20, 600, 0); }, tp::noErr,
         [&] { EXPECT_EQ(controller->globalMoves.size(), 1u); }},
        {"drag the controller takes", [] { return mouseEvent(tp::kEventMouseDragged, 30, 600, 1); }, tp::noErr,
         [&] { EXPECT_EQ(controller->globalMoves.size(), 2u); }},
        {"mouse event without a position",
         [] {
             // The controller would still claim a move at this point, so eventNotHandledErr and
             // the unchanged count of 2 show that an event without a location is dropped before
             // the controller is asked.
             tp::EventRef event = plain(tp::kEventClassMouse, tp::kEventMouseMoved);
             return event;
         },
         tp::eventNotHandledErr, [&] { EXPECT_EQ(controller->globalMoves.size(), 2u); }},
        {"quit refused by the application",
         [&] {
             // Done while the event is being made, so the application is in place by the time the
             // event is sent.
             controller->setApplication(new RefusingApplication);
             return plain(tp::kEventClassApplication, tp::kEventAppQuit);
         },
         tp::eventNotHandledErr,
         [&] {
             EXPECT_FALSE(UController::isQuitRequested());
             // The refusing application is taken off again; otherwise its veto would also stop the
             // quit of the last row.
             controller->getApplication()->release();
             controller->setApplication(nullptr);
         }},
        {"quit", [] { return plain(tp::kEventClassApplication, tp::kEventAppQuit); }, tp::eventNotHandledErr,
         [] { EXPECT_TRUE(UController::isQuitRequested()); }},
    };
    for (const Row& row : rows)
    {
        // Adds the row's name to a failure message, since all rows share the same two lines of
        // checks.
        SCOPED_TRACE(row.what);
        // The event function is called as part of the argument, so its setup is complete before
        // the send, and the check below sees the state after it.
        EXPECT_EQ(send(row.event(), app), row.result);
        row.check();
    }
}

TEST_F(UCarbonEventHandlerTest, MouseEventsSetTheButtonBitsInsteadOfAddingToThem)
{
    const tp::EventTargetRef app = tp::getApplicationEventTarget();
    send(mouseEvent(tp::kEventMouseDown, 500, 500, tp::kEventMouseButtonSecondary), app);
    EXPECT_EQ(UController::getEventMouseButtons(), 4);
    // No release is sent between these presses. If the bits were added up, this one would give 4 |
    // 1 = 5 instead of 1.
    send(mouseEvent(tp::kEventMouseDown, 500, 500, tp::kEventMouseButtonPrimary), app);
    EXPECT_EQ(UController::getEventMouseButtons(), 1);
    send(mouseEvent(tp::kEventMouseDown, 500, 500, tp::kEventMouseButtonTertiary), app);
    EXPECT_EQ(UController::getEventMouseButtons(), 2);
    // A control-click counts as a secondary click.
    send(mouseEvent(tp::kEventMouseDown, 500, 500, tp::kEventMouseButtonPrimary, tp::controlKey), app);
    // The primary button alone would give 1; with the control key held the same button is reported
    // as 4, the value of the secondary press above. The modifier itself stays visible to callers.
    EXPECT_EQ(UController::getEventMouseButtons(), 4);
    EXPECT_EQ(UController::getKeyModifiers(), UKeyCode::kControl);
    // An event without a button keeps the bits.
    send(mouseEvent(tp::kEventMouseMoved, 500, 500, 0), app);
    EXPECT_EQ(UController::getEventMouseButtons(), 4);
}

TEST_F(UCarbonEventHandlerTest, DragStartsAfterTheDelayWithTheButtonHeld)
{
    // Button up: no drag, no waiting.
    EXPECT_FALSE(handler->isDragStarted());

    HW::postMouse(tp::kEventMouseDown, {500, 500}, 1, 0);
    // Delivers the press, so that the queue is empty while the button counts as held. A press
    // still in the queue would end the wait with false, as a later case shows.
    drain();
    // The first number is v, so this drag lies 5 away from the press vertically and the next one
    // 10.
    HW::postMouse(tp::kEventMouseDragged, {505, 500}, 1, 0);
    HW::postMouse(tp::kEventMouseDragged, {510, 500}, 1, 0);
    double start = now();
    EXPECT_TRUE(handler->isDragStarted());
    EXPECT_NEAR(now() - start, 0.2, 0.001);  // the drag delay in virtual time
    EXPECT_EQ(tp::getNumEventsInQueue(), 0u);  // the drags were taken

    // A release before the delay ends it; the release stays queued.
    HW::postMouse(tp::kEventMouseDragged, {505, 500}, 1, 0);
    HW::postMouse(tp::kEventMouseUp, {505, 500}, 1, 0);
    HW::postMouse(tp::kEventMouseDown, {500, 500}, 1, 0);  // keeps the button held for the next case
    EXPECT_FALSE(handler->isDragStarted());
    // Three events were posted and only the drag was taken. The release and the press after it are
    // left for the event loop.
    EXPECT_EQ(tp::getNumEventsInQueue(), 2u);
    tp::flushEventQueue();

    // Another press instead of a drag: false.
    HW::postMouse(tp::kEventMouseDown, {500, 500}, 1, 0);
    EXPECT_FALSE(handler->isDragStarted());
    tp::flushEventQueue();

    // Without a delay the first drag starts it at once and stays queued.
    controller->setDragDelay(0);
    // Moved by 20 from the press. With the delay at 0 the answer comes without any wait, so the
    // time below must match exactly.
    HW::postMouse(tp::kEventMouseDragged, {520, 500}, 1, 0);
    start = now();
    EXPECT_TRUE(handler->isDragStarted());
    EXPECT_EQ(now(), start);
    // Unlike the delayed case, which used up its drags, the drag is only looked at here and will
    // still be delivered by the loop.
    EXPECT_EQ(tp::getNumEventsInQueue(), 1u);
}

TEST_F(UCarbonEventHandlerTest, DoubleClickWaitsForASecondPrimaryPress)
{
    // A click count other than 1 comes back at once.
    controller->setClickCount(2);
    double start = now();
    // The count is handed through without a look at the queue, which is empty here; a wait would
    // have moved the clock.
    EXPECT_EQ(handler->waitForDoubleClick(), 2);
    EXPECT_EQ(now(), start);

    // Up then a primary press in time: 2, and that press is taken.
    controller->setClickCount(1);
    HW::postMouse(tp::kEventMouseUp, {500, 500}, 1, 0);
    // The release ahead of this press does not stop the search; it is passed over and stays where
    // it is.
    HW::postMouse(tp::kEventMouseDown, {500, 500}, 1, 0, 2);
    EXPECT_EQ(handler->waitForDoubleClick(), 2);
    EXPECT_EQ(tp::getNumEventsInQueue(), 1u);  // the release stays
    tp::flushEventQueue();

    // A secondary press is no double click.
    HW::postMouse(tp::kEventMouseUp, {500, 500}, 1, 0);
    HW::postMouse(tp::kEventMouseDown, {500, 500}, 2, 0);
    // Neither event is taken: the secondary press must still reach its own handler, so both posted
    // events remain in the queue.
    EXPECT_EQ(handler->waitForDoubleClick(), 1);
    EXPECT_EQ(tp::getNumEventsInQueue(), 2u);
    tp::flushEventQueue();

    // Nothing within the double-click time: 1 after waiting that long.
    start = now();
    // The queue was flushed just before, so nothing can cut the wait short and the full 0.5 s
    // pass.
    EXPECT_EQ(handler->waitForDoubleClick(), 1);
    EXPECT_NEAR(now() - start, 0.5, 0.001);

    // The controller asks once per mouse event.
    controller->resetDoubleClick();
    HW::postMouse(tp::kEventMouseUp, {500, 500}, 1, 0);
    HW::postMouse(tp::kEventMouseDown, {500, 500}, 1, 0, 2);
    // The first call waits for the second press and takes it, with the click count still at 1 from
    // above.
    EXPECT_TRUE(controller->isDoubleClick());
    start = now();
    // The press is gone from the queue by now, so a new search would find only the release and
    // wait half a second. The unchanged clock proves that the first answer was kept.
    EXPECT_TRUE(controller->isDoubleClick());
    EXPECT_EQ(now(), start);
}

TEST_F(UCarbonEventHandlerTest, MousePositionIsRecordedAndConvertedForAWindow)
{
    HW::postMouse(tp::kEventMouseMoved, {.v = 250, .h = 300}, 0, 0);
    // The move is thrown away before any handler can see it. The position found below therefore
    // comes from the platform's pointer state and not from a delivered event.
    tp::flushEventQueue();
    UPoint where;
    handler->getGlobalMousePosition(where, nullptr);
    EXPECT_EQ(where.h, 300);
    EXPECT_EQ(where.v, 250);
    // Asking for the position also records it as the last mouse position.
    EXPECT_EQ(lastMouse().h, 300);

    auto* window = new DocWindow(URect(100, 120, 400, 300), 0x10);
    desktop->getDocumentPlane()->addSubView(window);
    UPoint local;
    handler->getGlobalMousePosition(local, window);
    // The window starts at 100, 120, so its own coordinates cannot equal the global ones.
    // Converting back with localToGlobal must give the starting point again.
    EXPECT_NE(local.h, 300);
    window->localToGlobal(local);
    EXPECT_EQ(local.h, 300);
    EXPECT_EQ(local.v, 250);
}

namespace {

// At namespace scope because countDraw is a plain function that captures nothing. The test resets
// it before use.
int32 drawsSeen = 0;

tp::EventStatus countDraw(tp::EventHandlerCallRef, tp::EventRef, void*)
{
    ++drawsSeen;
    return tp::noErr;
}

}  // namespace

TEST_F(UCarbonEventHandlerTest, FlushRedrawDispatchesOneRedrawAndLeavesOtherEvents)
{
    static constexpr tp::EventTypeSpec kDraw[] = {{tp::kEventClassWindow, tp::kEventWindowDrawContent}};
    tp::installEventHandler(tp::getApplicationEventTarget(), countDraw, kDraw, nullptr, nullptr);
    drawsSeen = 0;
    // Posted first, so the key is ahead of both redraws in the queue and a flush has to reach past
    // it.
    HW::postKey(tp::kEventRawKeyDown, 0, 'a', 0);
    for (int i = 0; i < 2; ++i)
    {
        tp::EventRef draw = plain(tp::kEventClassWindow, tp::kEventWindowDrawContent);
        tp::postEventToQueue(draw);
        // Drops the reference from plain(); the queue keeps the event alive until it is
        // dispatched.
        draw->release();
    }
    handler->flushRedrawEvents();
    EXPECT_EQ(drawsSeen, 1);
    // Of three events one redraw is gone, leaving the key and the second redraw. One call never
    // handles more than one redraw.
    EXPECT_EQ(tp::getNumEventsInQueue(), 2u);
    handler->flushRedrawEvents();
    EXPECT_EQ(drawsSeen, 2);
    // Nothing to redraw: a short wait, and the key stays for the loop.
    const double start = now();
    handler->flushRedrawEvents();
    // A wait of at most 0.01 s, with a little room for rounding.
    EXPECT_LE(now() - start, 0.0101);
    EXPECT_EQ(tp::getNumEventsInQueue(), 1u);
    EXPECT_TRUE(controller->keys.empty());
}

namespace {

// Collects the volume messages the messenger delivers: "VolMount /root".
class VolumeRecorder : public CmObject
{
public:
    int32 notify(FMessage* message) override
    {
        // Stays empty when the message carries no path. The recorded text then ends in the blank
        // after the id, as in "VolMount ", which one case below expects.
        std::string root;
        if (auto* path = static_cast<FNPath*>(message->getObjectAttr("kRootPath"))) {
            char text[FNPath::kPosixBufferSize] = {};
            path->getPosixPath(text, sizeof text);
            root = text;
        }
        received.push_back(std::string(message->getID()) + " " + root);
        return 1;
    }
    std::vector<std::string> received;
};

// The root doubles as the volume's name, as these tests compare roots only.
tp::VolumeInfo volumeAt(const char* root)
{
    tp::VolumeInfo info;
    info.root = root;
    info.name = root;
    info.kind = tp::VolumeKind::Removable;
    return info;
}

}  // namespace

// The mount watch's changes come to the application handler as volume events
// and reach the volume listeners from there, on the main thread.
TEST_F(UCarbonEventHandlerTest, MountChangesReachTheVolumeListenersThroughTheEventLoop)
{
    // Sets the starting state before the listener is added, so that the root volume is not
    // reported to it as a change.
    tp::setScriptedVolumes({volumeAt("/")});
    FNFileSystem* files = FNFileSystem::getInstance();
    VolumeRecorder listener;
    ASSERT_TRUE(files->addVolumeListener(&listener));

    // A change takes two steps to arrive: it is queued as a volume event, and the application
    // handler turns that into a message, which the messenger delivers when its messages are
    // processed. Processing messages without a drain therefore brings nothing yet.
    tp::setScriptedVolumes({volumeAt("/"), volumeAt("/media/Card")});
    FMessenger::instance()->processMessages();
    EXPECT_TRUE(listener.received.empty()) << "waits for the event loop";
    EXPECT_TRUE(handler->hasPendingEvents());
    drain();
    FMessenger::instance()->processMessages();
    // Only the difference between the two lists is reported; the volume at "/" is in both and
    // gives no message.
    EXPECT_EQ(listener.received, (std::vector<std::string>{"VolMount /media/Card"}));

    listener.received.clear();
    tp::setScriptedVolumes({volumeAt("/")});
    drain();
    FMessenger::instance()->processMessages();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"VolUnmount /media/Card"}));

    // A volume event without a root still tells the listeners.
    listener.received.clear();
    EXPECT_EQ(send(plain(tp::kEventClassVolume, tp::kEventVolumeMounted), tp::getApplicationEventTarget()), tp::noErr);
    FMessenger::instance()->processMessages();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"VolMount "}));

    // Without the application handler the watch tells the listeners itself.
    handler->removeHandlers();
    listener.received.clear();
    tp::setScriptedVolumes({volumeAt("/"), volumeAt("/media/Stick")});
    // No event is queued this time, so the messenger alone is enough and no drain is needed.
    EXPECT_FALSE(handler->hasPendingEvents());
    FMessenger::instance()->processMessages();
    EXPECT_EQ(listener.received, (std::vector<std::string>{"VolMount /media/Stick"}));

    // The listener is a local, so it must be off the list before the test returns. The scripted
    // volumes are cleared as well, or they would carry over into later tests.
    EXPECT_TRUE(files->removeVolumeListener(&listener));
    tp::clearScriptedVolumes();
}
