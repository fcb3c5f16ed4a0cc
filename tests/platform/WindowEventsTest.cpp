// Events, handler chains and dispatch, the queue, event-loop timers and the
// event clock of the headless window layer.
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"

namespace tw::platform::test {
namespace {

// --- Events ---

TEST(PlatformEventTest, ParametersAreTypedAndReplaced)
{
    EventRef event = PlatformEvent::create(kEventClassMouse, kEventMouseDown, 5.0);
    EXPECT_EQ(kEventClassMouse, event->getClass());
    EXPECT_EQ(kEventMouseDown, event->getKind());
    EXPECT_EQ(5.0, event->getTime());

    const FloatPoint where{10.5f, 20.0f};
    EXPECT_EQ(noErr, event->set(kEventParamMouseLocation, typeHIPoint, where));
    FloatPoint read;
    EXPECT_EQ(noErr, event->get(kEventParamMouseLocation, typeHIPoint, read));
    EXPECT_EQ(where, read);

    // A parameter is read back only as the type it was stored with: a float point is not converted
    // to a short one. The error differs from the one for a missing parameter, so a caller can tell
    // the two apart.
    ShortPoint wrongType;
    EXPECT_EQ(errCoercionFail, event->get(kEventParamMouseLocation, typeQDPoint, wrongType));
    uint32 absent = 0;
    EXPECT_EQ(eventParameterNotFoundErr, event->get(kEventParamClickCount, typeUInt32, absent));

    // Setting the same name with another type replaces the value and its type. No second entry is
    // kept beside it, as the single removal below shows.
    event->set(kEventParamMouseLocation, typeQDPoint, ShortPoint{1, 2});
    EXPECT_EQ(typeQDPoint, event->getParameterType(kEventParamMouseLocation));
    event->removeParameter(kEventParamMouseLocation);
    EXPECT_FALSE(event->hasParameter(kEventParamMouseLocation));
    event->release();
}

TEST(PlatformEventTest, CopyAsKeepsTimeAndParameters)
{
    EventRef event = PlatformEvent::create(kEventClassMouse, kEventMouseDown, 7.0);
    event->set(kEventParamClickCount, typeUInt32, uint32(2));
    EventRef twin = event->copyAs(kEventClassWindow, kEventWindowHandleContentClick);
    // The original is released before the twin is read, so the twin must not depend on it for its
    // parameters or its time.
    event->release();
    uint32 clicks = 0;
    EXPECT_EQ(noErr, twin->get(kEventParamClickCount, typeUInt32, clicks));
    EXPECT_EQ(2u, clicks);
    EXPECT_EQ(kEventClassWindow, twin->getClass());
    EXPECT_EQ(7.0, twin->getTime());
    twin->release();
}

// --- Dispatch order ---

std::vector<std::string> callLog;

// Handed to recordingHandler as its user data, so an object must stay at its address for as long
// as its handler can be called. By default it declines the event, which lets the next handler run.
struct TestHandler
{
    std::string name;
    EventStatus answer = eventNotHandledErr;
    bool callsNext = false;
};

// Logs the handler's name and, if asked, runs the rest of the chain before returning, with a
// second entry to mark the way back. The status of callNextEventHandler is dropped, so the
// handler's own answer is what counts.
EventStatus recordingHandler(EventHandlerCallRef next, EventRef event, void* userData)
{
    auto* handler = static_cast<TestHandler*>(userData);
    callLog.push_back(handler->name);
    if (handler->callsNext)
    {
        callNextEventHandler(next, event);
        callLog.push_back(handler->name + " back");
    }
    return handler->answer;
}

// Turns the log into one comma-separated string, so that an order can be written as a literal such
// as "V,C,W,A". An empty log gives an empty string.
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}

// One handler to install. The target is a key in the test's own map and is looked up with at, so a
// name missing there throws. The type defaults to the mouse down that DispatchOrderTest sends.
struct Install
{
    const char* target;  // "app", "dispatcher", "window", "content", "view"
    TestHandler handler;
    EventTypeSpec type{kEventClassMouse, kEventMouseDown};
};

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits.
struct DispatchCase
{
    const char* name;
    std::vector<Install> installs;  // in installation order
    const char* sendTo;
    EventPropagation propagation;
    const char* expectedOrder;
    EventStatus expectedStatus;
};

// Joins the headless fixture with a table row as parameter, so each row runs as a test of its own
// on a new fixture object.
class DispatchOrderTest : public HeadlessWindowTest, public ::testing::WithParamInterface<DispatchCase>
{
};

TEST_P(DispatchOrderTest, HandlersRunInChainAndPropagationOrder)
{
    const DispatchCase& c = GetParam();
    WindowRef window = makeWindow(kDocumentWindowClass, {100, 100, 300, 400});
    showWindow(window);
    NativeView* content = findViewById(getRootView(window), kViewWindowContentId);
    NativeView* view = createView();
    setViewFrame(view, {10, 10, 50, 50});
    addSubview(content, view);

    std::map<std::string, EventTargetRef> targets{{"app", getApplicationEventTarget()},
                                                  {"dispatcher", getEventDispatcherTarget()},
                                                  {"window", getWindowEventTarget(window)},
                                                  {"content", getViewEventTarget(content)},
                                                  {"view", getViewEventTarget(view)}};
    // The copy gives handlers that can be passed as a plain void pointer, which the const
    // parameter does not allow. The installed handlers point into this vector, so it must not grow
    // or go away while events are sent.
    std::vector<Install> installs = c.installs;
    for (Install& install : installs)
        ASSERT_EQ(noErr, installEventHandler(targets.at(install.target), recordingHandler,
                                             std::span(&install.type, 1), &install.handler, nullptr));

    // A mouse down over the view, so the dispatcher routes it to this window.
    EventRef event = PlatformEvent::create(kEventClassMouse, kEventMouseDown);
    event->set(kEventParamMouseLocation, typeHIPoint, FloatPoint{120, 120});
    callLog.clear();
    const EventStatus status = sendEventToEventTarget(event, targets.at(c.sendTo), c.propagation);
    // Sending does not use up the caller's reference, so the test still has to release the event
    // it created.
    event->release();

    EXPECT_EQ(c.expectedOrder, joined(callLog));
    EXPECT_EQ(c.expectedStatus, status);
    releaseView(view);
    disposeWindow(window);
}

constexpr EventTypeSpec kKeyDown{kEventClassKeyboard, kEventRawKeyDown};
// noErr ends the propagation at the handler that returns it, while eventNotHandledErr lets the
// event go on to the next one.
constexpr EventStatus kDone = noErr;
constexpr EventStatus kPass = eventNotHandledErr;

// A row such as {"V"} sets only the name, so that handler declines. In
// CallNextRunsTheRestThenReturns, W2 calls on to W1 and, past the window, to A. W2 then declines,
// yet W1 and A are not run a second time, and the kDone from A is lost because W2 returns kPass.
// In OtherTypesAreSkipped, Wkey would consume the event but is registered for key downs only. In
// DispatcherRoutesMouseToWindowUnderIt, V is missing from the order: the dispatcher sends to the
// window's target, not to the view under the mouse.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchOrderTest,
    ::testing::Values(
        DispatchCase{"ViewUpToApplication",
                     {{"app", {"A"}}, {"window", {"W"}}, {"content", {"C"}}, {"view", {"V"}}},
                     "view", EventPropagation::Propagate, "V,C,W,A", kPass},
        DispatchCase{"ViewConsumes",
                     {{"app", {"A"}}, {"window", {"W"}}, {"view", {"V", kDone}}},
                     "view", EventPropagation::Propagate, "V", kDone},
        DispatchCase{"WindowConsumes",
                     {{"app", {"A"}}, {"window", {"W", kDone}}, {"view", {"V"}}},
                     "view", EventPropagation::Propagate, "V,W", kDone},
        DispatchCase{"DontPropagateStaysOnTarget",
                     {{"app", {"A"}}, {"window", {"W"}}, {"view", {"V"}}},
                     "view", EventPropagation::DontPropagate, "V", kPass},
        DispatchCase{"NewestHandlerFirst",
                     {{"window", {"W1"}}, {"window", {"W2"}}, {"app", {"A"}}},
                     "window", EventPropagation::Propagate, "W2,W1,A", kPass},
        DispatchCase{"CallNextRunsTheRestThenReturns",
                     {{"app", {"A", kDone}}, {"window", {"W1"}}, {"window", {"W2", kPass, true}}},
                     "window", EventPropagation::Propagate, "W2,W1,A,W2 back", kPass},
        DispatchCase{"CallerOfNextDecidesTheResult",
                     {{"window", {"W1"}}, {"window", {"W2", kDone, true}}},
                     "window", EventPropagation::Propagate, "W2,W1,W2 back", kDone},
        DispatchCase{"OtherTypesAreSkipped",
                     {{"window", {"Wkey", kDone}, kKeyDown}, {"window", {"W"}}, {"app", {"A"}}},
                     "window", EventPropagation::Propagate, "W,A", kPass},
        DispatchCase{"DispatcherRoutesMouseToWindowUnderIt",
                     {{"dispatcher", {"D"}}, {"app", {"A"}}, {"window", {"W"}}, {"view", {"V"}}},
                     "dispatcher", EventPropagation::Propagate, "D,W,A", kPass},
        DispatchCase{"DispatcherHandlerCanStopRouting",
                     {{"dispatcher", {"D", kDone}}, {"window", {"W"}}},
                     "dispatcher", EventPropagation::Propagate, "D", kDone}),
    [](const ::testing::TestParamInfo<DispatchCase>& row) { return std::string(row.param.name); });

