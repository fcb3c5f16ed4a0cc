// Native window records of the headless window layer: classes and
// attributes, bounds and their events, user actions through the standard
// handler, order and layers, groups and screens.
#include <string>
#include <vector>

#include "WindowTestSupport.h"

namespace tw::platform::test {
namespace {

// One recorded notification. It does not say which window sent it, so a test that watches several
// windows tells them apart only by kind and order.
struct SeenEvent
{
    EventKind kind;
    // For bounds events these are the kWindowBoundsChange flags, which tell a move from a resize
    // and a user's action from the program's.
    uint32 attributes;
    ShortRect current;
};

// Shared by every watched window and kept between tests. Tests index into it, so it must be
// cleared right before the action whose events are counted.
std::vector<SeenEvent> seen;

// Records and then answers eventNotHandledErr, so that watching an event does not count as
// handling it. The fields start at zero and the results of get are ignored, so an event without
// attributes or bounds is recorded all the same.
EventStatus recordWindowEvent(EventHandlerCallRef, EventRef event, void*)
{
    SeenEvent s{event->getKind(), 0, {}};
    event->get(kEventParamAttributes, typeUInt32, s.attributes);
    event->get(kEventParamCurrentBounds, typeQDRectangle, s.current);
    seen.push_back(s);
    return eventNotHandledErr;
}

// The kinds alone, in order of arrival, so that one comparison checks which events came, how many
// and in what order.
std::vector<EventKind> seenKinds()
{
    std::vector<EventKind> kinds;
    for (const SeenEvent& s : seen)
        kinds.push_back(s.kind);
    return kinds;
}

// Only these kinds reach the recorder. A content click, for example, is not listed and so never
// shows up in the expected sequences.
const EventTypeSpec kWindowNotifications[] = {
    {kEventClassWindow, kEventWindowBoundsChanging}, {kEventClassWindow, kEventWindowBoundsChanged},
    {kEventClassWindow, kEventWindowDragStarted},    {kEventClassWindow, kEventWindowDragCompleted},
    {kEventClassWindow, kEventWindowResizeStarted},  {kEventClassWindow, kEventWindowResizeCompleted},
    {kEventClassWindow, kEventWindowCollapsed},      {kEventClassWindow, kEventWindowExpanded},
    {kEventClassWindow, kEventWindowZoomed},         {kEventClassWindow, kEventWindowClose},
    {kEventClassWindow, kEventWindowActivated},      {kEventClassWindow, kEventWindowDeactivated},
};

class WindowRecordsTest : public HeadlessWindowTest
{
protected:
    // Makes a window with the recorder and the standard handler, and shows it. The standard
    // handler is what the tests of user drags, resizes and title bar boxes rely on.
    WindowRef watchedWindow(WindowClass windowClass, ShortRect content)
    {
        WindowRef window = makeWindow(windowClass, content);
        installEventHandler(getWindowEventTarget(window), recordWindowEvent, kWindowNotifications, nullptr, nullptr);
        installStandardEventHandler(getWindowEventTarget(window));
        showWindow(window);
        // Showing the window can itself send listed events. Clearing last makes index 0 the first
        // event of the test's own action, but it also drops what earlier watched windows recorded.
        seen.clear();
        return window;
    }
};

TEST_F(WindowRecordsTest, ClassesAcceptOnlyTheirAttributes)
{
    struct Case
    {
        WindowClass windowClass;
        WindowAttributes attributes;
        EventStatus expected;
    };
    // The close box is accepted for a document window and refused for a plain one, so validity
    // depends on the pair of class and attribute, not on the attribute alone.
    const Case cases[] = {
        {kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowResizableAttribute, noErr},
        {kFloatingWindowClass, kWindowCollapseBoxAttribute | kWindowHideOnSuspendAttribute, noErr},
        {kMovableModalWindowClass, kWindowCompositingAttribute | kWindowAsyncDragAttribute, noErr},
        {kPlainWindowClass, kWindowCloseBoxAttribute, paramErr},
        {kOverlayWindowClass, kWindowNoShadowAttribute | kWindowIgnoreClicksAttribute, noErr},
        {kDocumentWindowClass, 1u << 30, paramErr},
        {7, 0, paramErr},  // no such class
    };
    for (const Case& c : cases)
    {
        WindowRef window = nullptr;
        EXPECT_EQ(c.expected, createNewWindow(c.windowClass, c.attributes, {10, 10, 50, 50}, &window))
            << "class " << c.windowClass;
        // The window starts as null, so this also checks that a refused creation leaves no window
        // behind.
        EXPECT_EQ(c.expected == noErr, window != nullptr);
        if (window != nullptr)
        {
            EXPECT_EQ(c.windowClass, getWindowClass(window));
            EXPECT_EQ(c.attributes, getWindowAttributes(window));
            EXPECT_EQ(c.attributes & ~getAvailableWindowAttributes(c.windowClass), 0u);
            disposeWindow(window);
        }
    }
}

TEST_F(WindowRecordsTest, AttributesTitleAlphaAndHighlightAreKept)
{
    WindowRef window = makeWindow(kDocumentWindowClass, {40, 20, 240, 320}, kWindowResizableAttribute);
    // The second argument is set and the third cleared in one call: resizable goes, live resize
    // comes, and nothing else remains.
    EXPECT_EQ(noErr, changeWindowAttributes(window, kWindowLiveResizeAttribute, kWindowResizableAttribute));
    EXPECT_EQ(kWindowLiveResizeAttribute, getWindowAttributes(window));
    // The last letter takes two bytes in UTF-8, and both must come back unchanged.
    setWindowTitle(window, "Mixer \xC3\xA9");
    EXPECT_EQ("Mixer \xC3\xA9", getWindowTitle(window));
    // Alpha is limited to 1, so 1.5 reads back as 1.0. The 0.25 below has an exact binary form,
    // which makes the plain equality valid.
    setWindowAlpha(window, 1.5f);
    EXPECT_EQ(1.0f, getWindowAlpha(window));
    setWindowAlpha(window, 0.25f);
    EXPECT_EQ(0.25f, getWindowAlpha(window));
    hiliteWindow(window, true);
    setWindowModified(window, true);
    EXPECT_TRUE(isWindowHilited(window));
    EXPECT_TRUE(isWindowModified(window));

    ShortRect structure;
    getWindowBounds(window, kWindowStructureRgn, structure);
    // A ShortRect lists top, left, bottom, right. The structure is the content with the title bar
    // added above it, so only the top differs, and there is no border at the sides or the bottom.
    EXPECT_EQ((ShortRect{int16(40 - kTitleBarHeight), 20, 240, 320}), structure);
    disposeWindow(window);
}

TEST_F(WindowRecordsTest, ProgramMovesSendChangingThenChanged)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    // The position is given horizontal first, while the rectangles below list the top first: 150,
    // 120 becomes top 120, left 150.
    moveWindow(window, 150, 120, false);
    sizeWindow(window, 200, 100);
    // An assertion that ends the test, because the lines below index up to seen[3].
    ASSERT_EQ((std::vector<EventKind>{kEventWindowBoundsChanging, kEventWindowBoundsChanged,
                                      kEventWindowBoundsChanging, kEventWindowBoundsChanged}),
              seenKinds());
    EXPECT_EQ(kWindowBoundsChangeOriginChanged, seen[1].attributes);
    EXPECT_EQ((ShortRect{120, 150, 320, 450}), seen[1].current);
    EXPECT_EQ(kWindowBoundsChangeSizeChanged, seen[3].attributes);
    ShortRect content;
    getWindowBounds(window, kWindowContentRgn, content);
    // The size is width, then height, and the top left corner stays: 120 + 100 gives bottom 220,
    // and 150 + 200 gives right 350.
    EXPECT_EQ((ShortRect{120, 150, 220, 350}), content);

