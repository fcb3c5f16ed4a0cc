/*
 * Checks how events on a view start, stop and replace handlers, using a log of calls or animations
 * ticked by hand, so no test waits for real time. A UIEventCollection keeps an entry for a view;
 * the entry owns its handlers and records the one that is running, which gives way when another
 * starts. The fixture offers a collection and a log of its own, but the mouse test and the test of
 * a destroyed view use the global collection, because that is where windows and views report.
 */
#include "skin/UIEventCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/views/UTimer.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "skin/FSwitchNode.h"
#include "skin/SkinElementTestSupport.h"
#include "skin/UIDescription.h"
#include "skin/UIEventHandler.h"

namespace event_collection_test {

// A handler that writes what happens to it into a shared log.
class LoggingHandler : public UIEventHandler
{
public:
    LoggingHandler(const char* name, std::vector<std::string>& log) : name(name), log(log) { ++alive; }
    ~LoggingHandler() override { --alive; }
    void start() override { log.push_back(name + ".start"); }
    // Notes whether the stop was meant at once or for the end of the cycle. It does not call
    // finished(), so the entry goes on recording this handler as running until a test calls it.
    void stop(bool immediately) override { log.push_back(name + (immediately ? ".stop(now)" : ".stop(cycle)")); }

    // Shared by the whole test program, so tests compare it with a value taken at their start and
    // not with 0.
    static inline int alive = 0;
    std::string name;
    // Only a reference, so the log has to outlive any use the handler makes of it.
    std::vector<std::string>& log;
};

// An animation of a fixed number of ticks; a requested stop ends it at the
// next tick. Ticks come from the test (virtual time).
class TickedAnimation : public UAnimation
{
public:
    TickedAnimation(CmObject* target, int32 ticks) : UAnimation(target, 10), ticks(ticks) {}
    // Reloads the count, so the same object can be played again after it has ended.
    bool start() override
    {
        left = ticks;
        return true;
    }
    // With three ticks the calls leave 2, 1 and 0, so the third one returns false and ends the
    // run. Once a stop is requested the left side decides alone and the count is not touched.
    bool step() override { return !isStopping() && --left > 0; }

    int32 ticks;
    int32 left = 0;
};

// A window as good as shown, without a platform window behind it.
class ShownWindow : public UWindow
{
public:
    using UWindow::UWindow;
    bool isVisible() override { return true; }
};

// Plays the part of the timer by sending the animation a Timer message that carries its own timer.
// An animation without a timer is left alone, so a tick too many does no harm.
void tick(UAnimation* animation)
{
    if (!animation->getTimer())
        return;
    FMessage message("Timer");
    message.setObjectAttr("Timer", animation->getTimer(), 0);
    animation->notify(&message);
}

class UIEventCollectionTest : public testing::Test
{
protected:
    // Gives a bare pointer that addHandler takes over, even when it refuses the handler.
    LoggingHandler* handler(const char* name) { return new LoggingHandler(name, log); }

    // Members are destroyed in reverse order, so the log goes before the collection. A handler
    // still in the collection by then would refer to a log that is gone, which is why a view has
    // to be removed before its test ends.
    UIEventCollection events;
    std::vector<std::string> log;
};

TEST_F(UIEventCollectionTest, AHandlerThatStartsPreemptsTheRunningOne)
{
    UView view(URect(0, 0, 20, 20));
    // The view has no entry yet, and firing at it answers false.
    EXPECT_FALSE(events.fireEvent(&view, UIEventCollection::kOnSwitchOn));
    events.addHandler(&view, UIEventCollection::kOnSwitchOn, handler("on"));
    events.addHandler(&view, UIEventCollection::kOnSwitchOff, handler("off"));

    EXPECT_TRUE(events.fireEvent(&view, UIEventCollection::kOnSwitchOn));
    // The same event again restarts its handler without stopping it.
    EXPECT_TRUE(events.fireEvent(&view, UIEventCollection::kOnSwitchOn));
    EXPECT_TRUE(events.fireEvent(&view, UIEventCollection::kOnSwitchOff));
    // An event without a handler lets the running one end its cycle, and
    // the running one stays recorded.
    EXPECT_TRUE(events.fireEvent(&view, UIEventCollection::kOnMouseDown));
    // -1 names no event and is treated like an event without a handler, which gives the second
    // off.stop(cycle) in the log. Both calls answer true although nothing starts.
    EXPECT_TRUE(events.fireEvent(&view, -1));
    EXPECT_EQ(log, (std::vector<std::string>{"on.start", "on.start", "on.stop(now)", "off.start", "off.stop(cycle)",
                                             "off.stop(cycle)"}));
    UIEventEntry* entry = events.getEntry(&view);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getRunning(), entry->getHandler(UIEventCollection::kOnSwitchOff));
    // A handler that finishes clears the running one.
    entry->getRunning()->finished();
    EXPECT_EQ(entry->getRunning(), nullptr);
    log.clear();
    // With nothing recorded as running there is no handler to stop, so the log stays empty.
    events.fireEvent(&view, UIEventCollection::kOnMouseUp);
    EXPECT_TRUE(log.empty());
    events.removeView(&view);
}

