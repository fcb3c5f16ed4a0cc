// Scripted drags over headless windows: which views are asked in which
// order, the axis constraint in the source view, auto-scroll every 10 ms,
// the feedback, the drop's result, and the package's own state.
#include <gtest/gtest.h>

#include "DragTestSupport.h"
#include "gui/layout/UScrollView.h"

namespace {

using Kind = tp::DragStep::Kind;

class UDragPackTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        tp::HeadlessDrag::reset();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    void TearDown() override
    {
        tp::HeadlessDrag::reset();
        HandledWindowFixture::TearDown();
    }
    // The view's local point in global coordinates.
    static UPoint global(UView* view, int32 h, int32 v)
    {
        UPoint p(h, v);
        view->localToGlobal(p);
        return p;
    }
    tp::DragStep at(Kind kind, UView* view, int32 h, int32 v, uint32 modifiers = 0)
    {
        // Scripts are written in a view's own coordinates, while the steps need global ones. The
        // point may lie outside the view, as long as the test wants the mouse there.
        const UPoint p = global(view, h, v);
        return step(kind, window, p.h, p.v, modifiers);
    }
    // The controller's mouse where a drag starts, as a click there leaves it.
    void pressAt(UView* view, int32 h, int32 v)
    {
        controller->setMouseLocation(global(view, h, v));
    }

    DocWindow* window = nullptr;
    EventLog log;
};

TEST_F(UDragPackTest, NestedViewsAreAskedTopMostFirstAndLeftAsTheMouseMoves)
{
    // The parent refuses, so the search goes on into its subviews. The two children overlap
    // between 30 and 60 on both axes, and only the upper one answers 2, so the result of the drag
    // also tells which of them took the drop.
    auto* parent = new DragView(URect(10, 10, 150, 130), "parent", &log, false);
    auto* lower = new DragView(URect(10, 10, 60, 60), "lower", &log);
    auto* upper = new DragView(URect(30, 30, 100, 100), "upper", &log, true, true, 2);
    window->addSubView(parent);
    parent->addSubView(lower);
    parent->addSubView(upper);  // added last: on top

    auto* object = new CmString("dragged");
    pressAt(parent, 5, 5);
    UDragPack pack(object, parent, 0);
    // The pack took a reference of its own; from here on the object lives as long as the pack.
    object->release();
    // At 40,40 both children lie under the mouse and the upper one sees 10,10. At 20,20 only the
    // lower one does, also at 10,10, while the upper one is left at 20 - 30 = -10 on both axes.
    tp::HeadlessDrag::setScript({at(Kind::Enter, parent, 40, 40), at(Kind::Within, parent, 40, 40),
                                 at(Kind::Within, parent, 20, 20), at(Kind::Drop, parent, 20, 20)});
    EXPECT_EQ(pack.trackDrag(), 1);
    // The parent is asked again after each change of target although it refused before, but not on
    // each move. A drop is followed by a leave to the same view.
    EXPECT_EQ(log, (EventLog{"parent enter 40,40", "upper enter 10,10", "upper over 10,10", "upper leave -10,-10",
                             "parent enter 20,20", "lower enter 10,10", "lower over 10,10", "lower drop 10,10",
                             "lower leave 10,10"}));
    EXPECT_EQ(lower->dropped, (std::vector<std::string>{"text dragged"}));
    EXPECT_EQ(UDragPack::getCurrent(), &pack) << "an own drag stays current until its owner ends it";
    // The drag may hold references while it runs, but must give them all back: a pack on the stack
    // can't outlive this function.
    EXPECT_EQ(pack.getRefCount(), 1);
}

TEST_F(UDragPackTest, AnAcceptingParentOrADisabledViewHidesItsSubViews)
{
    for (const bool disabled : {false, true})
    {
        SCOPED_TRACE(disabled ? "disabled" : "accepting");
        log.clear();
        // In the disabled round the parent also refuses, which would normally send the question on
        // to the child. An empty log therefore shows that the flag alone keeps the drag away from
        // the whole branch.
        auto* parent = new DragView(URect(10, 10, 150, 130), "parent", &log, !disabled);
        auto* child = new DragView(URect(10, 10, 60, 60), "child", &log);
        window->addSubView(parent);
        parent->addSubView(child);
        if (disabled)
            parent->setViewFlag(UView::kDisabled, true);
        pressAt(parent, 5, 5);
        // No object is needed: which view is asked depends on the point and the views, not on the
        // contents.
        UDragPack pack(nullptr, parent, 0);
        tp::HeadlessDrag::setScript({at(Kind::Enter, parent, 20, 20), at(Kind::Within, parent, 20, 20),
                                     at(Kind::Cancel, parent, 20, 20)});
        EXPECT_EQ(pack.trackDrag(), 0);
        if (disabled)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_EQ(log, (EventLog{"parent enter 20,20", "parent over 20,20", "parent leave 20,20"}));
        // Taken out and released so that the next round's parent is the only one in the window.
        window->removeSubView(parent);
        parent->release();
    }
}