    seen.clear();
    // The changing event goes out even when the window is already there. Only the changed event
    // depends on a real difference.
    moveWindow(window, 150, 120, false);  // no change, no changed event
    EXPECT_EQ((std::vector<EventKind>{kEventWindowBoundsChanging}), seenKinds());
}

TEST_F(WindowRecordsTest, BoundsChangingHandlerCanRewriteTheBounds)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    // Limits the proposed width to 250 by moving the right edge, and writes the rectangle back
    // into the event, from where the window takes its new bounds.
    auto limiter = [](EventHandlerCallRef, EventRef event, void*) -> EventStatus {
        ShortRect r;
        event->get(kEventParamCurrentBounds, typeQDRectangle, r);
        if (r.width() > 250)
            r.right = int16(r.left + 250);
        event->set(kEventParamCurrentBounds, typeQDRectangle, r);
        return noErr;
    };
    const EventTypeSpec changing{kEventClassWindow, kEventWindowBoundsChanging};
    installEventHandler(getWindowEventTarget(window), limiter, std::span(&changing, 1), nullptr, nullptr);
    // Asks for a width of 800 (900 - 100). The handler cuts the right edge to 100 + 250 = 350, and
    // the height of 200 passes unchanged.
    setWindowBounds(window, kWindowContentRgn, {100, 100, 300, 900});
    ShortRect content;
    getWindowBounds(window, kWindowContentRgn, content);
    EXPECT_EQ((ShortRect{100, 100, 300, 350}), content);
}