TEST_F(HeadlessWindowTest, DispatcherRoutesKeysToTheFocusWindowAndOthersToTheApplication)
{
    WindowRef back = makeWindow(kDocumentWindowClass, {100, 100, 200, 200});
    WindowRef front = makeWindow(kDocumentWindowClass, {150, 150, 250, 250});
    showWindow(back);
    showWindow(front);
    selectWindow(front);
    std::vector<Install> installs{{"back", {"back"}, kKeyDown},
                                  {"front", {"front"}, kKeyDown},
                                  {"app", {"app"}, kKeyDown},
                                  {"app", {"appQuit"}, {kEventClassApplication, kEventAppQuit}}};
    std::map<std::string, EventTargetRef> targets{{"back", getWindowEventTarget(back)},
                                                  {"front", getWindowEventTarget(front)},
                                                  {"app", getApplicationEventTarget()}};
    for (Install& install : installs)
        installEventHandler(targets.at(install.target), recordingHandler, std::span(&install.type, 1),
                            &install.handler, nullptr);

    callLog.clear();
    HeadlessWindowing::postKey(kEventRawKeyDown, 0, 'a', 0);
    HeadlessWindowing::postApplication(kEventAppQuit);
    // Posting only queues; pump dispatches and returns the number of events, here the key and the
    // quit. The log has three names because front declines the key and it goes on to the
    // application.
    EXPECT_EQ(2, pump());
    EXPECT_EQ("front,app,appQuit", joined(callLog));

    callLog.clear();
    // front was selected last, but the next key down must reach back: the focus window decides
    // where keys go.
    setUserFocusWindow(back);
    // Dispatched like the key down after it, but no handler is registered for this kind, so it
    // leaves nothing in the log.
    HeadlessWindowing::postKey(kEventRawKeyUp, 0, 'a', 0);
    HeadlessWindowing::postKey(kEventRawKeyDown, 0, 'a', 0);
    pump();
    EXPECT_EQ("back,app", joined(callLog));
}