TEST_F(UDragPackTest, MovesInTheSourceViewKeepToOneAxis)
{
    constexpr uint32 kCommand = tp::cmdKey;
    struct Move
    {
        int32 h, v;
        uint32 modifiers;
    };
    struct Case
    {
        const char* name;
        int32 options;
        std::vector<Move> moves;
        EventLog expected;
    };
    // All moves are measured from the press at 50,50. At 60,52 the way across is 10 and down 2, so
    // v is held at 50. At 62,80 down would win, 30 to 12, but the held key keeps the first choice.
    // Letting go at 64,90 frees both axes, and pressing again at 66,95 decides anew, 45 to 16, so
    // h is held at 50.
    const Case cases[] = {
        {"the axis stays while the key is held",
         UDragPack::kConstrain,
         {{60, 52, kCommand}, {62, 80, kCommand}, {64, 90, 0}, {66, 95, kCommand}},
         {"source over 60,50", "source over 62,50", "source over 64,90", "source over 50,95"}},
        {"a tie keeps to the vertical",
         UDragPack::kConstrainToo,
         {{60, 60, kCommand}},
         {"source over 50,60"}},
        {"always constrained: decided afresh on every move",
         UDragPack::kConstrain | UDragPack::kAlwaysConstrain,
         {{60, 52, 0}, {52, 80, 0}},
         {"source over 60,50", "source over 50,80"}},
        {"without the option the key does nothing", 0, {{60, 52, kCommand}}, {"source over 60,52"}},
        {"never over another view", UDragPack::kConstrain, {{220, 52, kCommand}}, {"other over 20,52"}},
    };
    // The two views stand side by side without overlapping: 220,52 in the source is 230,62 in the
    // window, which is 20,52 in the other view. There v stays 52 although the key is held.
    auto* source = new DragView(URect(10, 10, 200, 180), "source", &log);
    auto* other = new DragView(URect(210, 10, 290, 180), "other", &log);
    window->addSubView(source);
    window->addSubView(other);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // The press comes before the pack is made, since the pack takes its start point, and with
        // it the origin of the constraint, from the controller's mouse.
        pressAt(source, 50, 50);
        UDragPack pack(nullptr, source, c.options);
        // The move at the start point makes the source the target before the moves that matter.
        // Its own line is filtered out of the log below.
        std::vector<tp::DragStep> script{at(Kind::Enter, source, 50, 50), at(Kind::Within, source, 50, 50)};
        for (const Move& m : c.moves)
            script.push_back(at(Kind::Within, source, m.h, m.v, m.modifiers));
        script.push_back(at(Kind::Cancel, source, 0, 0));
        tp::HeadlessDrag::setScript(script);
        pack.trackDrag();
        EventLog overs;
        for (const auto& line : log)
            if (line.find(" over ") != std::string::npos && line != "source over 50,50")
                overs.push_back(line);
        EXPECT_EQ(overs, c.expected);
    }
}

TEST_F(UDragPackTest, TheFeedbackIsShownMovedHiddenAndDeleted)
{
    auto* target = new DragView(URect(10, 10, 200, 180), "target", &log);
    window->addSubView(target);
    // The feedback passes to the pack, which deletes it when the drag is over; the test must not
    // delete it.
    target->feedbackToGive = new LoggingFeedback(&log);
    pressAt(target, 5, 5);
    UDragPack pack(nullptr, target, 0);
    // Feedback moves are logged in global coordinates, unlike the views' own lines, so the
    // expected point is converted.
    const UPoint moved = global(target, 30, 40);
    // The mouse is reported twice at 30,40, but the feedback moves once: a step that changes
    // neither place nor keys leaves it alone.
    tp::HeadlessDrag::setScript({at(Kind::Enter, target, 20, 20), at(Kind::Within, target, 20, 20),
                                 at(Kind::Within, target, 30, 40), at(Kind::Within, target, 30, 40),
                                 at(Kind::Drop, target, 30, 40)});
    EXPECT_EQ(pack.trackDrag(), 1);
    EXPECT_EQ(matching(log, "feedback"),
              (EventLog{"feedback show", "feedback move " + std::to_string(moved.h) + "," + std::to_string(moved.v),
                        "feedback hide", "feedback deleted"}));
    EXPECT_EQ(pack.getFeedback(), nullptr);
}