TEST_F(WindowRecordsTest, UserDragAndResizeRunThroughTheStandardHandler)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    // Posting only queues the action. Nothing happens to the window until pump() dispatches it.
    HeadlessWindowing::postWindowDrag(window, {50, 60});
    pump();
    ASSERT_EQ((std::vector<EventKind>{kEventWindowDragStarted, kEventWindowBoundsChanging, kEventWindowBoundsChanged,
                                      kEventWindowDragCompleted}),
              seenKinds());
    // seen[2] is the changed event between the start and the end of the drag. Unlike a move by the
    // program, it carries the user drag flag beside the origin flag.
    EXPECT_EQ(kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged, seen[2].attributes);

    seen.clear();
    HeadlessWindowing::postWindowResize(window, 320, 240);
    pump();
    ASSERT_EQ((std::vector<EventKind>{kEventWindowResizeStarted, kEventWindowBoundsChanging,
                                      kEventWindowBoundsChanged, kEventWindowResizeCompleted}),
              seenKinds());
    EXPECT_EQ(kWindowBoundsChangeUserResize | kWindowBoundsChangeSizeChanged, seen[2].attributes);
    ShortRect content;
    getWindowBounds(window, kWindowContentRgn, content);
    // The drag put the top left corner at 50, 60, and the resize to 320 by 240 kept it there: 50 +
    // 240 = 290 and 60 + 320 = 380.
    EXPECT_EQ((ShortRect{50, 60, 290, 380}), content);
}

TEST_F(WindowRecordsTest, CloseBoxSendsCloseAndTheWindowStays)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    HeadlessWindowing::postWindowClick(window, kEventWindowClickCloseRgn);
    pump();
    // Even with the standard handler installed, a click in the close box yields just the event.
    // The window is neither disposed of nor hidden.
    EXPECT_EQ((std::vector<EventKind>{kEventWindowClose}), seenKinds());
    EXPECT_TRUE(isValidWindow(window));
    EXPECT_TRUE(isWindowVisible(window));
}