TEST_F(HeadlessWindowTest, MouseUpGoesToTheWindowTheDownWasIn)
{
    WindowRef window = makeWindow(kDocumentWindowClass, {100, 100, 200, 200});
    showWindow(window);
    TestHandler up{"up"};
    const EventTypeSpec upType{kEventClassMouse, kEventMouseUp};
    installEventHandler(getWindowEventTarget(window), recordingHandler, std::span(&upType, 1), &up, nullptr);
    callLog.clear();
    // The down inside the window ties the next up to it, so the first up arrives there although
    // its point lies far outside. The handler takes only ups, so the down itself is not logged.
    HeadlessWindowing::postMouse(kEventMouseDown, {150, 150}, kEventMouseButtonPrimary, 0);
    HeadlessWindowing::postMouse(kEventMouseUp, {500, 700}, kEventMouseButtonPrimary, 0);
    HeadlessWindowing::postMouse(kEventMouseUp, {500, 700}, kEventMouseButtonPrimary, 0);
    pump();
    EXPECT_EQ("up", joined(callLog));  // the second up, outside and uncaptured, goes to the application
    // One down was followed by two ups; the extra one must not upset the button state.
    EXPECT_EQ(0, HeadlessWindowing::buttonsDown());
}

TEST_F(HeadlessWindowTest, RemovedHandlerIsNotCalledEvenMidDispatch)
{
    WindowRef window = makeWindow(kDocumentWindowClass, {100, 100, 200, 200});
    // Static because the lambda below has to convert to a plain function pointer, which it can
    // only do without captures.
    static EventHandlerRef victim = nullptr;
    auto remover = [](EventHandlerCallRef, EventRef, void*) -> EventStatus {
        callLog.push_back("remover");
        removeEventHandler(victim);
        return eventNotHandledErr;
    };
    TestHandler v{"victim"};
    const EventTypeSpec type{kEventClassWindow, kEventWindowActivated};
    installEventHandler(getWindowEventTarget(window), recordingHandler, std::span(&type, 1), &v, &victim);
    // Installed after the victim and therefore called first. It removes the victim while the event
    // is on its way and then declines, so the dispatch goes on to the place where the victim stood
    // and must skip it.
    installEventHandler(getWindowEventTarget(window), remover, std::span(&type, 1), nullptr, nullptr);
    callLog.clear();
    activateWindow(window, true);
    // Nothing is pumped before this check: activateWindow has to send its event before it returns.
    EXPECT_EQ("remover", joined(callLog));
}