TEST_F(UIEventCollectionTest, EntriesOwnTheirHandlersUntilTheViewGoes)
{
    const int before = LoggingHandler::alive;
    auto* view = new UView(URect(0, 0, 20, 20));
    events.addHandler(view, 0, handler("a"));
    // A second handler for the same event replaces the first and destroys it: the number alive
    // grows by one, not by two.
    events.addHandler(view, 0, handler("b"));
    EXPECT_EQ(LoggingHandler::alive, before + 1);
    // Event 6 and the null view are both refused. The count shows that the refused handlers are
    // destroyed as well, so the caller must not delete them.
    EXPECT_FALSE(events.addHandler(view, 6, handler("c")));
    EXPECT_FALSE(events.addHandler(nullptr, 0, handler("d")));
    EXPECT_EQ(LoggingHandler::alive, before + 1);
    events.setCurrentView(view);
    // Destroys the entry with its handlers and also clears the current view, which was this one.
    // The view itself lives on and is released by the test.
    events.removeView(view);
    EXPECT_EQ(LoggingHandler::alive, before);
    EXPECT_EQ(events.getEntry(view), nullptr);
    EXPECT_EQ(events.getCurrentView(), nullptr);
    view->release();

    // A destroyed view leaves the global collection by itself.
    UIEventCollection* global = UIEventCollection::getGlobal();
    ASSERT_NE(global, nullptr);
    auto* doomed = new UView(URect(0, 0, 5, 5));
    // Kept only as a key for the lookup after the release; by then it must not be dereferenced.
    const UView* address = doomed;
    global->addHandler(doomed, 4, handler("g"));
    ASSERT_NE(global->getEntry(doomed), nullptr);
    doomed->release();
    EXPECT_EQ(global->getEntry(const_cast<UView*>(address)), nullptr);
    EXPECT_EQ(LoggingHandler::alive, before);
}

TEST_F(UIEventCollectionTest, TheEntryUnderAPointIsTheBackMostVisibleOne)
{
    // Only views in a shown window are visible.
    UController controller;
    auto* window = new ShownWindow(URect(0, 0, 200, 200), 0, "w");
    UView& root = *window;
    auto* back = new UView(URect(10, 10, 60, 60), "back");
    auto* front = new UView(URect(30, 30, 80, 80), "front");
    auto* hidden = new UView(URect(0, 0, 200, 200), "hidden");
    auto* group = new UView(URect(100, 100, 200, 200), "group");
    auto* deep = new UView(URect(10, 10, 30, 30), "deep");
    hidden->hide();
    root.addSubView(hidden);
    root.addSubView(back);
    root.addSubView(front);
    root.addSubView(group);
    group->addSubView(deep);
    // The root gets a handler too, so the null answer at (5, 5) cannot come from a missing entry.
    for (UView* view : {static_cast<UView*>(&root), back, front, hidden, group, deep})
        events.addHandler(view, 0, handler(view->getName().text()));

    // (40, 40) lies in back, 10 to 60, and in front, 30 to 80; back was added first and wins. (70,
    // 70) is outside back, so front answers. hidden covers the whole window and was added before
    // both, but is passed over because it is not visible.
    EXPECT_EQ(events.findEntryAt(&root, UPoint(40, 40)), events.getEntry(back));
    EXPECT_EQ(events.findEntryAt(&root, UPoint(70, 70)), events.getEntry(front));
    // deep starts at (10, 10) within group, whose corner is (100, 100), so it covers 110 to 130
    // seen from the root. (115, 115) hits both and the inner view is preferred; (150, 150) hits
    // group alone.
    EXPECT_EQ(events.findEntryAt(&root, UPoint(115, 115)), events.getEntry(deep));
    EXPECT_EQ(events.findEntryAt(&root, UPoint(150, 150)), events.getEntry(group));
    // The view searched is never a candidate itself.
    EXPECT_EQ(events.findEntryAt(&root, UPoint(5, 5)), nullptr);
    for (UView* view : {static_cast<UView*>(&root), back, front, hidden, group, deep})
        events.removeView(view);
    window->release();
}