TEST_F(UDragPackTest, TheFeedbackFollowsTheCopyKeyWhileTheMouseRests)
{
    auto* target = new DragView(URect(10, 10, 200, 180), "target", &log);
    window->addSubView(target);
    target->feedbackToGive = new LoggingFeedback(&log);
    pressAt(target, 5, 5);
    UDragPack pack(nullptr, target, UDragPack::kAllowCopy);
    const UPoint p = global(target, 20, 20);
    const std::string where = std::to_string(p.h) + "," + std::to_string(p.v);
    // Three ticks at one point: the key goes down, stays down and comes up. The middle one changes
    // nothing and must add no line.
    tp::HeadlessDrag::setScript({at(Kind::Enter, target, 20, 20), at(Kind::Within, target, 20, 20),
                                 at(Kind::Tick, target, 20, 20, tp::optionKey),
                                 at(Kind::Tick, target, 20, 20, tp::optionKey), at(Kind::Tick, target, 20, 20),
                                 at(Kind::Cancel, target, 20, 20)});
    pack.trackDrag();
    // Shown, then moved once as the option key goes down and once as it
    // comes up, so that it can show copy or move.
    EXPECT_EQ(matching(log, "feedback"), (EventLog{"feedback show", "feedback move " + where, "feedback move " + where,
                                                   "feedback hide", "feedback deleted"}));
}

TEST_F(UDragPackTest, ARestingMouseNearTheEdgeScrollsEveryTenMilliseconds)
{
    // The content is 1000 high in a scroll view of 100, which leaves 900 to scroll. The steps of
    // this test need at most 90, so the end of the range never cuts one short.
    auto* content = new UView(URect(0, 0, 100, 1000), "content");
    auto* scroll = new UScrollView(URect(0, 0, 100, 100), 0, 0, content);
    window->addSubView(scroll);
    auto* target = new DragView(URect(0, 0, 100, 1000), "target", &log);
    content->addSubView(target);
    target->feedbackToGive = new LoggingFeedback(&log);
    pressAt(target, 5, 5);
    UDragPack pack(nullptr, target, 0);
    // Taken from the scroll view, which stays in place, and not from the target, whose local
    // points shift with each step. The mouse thus keeps the same global point, 5 above the lower
    // edge.
    const UPoint nearBottom = global(scroll, 50, 95);
    std::vector<tp::DragStep> script{step(Kind::Enter, window, nearBottom.h, nearBottom.v),
                                     step(Kind::Within, window, nearBottom.h, nearBottom.v)};
    for (int i = 0; i < 5; ++i)
        script.push_back(step(Kind::Tick, window, nearBottom.h, nearBottom.v));
    script.push_back(step(Kind::Cancel, window, nearBottom.h, nearBottom.v));
    tp::HeadlessDrag::setScript(script);
    pack.trackDrag();
    // One step on entry, then one each 10 ms.
    const int32 position = scroll->getVerticalPosition();
    // Each step is 15. Five ticks and the step on entry make 90; one step fewer, 75, is accepted
    // as well, since the ticks are measured against the 10 ms interval.
    EXPECT_GE(position, 5 * 15);
    EXPECT_LE(position, 6 * 15);
    EXPECT_EQ(position % 15, 0);
    // Hidden during each step, so nothing of it moves with the content.
    const EventLog feedback = matching(log, "feedback");
    const size_t steps = size_t(position / 15);
    ASSERT_GE(feedback.size(), 1 + 2 * steps);
    for (size_t i = 0; i < steps; ++i)
    {
        EXPECT_EQ(feedback[1 + 2 * i], "feedback hide");
        EXPECT_EQ(feedback[2 + 2 * i], "feedback show");
    }

    // A view that takes no auto-scroll stays.
    log.clear();
    // Back at the top, the same script can run again, because its points are global and the scroll
    // view has not moved.
    scroll->setVerticalPosition(0);
    // The flag is set on the view under the mouse, not on the scroll view, which still could
    // scroll.
    target->setViewFlag(UView::kNoDragAutoScroll, true);
    UDragPack still(nullptr, target, 0);
    tp::HeadlessDrag::setScript(script);
    still.trackDrag();
    EXPECT_EQ(scroll->getVerticalPosition(), 0);
}