TEST_F(HeadlessWindowTest, HandlerTypesCanBeAddedAndRemoved)
{
    TestHandler h{"h"};
    EventHandlerRef ref = nullptr;
    // An empty list of types is accepted; the handler is installed but gets no events until types
    // are added.
    installEventHandler(getApplicationEventTarget(), recordingHandler, {}, &h, &ref);
    const EventTypeSpec dragged{kEventClassMouse, kEventMouseDragged};
    EventRef event = PlatformEvent::create(kEventClassMouse, kEventMouseDragged);
    callLog.clear();
    sendEventToEventTarget(event, getApplicationEventTarget());
    addEventTypesToHandler(ref, std::span(&dragged, 1));
    sendEventToEventTarget(event, getApplicationEventTarget());
    removeEventTypesFromHandler(ref, std::span(&dragged, 1));
    sendEventToEventTarget(event, getApplicationEventTarget());
    event->release();
    // The event is sent three times: before the type is added, while it is registered and after it
    // is removed. Only the second send reaches the handler.
    EXPECT_EQ("h", joined(callLog));
}

// --- Queue ---

TEST_F(HeadlessWindowTest, ReceiveFiltersLeavesInQueueAndFlushes)
{
    HeadlessWindowing::postMouse(kEventMouseMoved, {10, 10}, 0, 0);
    HeadlessWindowing::postKey(kEventRawKeyDown, 12, 'q', 0);
    HeadlessWindowing::postApplication(kEventAppActivated);
    ASSERT_EQ(3u, getNumEventsInQueue());

    const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyUp}};
    EventRef peeked = nullptr;
    // The mouse move stands before the key in the queue. The filter passes over it without
    // removing it.
    ASSERT_EQ(noErr, receiveNextEvent(keys, kEventDurationNoWait, EventPull::LeaveInQueue, &peeked));
    EXPECT_EQ(kEventClassKeyboard, peeked->getClass());
    EXPECT_EQ(3u, getNumEventsInQueue());

    EventRef taken = nullptr;
    ASSERT_EQ(noErr, receiveNextEvent(keys, kEventDurationNoWait, EventPull::Remove, &taken));
    // Removing yields the very event that was peeked at. Only the removed event is released below;
    // the peeked pointer gets no release of its own.
    EXPECT_EQ(peeked, taken);
    EXPECT_EQ(2u, getNumEventsInQueue());
    // This has to come before the release, since the call is given the event itself.
    EXPECT_EQ(eventNotInQueueErr, removeEventFromQueue(taken));
    taken->release();
    EXPECT_EQ(eventLoopTimedOutErr, receiveNextEvent(keys, kEventDurationNoWait, EventPull::Remove, &taken));
    // A wait that times out sets the result to null, so taken no longer points at the event
    // released above.
    EXPECT_EQ(nullptr, taken);

    const EventTypeSpec moved{kEventClassMouse, kEventMouseMoved};
    // Takes out the mouse move alone; the application event stays for the next receive.
    flushEventsMatchingListFromQueue(std::span(&moved, 1));
    ASSERT_EQ(1u, getNumEventsInQueue());
    // An empty type list matches events of any type.
    ASSERT_EQ(noErr, receiveNextEvent({}, kEventDurationNoWait, EventPull::Remove, &taken));
    EXPECT_EQ(kEventClassApplication, taken->getClass());
    taken->release();
}