TEST_F(UIEventCollectionTest, MouseEventsReachHandlersOnlyWhenDispatchIsOn)
{
    UController controller;
    auto* window = new ShownWindow(URect(100, 100, 300, 300), 0, "w");
    auto* hot = new UView(URect(10, 10, 60, 60), "hot");
    auto* cold = new UView(URect(100, 10, 150, 60), "cold");
    window->addSubView(hot);
    window->addSubView(cold);
    UIEventCollection* global = UIEventCollection::getGlobal();
    ASSERT_NE(global, nullptr);
    global->addHandler(hot, UIEventCollection::kOnMouseOver, handler("over"));
    global->addHandler(hot, UIEventCollection::kOnMouseOut, handler("out"));
    global->addHandler(hot, UIEventCollection::kOnMouseDown, handler("down"));

    // As ToneWright leaves it: the window's clicks start nothing.
    ASSERT_FALSE(global->mouseDispatch);
    window->onMouseMove(UPoint(20, 20));
    window->onMouseDown(UPoint(20, 20));
    EXPECT_TRUE(log.empty());

    // This switch belongs to the global collection and outlives the test, so it is set back to
    // false at the end.
    global->mouseDispatch = true;
    window->onMouseMove(UPoint(20, 20));
    window->onMouseMove(UPoint(25, 25));
    window->onMouseDown(UPoint(20, 20));
    window->onMouseMove(UPoint(120, 20));
    // The second move stays within hot and logs nothing. Each later start first stops the handler
    // before it: down stops over, and out stops down. cold has no handlers, so moving onto it adds
    // nothing after out.start.
    EXPECT_EQ(log, (std::vector<std::string>{"over.start", "over.stop(now)", "down.start", "down.stop(now)", "out.start"}));
    // The current view is the one under the mouse, whether or not it has handlers.
    EXPECT_EQ(global->getCurrentView(), cold);
    // The hovered view going makes the next move a new entry.
    window->removeSubView(cold);
    // Taking the view out of the window leaves the test with a reference to give up.
    cold->release();
    EXPECT_EQ(global->getCurrentView(), nullptr);
    global->mouseDispatch = false;
    window->release();
}