TEST_F(UDragPackTest, TheDropsResultIsAnsweredAndItsWindowComesToTheFront)
{
    auto* target = new DragView(URect(10, 10, 200, 180), "target", &log, true, true, 2);
    window->addSubView(target);
    DocWindow* front = makeWindow(URect(500, 100, 700, 300));
    tp::selectWindow(front->getWindowRef());
    pump();
    // Makes sure that the target's window really is behind before the drag; otherwise the check
    // after the drop would pass without anything having been raised.
    ASSERT_EQ(desktop->getFrontDocumentWindow(), front);
    pressAt(target, 5, 5);
    UDragPack pack(nullptr, target, UDragPack::kAllowCopy);
    tp::HeadlessDrag::setScript({at(Kind::Enter, target, 20, 20), at(Kind::Within, target, 20, 20),
                                 at(Kind::Drop, target, 20, 20)});
    // The answer is the value the target gives for its drop, 2, not just a sign that a drop took
    // place.
    EXPECT_EQ(pack.trackDrag(), 2);
    // The change of front window is seen by the desktop only after its events have been handled.
    pump();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), window);

    // Refused: the drop reaches no view and answers nothing.
    log.clear();
    // The view is still found under the mouse, but turns the drag down when asked, so the release
    // there counts as no drop.
    target->answerOver = false;
    UDragPack refused(nullptr, target, 0);
    tp::HeadlessDrag::setScript({at(Kind::Enter, target, 20, 20), at(Kind::Within, target, 20, 20),
                                 at(Kind::Drop, target, 20, 20)});
    EXPECT_EQ(refused.trackDrag(), 0);
    EXPECT_TRUE(matching(log, "drop").empty());
}

TEST_F(UDragPackTest, ADropMessageDeliversTheDropAndGivesBackAReference)
{
    auto* target = new DragView(URect(10, 10, 200, 180), "target", &log, true, true, 2);
    window->addSubView(target);
    DocWindow* front = makeWindow(URect(500, 100, 700, 300));
    tp::selectWindow(front->getWindowRef());
    pump();
    // No drag is tracked in this test, so the drop takes its place from the mouse set here: 30,40
    // in the target.
    pressAt(target, 30, 40);
    auto* pack = new UDragPack(nullptr, target, 0);
    pack->incRef();  // the one the message gives back
    FMessage drop("Drop");
    drop.setObjectAttr("View", target, 0);
    FMessage idle("Idle");
    // Other messages answer 1 and change nothing. The reference count checked below, 1 after
    // starting at 2, shows that only "Drop" gives a reference back.
    EXPECT_EQ(pack->notify(&idle), 1);
    pack->setDropResult(2);
    // The 0 says that the message was handled; neither the result set before nor the target's own
    // answer of 2 comes back this way.
    EXPECT_EQ(pack->notify(&drop), 0);
    EXPECT_EQ(log, (EventLog{"target drop 30,40"}));
    EXPECT_EQ(pack->getRefCount(), 1);
    pump();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), window);
    pack->release();
}

// ---- the package alone ------------------------------------------------------------------------

TEST_F(UDragPackTest, CopyNeedsTheOptionAndTheKeys)
{
    pressAt(window, 0, 0);
    UDragPack plain(nullptr, nullptr, 0);
    UDragPack copying(nullptr, nullptr, UDragPack::kAllowCopy);
    // The keys are a bit mask: 2 asks for a copy and 4 for the constraint, so 6 and 15 ask for
    // both and 1 for neither. A copy also needs kAllowCopy, while isConstrained reports the key
    // even for a pack without options.
    for (const int32 keys : {0, 1, 2, 4, 6, 15})
    {
        SCOPED_TRACE(keys);
        EXPECT_FALSE(plain.isCopy(keys));
        EXPECT_EQ(copying.isCopy(keys), (keys & 2) != 0);
        EXPECT_EQ(plain.isConstrained(keys), (keys & 4) != 0);
    }
}