TEST_F(HeadlessWindowTest, HighPriorityGoesFirstAndAnEventIsQueuedOnce)
{
    EventRef low = PlatformEvent::create(kEventClassApplication, kEventAppActivated);
    EventRef high = PlatformEvent::create(kEventClassApplication, kEventAppDeactivated);
    EXPECT_EQ(noErr, postEventToQueue(low, EventPriority::Low));
    // An event can be in the queue only once. The second post is refused and leaves the first in
    // place, as the removal below shows.
    EXPECT_EQ(eventAlreadyPostedErr, postEventToQueue(low));
    EXPECT_EQ(noErr, postEventToQueue(high, EventPriority::High));
    EventRef first = nullptr;
    // high was posted after low and still comes out first, so priority goes before the order of
    // posting.
    receiveNextEvent({}, 0, EventPull::Remove, &first);
    EXPECT_EQ(high, first);
    // high is released twice, once for the reference that came with its removal and once for the
    // one from create. low is released once, since removeEventFromQueue hands no reference back.
    first->release();
    EXPECT_EQ(noErr, removeEventFromQueue(low));
    EXPECT_EQ(0u, getNumEventsInQueue());
    low->release();
    high->release();
}

TEST_F(HeadlessWindowTest, AWaitTimesOutInVirtualTimeWithoutSleeping)
{
    const EventTime start = getCurrentEventTime();
    EventRef event = nullptr;
    // With nothing queued, the wait moves the virtual clock straight to its deadline instead of
    // sleeping, so 30 seconds pass at once.
    EXPECT_EQ(eventLoopTimedOutErr, receiveNextEvent({}, 30.0, EventPull::Remove, &event));
    EXPECT_DOUBLE_EQ(start + 30.0, getCurrentEventTime());
}

TEST_F(HeadlessWindowTest, APostFromAnotherThreadEndsARealWait)
{
    // On the virtual clock the wait would jump to its time-out before the other thread could post.
    HeadlessWindowing::useRealClock();
    std::thread poster([] {
        // Gives the test's thread time to enter its wait. Should the post come first after all,
        // the event is found in the queue and the test still passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        HeadlessWindowing::postApplication(kEventAppActivated);
    });
    EventRef event = nullptr;
    const EventTime start = getCurrentEventTime();
    // Only the post ends the wait: its time-out lies beyond any machine's delay.
    EXPECT_EQ(noErr, receiveNextEvent({}, 120.0, EventPull::Remove, &event));
    EXPECT_LT(getCurrentEventTime() - start, 120.0);
    // The checks above are EXPECTs, which do not leave the test, so the join is reached even when
    // one fails. Destroying a thread that has not been joined would end the program.
    poster.join();
    if (event != nullptr)
        event->release();
}

// --- Timers and the clock ---

std::vector<double> fireTimes;

// Notes the event clock at each firing. Tests that use it clear fireTimes first, because the list
// is shared between them.
void recordFire(EventLoopTimerRef, void*)
{
    fireTimes.push_back(getCurrentEventTime());
}

TEST_F(HeadlessWindowTest, TenMillisecondTimerFiresFourTimesInsideOneWait)
{
    fireTimes.clear();
    const EventTime start = getCurrentEventTime();
    EventLoopTimerRef timer = nullptr;
    // First fires after 10 ms and then every 10 ms, so at 10, 20, 30 and 40. The next time, 50,
    // lies beyond the wait of 45.
    ASSERT_EQ(noErr, installEventLoopTimer(0.010, 0.010, recordFire, nullptr, &timer));
    EventRef event = nullptr;
    // Timers run inside the wait but do not end it: only an event or the time-out does.
    EXPECT_EQ(eventLoopTimedOutErr, receiveNextEvent({}, 0.045, EventPull::Remove, &event));
    ASSERT_EQ(4u, fireTimes.size());
    // Compared with a tolerance because 0.010 has no exact binary form and the repeated sums carry
    // small rounding errors.
    for (size_t i = 0; i < fireTimes.size(); ++i)
        EXPECT_NEAR(0.010 * double(i + 1), fireTimes[i] - start, 1e-9) << "fire " << i;
    EXPECT_NEAR(0.045, getCurrentEventTime() - start, 1e-9);
    removeEventLoopTimer(timer);
}

TEST_F(HeadlessWindowTest, OneShotTimerFiresOnceAndTimersFireInTimeOrder)
{
    static std::vector<std::string> order;
    // A static keeps its contents if the test is run again in the same process.
    order.clear();
    auto slow = [](EventLoopTimerRef, void*) { order.push_back("slow"); };
    auto fast = [](EventLoopTimerRef, void*) { order.push_back("fast"); };
    // An interval of 0 makes a timer fire once. It is installed before the faster one, so the
    // order below must come from the times and not from the installation.
    installEventLoopTimer(0.030, 0, slow, nullptr, nullptr);
    // The first firing comes after 10 ms and the later ones 15 ms apart; the one due at 55 falls
    // outside the 50 ms wait.
    installEventLoopTimer(0.010, 0.015, fast, nullptr, nullptr);
    EventRef event = nullptr;
    receiveNextEvent({}, 0.050, EventPull::Remove, &event);
    // fast at 10, 25, 40; slow once at 30.
    EXPECT_EQ((std::vector<std::string>{"fast", "fast", "slow", "fast"}), order);
}