TEST_F(WindowRecordsTest, CollapseAndZoomBoxesChangeTheWindow)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    HeadlessWindowing::postWindowClick(window, kEventWindowClickCollapseRgn);
    pump();
    EXPECT_TRUE(isWindowCollapsed(window));
    ShortRect structure;
    getWindowBounds(window, kWindowStructureRgn, structure);
    // A collapsed window keeps only its title bar, so its structure is exactly that high.
    EXPECT_EQ(structure.height(), kTitleBarHeight);
    // The same box works as a switch: a second click expands the window again.
    HeadlessWindowing::postWindowClick(window, kEventWindowClickCollapseRgn);
    pump();
    EXPECT_FALSE(isWindowCollapsed(window));
    EXPECT_EQ((std::vector<EventKind>{kEventWindowCollapsed, kEventWindowExpanded}), seenKinds());

    setWindowIdealUserState(window, {30, 10, 600, 800});
    EXPECT_FALSE(isWindowInStandardState(window));
    seen.clear();
    HeadlessWindowing::postWindowClick(window, kEventWindowClickZoomRgn);
    pump();
    EXPECT_TRUE(isWindowInStandardState(window));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(kEventWindowZoomed, seen.back().kind);
    // Index 1 is the changed event, after the changing one. The zoom flag comes with both the
    // origin and the size flag, since the zoom alters both.
    EXPECT_EQ(kWindowBoundsChangeZoom | kWindowBoundsChangeOriginChanged | kWindowBoundsChangeSizeChanged,
              seen[1].attributes);

    // Zooming back restores the bounds the window had just before the first zoom, not the
    // rectangle passed to setWindowIdealUserState.
    HeadlessWindowing::postWindowClick(window, kEventWindowClickZoomRgn);
    pump();
    ShortRect content;
    getWindowBounds(window, kWindowContentRgn, content);
    EXPECT_EQ((ShortRect{100, 100, 300, 400}), content);
}

TEST_F(WindowRecordsTest, ZoomWithoutIdealStateFillsTheMainScreensUsableArea)
{
    WindowRef window = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    EXPECT_EQ(noErr, zoomWindowIdeal(window, inZoomOut));
    ShortRect content;
    getWindowBounds(window, kWindowContentRgn, content);
    // The usable area starts below the menu bar at 22, and the content starts one title bar
    // further down, so that the whole structure fits on the 1440 by 900 screen.
    EXPECT_EQ((ShortRect{int16(22 + kTitleBarHeight), 0, 900, 1440}), content);
    // The part code selects the direction of the zoom, and a code that is no zoom part is refused.
    EXPECT_EQ(paramErr, zoomWindowIdeal(window, inContent));
}

TEST_F(WindowRecordsTest, LayersKeepFloatingAboveDocumentsAndRaisingStaysInTheLayer)
{
    WindowRef doc1 = makeWindow(kDocumentWindowClass, {100, 100, 200, 200});
    WindowRef panel = makeWindow(kFloatingWindowClass, {100, 300, 200, 400});
    WindowRef doc2 = makeWindow(kDocumentWindowClass, {150, 150, 250, 250});
    WindowRef modal = makeWindow(kMovableModalWindowClass, {300, 300, 400, 400});
    WindowRef help = makeWindow(kHelpWindowClass, {0, 0, 10, 10});
    // The class decides the layer, whatever the order of creation. Within a layer the newest
    // window is in front, hence doc2 before doc1.
    EXPECT_EQ((std::vector<WindowRef>{help, modal, panel, doc2, doc1}), windowsFrontToBack());

    // Raising reorders the document layer alone: doc1 passes doc2 but stays behind the panel.
    bringToFront(doc1);
    EXPECT_EQ((std::vector<WindowRef>{help, modal, panel, doc1, doc2}), windowsFrontToBack());
    // With null for the window to go behind, doc1 goes to the back of its layer.
    sendBehind(doc1, nullptr);
    EXPECT_EQ((std::vector<WindowRef>{help, modal, panel, doc2, doc1}), windowsFrontToBack());
    sendBehind(doc2, doc1);
    EXPECT_EQ((std::vector<WindowRef>{help, modal, panel, doc1, doc2}), windowsFrontToBack());

    // Only visible windows count as front, although all five already have a place in the order.
    EXPECT_EQ(nullptr, frontWindow());  // nothing shown yet
    showWindow(doc2);
    showWindow(panel);
    EXPECT_EQ(panel, frontWindow());
    // Skips the panel, which floats, and the modal and help windows, which are still hidden.
    EXPECT_EQ(doc2, frontNonFloatingWindow());

    // A modal document-class window moves into the modal layer with its group.
    EXPECT_EQ(noErr, setWindowGroup(doc2, getWindowGroupOfClass(kMovableModalWindowClass)));
    // The new group places doc2 at the front of the modal layer, ahead of the modal window but
    // still behind help.
    EXPECT_EQ((std::vector<WindowRef>{help, doc2, modal, panel, doc1}), windowsFrontToBack());
}