TEST_F(UDragPackTest, TheGrabOffsetIsTheStartWithinTheRectangle)
{
    auto* source = new UView(URect(10, 10, 200, 180), "source");
    window->addSubView(source);
    pressAt(source, 50, 60);
    UDragPack pack(nullptr, source, 0);
    // A pack that was given no rectangle has one of 20 by 20 at the origin.
    EXPECT_EQ(pack.getRect(), URect(0, 0, 20, 20));
    EXPECT_EQ(pack.getStartPositionLocal(), UPoint(50, 60));
    pack.setRect(URect(40, 40, 80, 70));
    // The start in the source view less the rectangle's corner: 50 - 40 = 10 across and 60 - 40 =
    // 20 down.
    EXPECT_EQ(pack.getGrabOffset(), UPoint(10, 20));

    // Without a source view the start stays global.
    UDragPack loose(nullptr, nullptr, 0);
    EXPECT_EQ(loose.getStartPositionLocal(), global(source, 50, 60));
}

TEST_F(UDragPackTest, ReplacingOrRemovingAShownFeedback)
{
    pressAt(window, 0, 0);
    UDragPack pack(nullptr, nullptr, 0);
    // Nothing is logged yet: a feedback set before showFeedback waits. The pack owns it from here
    // on.
    pack.setFeedback(new LoggingFeedback(&log));
    pack.showFeedback();
    // While one is shown, its successor takes over at once. The old one is hidden and deleted
    // before the new one appears, so the two are never visible together.
    pack.setFeedback(new LoggingFeedback(&log));
    EXPECT_EQ(log, (EventLog{"feedback show", "feedback hide", "feedback deleted", "feedback show"}));
    log.clear();
    pack.removeFeedback();
    EXPECT_EQ(log, (EventLog{"feedback hide", "feedback deleted"}));
    EXPECT_TRUE(pack.getState() & UDragPack::kFeedbackShown) << "a feedback set later shows at once";
    log.clear();
    pack.setFeedback(new LoggingFeedback(&log));
    EXPECT_EQ(log, (EventLog{"feedback show"}));
    // Showing what is shown and hiding what is hidden do nothing: these three calls add a single
    // line, the first hide.
    pack.setFeedbackShown();
    pack.setFeedbackHidden();
    pack.setFeedbackHidden();
    EXPECT_EQ(log, (EventLog{"feedback show", "feedback hide"}));
}

TEST_F(UDragPackTest, ClonesShareTheObjectsButNotTheDrag)
{
    auto* object = new CmString("dragged");
    pressAt(window, 0, 0);
    // Made with new, as its last reference is released by hand below, in the middle of the test,
    // to see what ends with it.
    auto* pack = new UDragPack(object, nullptr, UDragPack::kAllowCopy);
    pack->setFeedback(new LoggingFeedback(&log));
    auto* copy = static_cast<UDragPack*>(pack->clone());
    // One reference each for the test, the pack and its clone.
    EXPECT_EQ(object->getRefCount(), 3);
    EXPECT_EQ(copy->getDragRef(), nullptr);
    EXPECT_EQ(copy->getFeedback(), nullptr);
    // The options do go over to the clone, although the drag and the feedback don't.
    EXPECT_TRUE(copy->isCopy(2));
    EXPECT_EQ(UDragPack::getCurrent(), pack);
    // The clone's end must leave alone what belongs to the pack: it stays the current one and its
    // drag stays alive. Both end with the pack itself.
    copy->release();
    EXPECT_EQ(UDragPack::getCurrent(), pack);
    EXPECT_TRUE(tp::isLiveDrag(pack->getDragRef()));
    pack->release();
    EXPECT_EQ(UDragPack::getCurrent(), nullptr);
    EXPECT_EQ(object->getRefCount(), 1);
    object->release();
}

TEST_F(UDragPackTest, ATargetDestroyedDuringTheDragIsForgotten)
{
    auto* target = new DragView(URect(10, 10, 200, 180), "target", &log);
    window->addSubView(target);
    pressAt(target, 5, 5);
    UDragPack pack(nullptr, target, 0);
    // The script has neither a drop nor a cancel, so the drag simply runs out.
    tp::HeadlessDrag::setScript({at(Kind::Enter, target, 20, 20), at(Kind::Within, target, 20, 20)});
    pack.trackDrag();
    // The script ended with a leave; go in again and take the view away.
    UDragPack::beginReceive(pack.getDragRef(), window);
    pack.dragWithin(global(target, 20, 20));
    ASSERT_EQ(pack.getTargetView(), target);
    window->removeSubView(target);
    target->release();
    EXPECT_EQ(pack.getTargetView(), nullptr);
    // A leave normally goes to the target. Here the view is gone, so the pack must send it
    // nowhere; a pointer kept to the view would be used after its deletion.
    pack.dragLeave(UPoint(0, 0));
}

}  // namespace