TEST_F(UIEventCollectionTest, AnAnimationEndsItsCycleOrStopsAtOnceInVirtualTime)
{
    UController controller;
    UView view(URect(0, 0, 20, 20));
    auto* source = new UDIBitmap(UPoint(4, 4), 32);
    auto* animated = new UAnimatedBitmap(source);
    // The animated bitmap keeps the source alive from here on.
    source->release();
    auto* off = new TickedAnimation(&view, 3);
    auto* on = new TickedAnimation(&view, 3);
    off->setFlags(0x11);  // repeats
    // Both executors share one bitmap, so its current animation tells which of them is playing.
    events.addHandler(&view, UIEventCollection::kOnSwitchOff, new UAnimationExecutor(off, animated));
    events.addHandler(&view, UIEventCollection::kOnSwitchOn, new UAnimationExecutor(on, animated));
    UIEventEntry* entry = events.getEntry(&view);

    events.fireEvent(&view, UIEventCollection::kOnSwitchOff);
    EXPECT_TRUE(off->isRunning());
    EXPECT_EQ(animated->getAnimation(), off);
    // One tick brings the count from 3 to 2, so off is in the middle of its cycle when the next
    // event arrives.
    tick(off);
    // Clicking on while "off" plays stops it at once and starts "on".
    events.fireEvent(&view, UIEventCollection::kOnSwitchOn);
    EXPECT_FALSE(off->isRunning());
    EXPECT_TRUE(on->isRunning());
    EXPECT_EQ(animated->getAnimation(), on);
    // Three ticks use up the count. step() returns false at the third, and on ends without any
    // stop request.
    for (int i = 0; i < 3; ++i)
        tick(on);
    // Ended by itself: the bitmap draws its source and the entry forgets it.
    EXPECT_FALSE(on->isRunning());
    EXPECT_EQ(animated->getAnimation(), nullptr);
    EXPECT_EQ(entry->getRunning(), nullptr);

    // An event without a handler lets a repeating animation end its cycle.
    events.fireEvent(&view, UIEventCollection::kOnSwitchOff);
    tick(off);
    events.fireEvent(&view, UIEventCollection::kOnMouseUp);
    // The stop for the end of the cycle is only a request: off still runs and stays recorded. The
    // next tick finds isStopping() true, so step() returns false although the animation repeats.
    EXPECT_TRUE(off->isRunning());
    EXPECT_EQ(entry->getRunning(), entry->getHandler(UIEventCollection::kOnSwitchOff));
    tick(off);
    EXPECT_FALSE(off->isRunning());
    EXPECT_EQ(entry->getRunning(), nullptr);
    events.removeView(&view);
    animated->release();
}

TEST_F(UIEventCollectionTest, SwitchTextsAttachAnimationsAndNoScriptsWithoutAContext)
{
    using skintest::parseNode;
    UController controller;
    UIDescription description;
    UView view(URect(0, 0, 20, 20));
    auto* source = new UDIBitmap(UPoint(4, 4), 32);
    auto* animated = new UAnimatedBitmap(source);
    source->release();

    auto node = parseNode(FSwitchNode::kKind, {{"onSwitchon", "blend"},
                                               {"onSwitchoff", "script:off"},
                                               {"onMousedown", "inline:x = 1"},
                                               {"onMouseup", "no such animation"},
                                               {"onMouseover", " inline:x = 1"}});
    // Borrowed from node, which has to stay alive as long as element is used.
    const auto* element = static_cast<const FSwitchNode*>(node.get());
    EXPECT_TRUE(UIEventCollection::takesHandlers(element));
    // The result is the number of handlers attached, here one of five texts: blend names an
    // animation. The script: and inline: texts would need a script context, the unknown name finds
    // no animation, and the text with a leading blank attaches nothing either.
    EXPECT_EQ(events.addSwitchHandlers(&view, element, &description, animated), 1);
    UIEventEntry* entry = events.getEntry(&view);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getHandler(UIEventCollection::kOnSwitchOn)->isA("UAnimationExecutor"));
    // Index 4 is missing from the list because the executor just checked sits there; the other
    // events must have stayed empty.
    for (int32 event : {0, 1, 2, 3, 5})
        EXPECT_EQ(entry->getHandler(event), nullptr) << event;
    // Removes the entry, so that the call without a bitmap starts from a view that has none.
    events.removeView(&view);

    // Without an animated bitmap (a switch with a title) nothing attaches.
    EXPECT_EQ(events.addSwitchHandlers(&view, element, &description, nullptr), 0);
    // Nothing was attached, so no entry may have been made either.
    EXPECT_EQ(events.getEntry(&view), nullptr);

    // Two switches that take no handlers: one has no event texts, and the other has style scheme,
    // which rules them out in spite of its onSwitchon text.
    auto plain = parseNode(FSwitchNode::kKind, {{"bitmap", "b"}});
    EXPECT_FALSE(UIEventCollection::takesHandlers(static_cast<const FSwitchNode*>(plain.get())));
    auto scheme = parseNode(FSwitchNode::kKind, {{"style", "scheme"}, {"onSwitchon", "blend"}});
    EXPECT_FALSE(UIEventCollection::takesHandlers(static_cast<const FSwitchNode*>(scheme.get())));
    animated->release();
}

}  // namespace event_collection_test