TEST_F(WindowRecordsTest, SelectingADocumentDeactivatesTheOtherDocumentButNotPanels)
{
    WindowRef doc1 = watchedWindow(kDocumentWindowClass, {100, 100, 200, 200});
    WindowRef doc2 = watchedWindow(kDocumentWindowClass, {150, 150, 250, 250});
    WindowRef panel = watchedWindow(kFloatingWindowClass, {100, 300, 200, 400});
    selectWindow(doc1);
    selectWindow(panel);
    // Selecting doc2 takes the activation from doc1, the other document. The panel selected in
    // between keeps its own, so a document and a panel are active at once.
    selectWindow(doc2);
    EXPECT_FALSE(isWindowActive(doc1));
    EXPECT_TRUE(isWindowActive(doc2));
    EXPECT_TRUE(isWindowActive(panel));
    EXPECT_EQ(doc2, getUserFocusWindow());
    // Hiding the active window deactivates it too.
    hideWindow(doc2);
    EXPECT_FALSE(isWindowActive(doc2));
}

TEST_F(WindowRecordsTest, AClickIntoAnInactiveWindowActivatesItAndReachesItsContent)
{
    WindowRef back = watchedWindow(kDocumentWindowClass, {100, 100, 300, 300});
    WindowRef front = watchedWindow(kDocumentWindowClass, {400, 400, 500, 500});
    selectWindow(front);
    // Static, because the handler is a plain function pointer: a lambda with captures would not
    // convert to one, while static variables can be used without a capture.
    static uint32 clicks = 0;
    static FloatPoint where;
    auto contentClick = [](EventHandlerCallRef, EventRef event, void*) -> EventStatus {
        event->get(kEventParamClickCount, typeUInt32, clicks);
        event->get(kEventParamMouseLocation, typeHIPoint, where);
        return noErr;
    };
    const EventTypeSpec type{kEventClassWindow, kEventWindowHandleContentClick};
    installEventHandler(getWindowEventTarget(back), contentClick, std::span(&type, 1), nullptr, nullptr);
    seen.clear();
    // The point lists the vertical position first: 150 down, 120 across, inside the back window
    // and outside the front one. The final 2 is the click count the handler must receive.
    HeadlessWindowing::postMouse(kEventMouseDown, {150, 120}, kEventMouseButtonPrimary, 0, 2);
    pump();
    EXPECT_TRUE(isWindowActive(back));
    EXPECT_FALSE(isWindowActive(front));
    EXPECT_EQ(back, windowsFrontToBack().front());
    EXPECT_EQ(2u, clicks);
    // The handler gets screen coordinates, horizontal first. Relative to the window's content the
    // point would be 20, 50.
    EXPECT_EQ((FloatPoint{120, 150}), where);
    // Both windows feed the same list, so this shows that the old window is deactivated before the
    // new one is activated.
    EXPECT_EQ(kEventWindowDeactivated, seen.front().kind);
}