TEST_F(HeadlessWindowTest, TimerRemovedInItsCallbackStopsAndNeverFiresInsideItself)
{
    struct Count
    {
        int fires = 0;
        int nested = 0;
    } count;
    auto proc = [](EventLoopTimerRef timer, void* data) {
        auto* c = static_cast<Count*>(data);
        ++c->fires;
        // A modal loop inside the callback: other timers fire, this one does not.
        EventRef event = nullptr;
        // At an interval of 10 ms this timer comes due several times within the 50 ms, but it must
        // not be entered again while its callback is still running. Its count therefore rises by
        // one for each call that has returned.
        receiveNextEvent({}, 0.050, EventPull::Remove, &event);
        if (c->fires == 2)
            removeEventLoopTimer(timer);
    };
    auto nested = [](EventLoopTimerRef, void* data) { ++static_cast<Count*>(data)->nested; };
    installEventLoopTimer(0.010, 0.010, proc, &count, nullptr);
    EventLoopTimerRef inner = nullptr;
    installEventLoopTimer(0.020, 0.020, nested, &count, &inner);
    EventRef event = nullptr;
    receiveNextEvent({}, 0.500, EventPull::Remove, &event);
    // The second call removes its own timer from inside the callback, and the rest of the 500 ms
    // wait brings no third.
    EXPECT_EQ(2, count.fires);
    // At one firing every 20 ms, the inner timer comes due about 25 times in 500 ms, so this is a
    // loose bound.
    EXPECT_GT(count.nested, 2);
    // The inner timer holds a pointer to the local count, so it has to go before the test returns.
    // The outer one has already removed itself.
    removeEventLoopTimer(inner);
}

TEST_F(HeadlessWindowTest, TimerCanBeRescheduledAndPaused)
{
    fireTimes.clear();
    const EventTime start = getCurrentEventTime();
    EventLoopTimerRef timer = nullptr;
    installEventLoopTimer(0.010, 0, recordFire, nullptr, &timer);
    // The new time counts from now and replaces the 10 ms given at installation, so the only
    // firing comes at 100 ms.
    setEventLoopTimerNextFireTime(timer, 0.100);
    EventRef event = nullptr;
    receiveNextEvent({}, 0.200, EventPull::Remove, &event);
    ASSERT_EQ(1u, fireTimes.size());
    EXPECT_NEAR(0.100, fireTimes[0] - start, 1e-9);
    // A one-shot timer that has fired stays installed and can be set again. Forever parks it, so
    // the next second passes without a firing.
    setEventLoopTimerNextFireTime(timer, kEventDurationForever);
    receiveNextEvent({}, 1.0, EventPull::Remove, &event);
    EXPECT_EQ(1u, fireTimes.size());
    EXPECT_EQ(noErr, removeEventLoopTimer(timer));
    // A timer that is already gone is refused with an error, so a second removal does no harm.
    EXPECT_EQ(paramErr, removeEventLoopTimer(timer));
}

TEST_F(HeadlessWindowTest, TickCountRunsAtSixtyHertz)
{
    HeadlessWindowing::useVirtualClock(10.0);
    // 10 seconds at 60 ticks each are 600; the half second added next brings 30 more.
    EXPECT_EQ(600u, tickCount());
    HeadlessWindowing::advanceClock(0.5);
    EXPECT_EQ(630u, tickCount());
    // Stops a millionth of a second short of the next tick. The clock then stands at about
    // 630.99994 ticks, which must be cut to 630 and not rounded to 631.
    HeadlessWindowing::advanceClock(1.0 / 60.0 - 1e-6);
    EXPECT_EQ(630u, tickCount());
    EXPECT_NEAR(10.5 + 1.0 / 60.0 - 1e-6, getCurrentEventTime(), 1e-8);
}

// Runs without the headless fixture, so it sees the backend that is selected when no fixture has
// set anything up.
TEST(WindowBackendTest, OnlyTheHeadlessBackendExistsYet)
{
    EXPECT_EQ(WindowBackendKind::Headless, selectedWindowBackend());
}

}  // namespace
}  // namespace tw::platform::test