TEST_F(WindowRecordsTest, FindWindowAnswersTheFrontWindowsPart)
{
    WindowRef back = makeWindow(kDocumentWindowClass, {100, 100, 300, 300});
    WindowRef front = makeWindow(kDocumentWindowClass, {200, 200, 400, 400});
    showWindow(back);
    showWindow(front);
    struct Case
    {
        ShortPoint where;
        WindowPartCode part;
        WindowRef window;
    };
    // The contents overlap from 200 to 300 both ways, so 250, 250 lies in both and belongs to the
    // front window. The point 195, 250 lies in the back window's content too, but the front
    // window's title bar covers it.
    const Case cases[] = {
        {{5, 5}, inMenuBar, nullptr},
        {{150, 150}, inContent, back},
        {{250, 250}, inContent, front},
        {{int16(200 - 5), 250}, inDrag, front},  // title bar
        {{int16(100 - 5), 150}, inDrag, back},
        {{600, 600}, inNoWindow, nullptr},
    };
    for (const Case& c : cases)
    {
        WindowRef found = nullptr;
        EXPECT_EQ(c.part, findWindow(c.where, &found)) << c.where.h << "," << c.where.v;
        EXPECT_EQ(c.window, found) << c.where.h << "," << c.where.v;
    }
}

TEST_F(WindowRecordsTest, AGroupMovesTogether)
{
    WindowRef main = watchedWindow(kDocumentWindowClass, {100, 100, 300, 400});
    WindowRef follower = makeWindow(kFloatingWindowClass, {120, 420, 220, 520});
    WindowRef outsider = makeWindow(kDocumentWindowClass, {500, 500, 600, 600});
    WindowGroupRef group = nullptr;
    ASSERT_EQ(noErr, createWindowGroup(kWindowGroupAttrMoveTogether, &group));
    setWindowGroup(main, group);
    setWindowGroup(follower, group);
    EXPECT_EQ((std::vector<WindowRef>{main, follower}), getWindowGroupContents(group));

    HeadlessWindowing::postWindowDrag(main, {150, 130});  // 30 right, 50 down
    pump();
    ShortRect r;
    getWindowBounds(follower, kWindowContentRgn, r);
    // The drag moves main from 100, 100 to 150, 130, and the follower shifts by the same distance:
    // top 120 + 50 = 170, left 420 + 30 = 450.
    EXPECT_EQ((ShortRect{170, 450, 270, 550}), r);
    getWindowBounds(outsider, kWindowContentRgn, r);
    EXPECT_EQ((ShortRect{500, 500, 600, 600}), r);

    // Moving the follower moves the main window back the same way.
    moveWindow(follower, 420, 120, false);
    getWindowBounds(main, kWindowContentRgn, r);
    EXPECT_EQ((ShortRect{100, 100, 300, 400}), r);

    // Sets nothing and clears the flag. Both windows stay in the group, but the move of main below
    // no longer carries the follower along.
    changeWindowGroupAttributes(group, 0, kWindowGroupAttrMoveTogether);
    moveWindow(main, 0, 40, false);
    getWindowBounds(follower, kWindowContentRgn, r);
    EXPECT_EQ((ShortRect{120, 420, 220, 520}), r);
    releaseWindowGroup(group);
    // Releasing the group hands its members back to the group of their own class.
    EXPECT_EQ(getWindowGroupOfClass(kFloatingWindowClass), getWindowGroup(follower));
}

TEST_F(WindowRecordsTest, ALayerTogetherGroupIsRaisedAsOneBlock)
{
    WindowRef a = makeWindow(kDocumentWindowClass, {0, 0, 10, 10});
    WindowRef b = makeWindow(kDocumentWindowClass, {0, 0, 10, 10});
    WindowRef c = makeWindow(kDocumentWindowClass, {0, 0, 10, 10});
    WindowGroupRef group = nullptr;
    createWindowGroup(kWindowGroupAttrLayerTogether, &group);
    setWindowGroup(a, group);
    setWindowGroup(b, group);
    bringToFront(c);
    EXPECT_EQ((std::vector<WindowRef>{c, b, a}), windowsFrontToBack());
    bringToFront(a);
    // Raising one member raises the whole group and keeps its inner order: b stays before a even
    // though a was the one raised.
    EXPECT_EQ((std::vector<WindowRef>{b, a, c}), windowsFrontToBack());
    releaseWindowGroup(group);
}

TEST_F(WindowRecordsTest, WindowReferencesOutliveDisposal)
{
    WindowRef window = makeWindow(kDocumentWindowClass, {0, 0, 10, 10});
    // This second reference keeps the record alive after disposal, so the checks below may still
    // use the pointer.
    retainWindow(window);
    disposeWindow(window);
    EXPECT_FALSE(isValidWindow(window));
    // A disposed window accepts no handlers, and it has left the window order at once, without
    // waiting for the last release.
    EXPECT_EQ(nullptr, getWindowEventTarget(window));
    EXPECT_TRUE(windowsFrontToBack().empty());
    releaseWindow(window);  // the last reference frees it

    WindowRef other = makeWindow(kDocumentWindowClass, {0, 0, 10, 10});
    releaseWindow(other);  // the creator's only reference disposes it
    EXPECT_TRUE(windowsFrontToBack().empty());
}

// The server's news of a window (a move, a collapse) may still wait in the
// queue when the program disposes of the window: it goes with the window,
// and only the other windows' news is dispatched.
TEST_F(WindowRecordsTest, QueuedEventsOfADisposedWindowGoWithIt)
{
    WindowRef gone = watchedWindow(kDocumentWindowClass, {100, 100, 200, 200});
    WindowRef stays = watchedWindow(kDocumentWindowClass, {100, 300, 200, 400});
    for (WindowRef window : {gone, stays})
        HeadlessWindowing::postWindowClick(window, kEventWindowClickCollapseRgn);
    disposeWindow(gone);  // the creator's only reference: the record is freed
    // Cleared after the disposal, so that anything it sent is not mistaken for a dispatched event.
    seen.clear();
    // pump() returns the number of events it dispatched. Two clicks were queued, and the one for
    // the freed record must be gone, or its dispatch would use that record.
    EXPECT_EQ(1, pump());
    EXPECT_EQ((std::vector<EventKind>{kEventWindowCollapsed}), seenKinds());
    EXPECT_TRUE(isWindowCollapsed(stays));
}

TEST_F(WindowRecordsTest, ScreensAreConfigurable)
{
    EXPECT_EQ(1u, getDisplayCount());
    IntRect r;
    ASSERT_TRUE(getDisplayUsableBounds(0, r));
    // An IntRect lists left, top, right, bottom, unlike a ShortRect. The 22 here is the menu bar's
    // height at the top.
    EXPECT_EQ((IntRect{0, 22, 1440, 900}), r);

    // Each screen is its full bounds, then its usable area. The first loses 25 pixels at the top
    // and 40 at the bottom, while the second, to its right, is usable in full.
    HeadlessWindowing::setScreens({{{0, 0, 1920, 1080}, {0, 25, 1920, 1040}}, {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}});
    HeadlessWindowing::setMenuBarHeight(25);
    EXPECT_EQ(2u, getDisplayCount());
    EXPECT_EQ(25, getMenuBarHeight());
    ASSERT_TRUE(getDisplayBounds(1, r));
    EXPECT_EQ((IntRect{1920, 0, 3200, 1024}), r);
    // Displays count from 0, so with two of them index 2 is refused.
    EXPECT_FALSE(getDisplayBounds(2, r));

    WindowRef window = makeWindow(kDocumentWindowClass, {100, 1800, 300, 2100});  // mostly on display 1
    // The screens meet at 1920: the window has 120 pixels of its width on display 0 and 180 on
    // display 1.
    EXPECT_EQ(1u, getWindowGreatestAreaDisplay(window, kWindowStructureRgn));
    // With its left edge at 1500 the window ends at 1800, entirely on display 0.
    moveWindow(window, 1500, 100, false);
    EXPECT_EQ(0u, getWindowGreatestAreaDisplay(window, kWindowStructureRgn));
}

}  // namespace
}  // namespace tw::platform::test
