// The native view tree of headless windows: the content view and layout
// bindings, dirty regions and drawing, hit testing and conversions,
// registered view classes and foreign views; and the pixel region under them.
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/WindowPort.h"

namespace tw::platform::test {
namespace {

// --- PixelRegion ---

TEST(PixelRegionTest, OverlapsAreCountedOnce)
{
    PixelRegion region;
    region.add({0, 0, 10, 10});
    region.add({5, 5, 15, 15});
    region.add({2, 2, 4, 4});  // inside the first
    // The two 10 by 10 squares share the 5 by 5 block from (5, 5) to (10, 10), so 25 pixels come
    // off once; the third rectangle adds none.
    EXPECT_EQ(100 + 100 - 25, region.area());
    EXPECT_EQ((IntRect{0, 0, 15, 15}), region.bounds());
    EXPECT_TRUE(region.contains(12, 12));
    // (12, 2) lies within the bounds but in neither square, so a region that answered from its
    // bounds would fail here.
    EXPECT_FALSE(region.contains(12, 2));
}

TEST(PixelRegionTest, SubtractIntersectAndOffset)
{
    PixelRegion region(IntRect{0, 0, 10, 10});
    region.subtract({3, 3, 6, 6});
    EXPECT_EQ(100 - 9, region.area());
    EXPECT_FALSE(region.contains(4, 4));
    region.intersect({0, 0, 5, 10});
    // The cut keeps columns 0 to 4 and rows 0 to 9, 50 pixels. Of the 3 by 3 hole, columns 3 and 4
    // fall inside, so 2 * 3 = 6 are missing and 44 remain.
    EXPECT_EQ(50 - 6, region.area());
    region.offset(100, 200);
    EXPECT_EQ((IntRect{100, 200, 105, 210}), region.bounds());
    region.add({0, 0, 0, 5});  // empty: ignored
    EXPECT_EQ(44, region.area());
}

TEST(PixelRegionTest, RectanglesComeTopRowsFirstThenLeftToRight)
{
    PixelRegion region;
    region.add({50, 50, 60, 60});
    region.add({0, 50, 10, 60});
    region.add({20, 0, 30, 10});
    // Added in the order bottom right, bottom left, top, so neither the order of adding nor its
    // reverse passes: the list has to be sorted by top, then by left.
    const std::vector<IntRect> rects = region.rectangles();
    ASSERT_EQ(3u, rects.size());
    EXPECT_EQ((IntRect{20, 0, 30, 10}), rects[0]);
    EXPECT_EQ((IntRect{0, 50, 10, 60}), rects[1]);
    EXPECT_EQ((IntRect{50, 50, 60, 60}), rects[2]);
}

// Rectangles among many others: ones that touch without sharing a pixel,
// one covered by two others together, one across several. The region holds
// exactly the pixels of the union, never one twice.
TEST(PixelRegionTest, ManyRectanglesHoldTheirUnionExactly)
{
    const std::vector<IntRect> added = {
        {0, 0, 10, 10},  {10, 0, 20, 10}, {0, 10, 10, 20},  // touching edges
        {30, 0, 40, 10}, {40, 0, 50, 10},                   // two side by side...
        {35, 2, 45, 8},                                     // ...covering this one together
        {5, 5, 35, 15},                                     // across several
        {60, 60, 61, 61}, {0, 0, 50, 20},                   // far away; then over all of the first
    };
    PixelRegion region;
    // A plain bitmap serves as the reference, indexed row first. The largest coordinate added is
    // 61, so 70 by 70 holds all rectangles with a margin that must stay empty.
    bool pixels[70][70] = {};
    for (const IntRect& rect : added)
    {
        region.add(rect);
        for (int32 v = rect.top; v < rect.bottom; ++v)
            for (int32 h = rect.left; h < rect.right; ++h)
                pixels[v][h] = true;
        // Counted afresh after each rectangle, so a failure names the add that broke the region.
        // Area and contains() are both compared: a pixel stored twice would still pass contains()
        // but would raise the area.
        int64 expected = 0;
        for (int32 v = 0; v < 70; ++v)
            for (int32 h = 0; h < 70; ++h)
            {
                expected += pixels[v][h];
                ASSERT_EQ(pixels[v][h], region.contains(h, v)) << h << "," << v;
            }
        ASSERT_EQ(expected, region.area()) << "after " << rect.left << "," << rect.top;
    }
}

// --- Views ---

struct DrawCall
{
    // Kept for comparing identity; the record holds no reference to the view.
    NativeView* view;
    PixelRegion region;
};
// At file level because recordDraw is installed with null user data and has no other place to
// write. It outlives a test, so SetUp clears it.
std::vector<DrawCall> draws;

EventStatus recordDraw(EventHandlerCallRef, EventRef event, void*)
{
    NativeView* view = nullptr;
    const PixelRegion* region = nullptr;
    event->get(kEventParamDirectObject, typeHIObjectRef, view);
    event->get(kEventParamRgnHandle, typeQDRgnHandle, region);
    // The region is copied, so the record does not depend on the event's pointer once the handler
    // returns. An event without a region is logged with an empty one.
    draws.push_back({view, region != nullptr ? *region : PixelRegion()});
    return noErr;
}

std::vector<ShortRect> boundsChanges;

EventStatus recordBoundsChange(EventHandlerCallRef, EventRef event, void*)
{
    ShortRect r;
    event->get(kEventParamCurrentBounds, typeQDRectangle, r);
    boundsChanges.push_back(r);
    return noErr;
}

const EventTypeSpec kDraw{kEventClassControl, kEventControlDraw};
const EventTypeSpec kBoundsChanged{kEventClassControl, kEventControlBoundsChanged};

// Gives each test a document window with its content view, and empty logs. Views made with addView
// log their draws; the content view does so only where a test installs the handler itself.
class WindowViewsTest : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        // Comes first: it resets the window system, which would otherwise happen after the window
        // below was made.
        HeadlessWindowTest::SetUp();
        draws.clear();
        boundsChanges.clear();
        // A ShortRect runs top, left, bottom, right, so the content area is 400 - 100 = 300 wide
        // and 300 - 100 = 200 high, with its corner at global (100, 100).
        window = makeWindow(kDocumentWindowClass, {100, 100, 300, 400});
        content = findViewById(getRootView(window), kViewWindowContentId);
    }

    // The frame is x, y, width, height in the parent's coordinates. The returned pointer is
    // borrowed: it is good while the parent holds the view. Tests that check exact dirty regions
    // rely on a view coming out of here with no dirt.
    NativeView* addView(NativeView* parent, FloatRect frame)
    {
        NativeView* view = createView();
        setViewFrame(view, frame);
        addSubview(parent, view);
        releaseView(view);  // the parent's reference keeps it
        installEventHandler(getViewEventTarget(view), recordDraw, std::span(&kDraw, 1), nullptr, nullptr);
        return view;
    }

    WindowRef window = nullptr;
    NativeView* content = nullptr;
};

TEST_F(WindowViewsTest, ContentViewFillsTheContentArea)
{
    ASSERT_NE(nullptr, content);
    EXPECT_EQ(getRootView(window), getSuperview(content));
    EXPECT_EQ(window, getViewWindow(content));
    // The frame is given in the root view, which also spans the title bar; hence the content
    // starts kTitleBarHeight down.
    EXPECT_EQ((FloatRect{0, float(kTitleBarHeight), 300, 200}), getViewFrame(content));
    // Global (100, 100) is the content's origin.
    EXPECT_EQ((FloatPoint{0, 0}), convertPoint({100, 100}, nullptr, content));
    // A null view stands for global coordinates on either side: 10 + 100 and 30 + 100.
    EXPECT_EQ((FloatPoint{110, 130}), convertPoint({10, 30}, content, nullptr));
}

TEST_F(WindowViewsTest, LayoutBindingsFollowAWindowResize)
{
    struct Case
    {
        const char* name;
        // Listed as top, left, bottom, right; each entry names the parent's edge that this edge of
        // the view follows.
        LayoutBindings bindings;
        FloatRect after;  // before: 10, 20, 100, 50 in a 300 by 200 content view
    };
    // The window grows by 50 across and 40 down. Stretch moves just the far edges, giving 100 + 50
    // by 50 + 40. The last two cases keep their size and shift to 10 + 50, 20 + 40, whether the
    // near edges are unbound or bound to the far side too.
    const Case cases[] = {
        {"Unbound", {}, {10, 20, 100, 50}},
        {"TopLeft", {kHILayoutBindTop, kHILayoutBindLeft, kHILayoutBindNone, kHILayoutBindNone}, {10, 20, 100, 50}},
        {"Stretch", {kHILayoutBindTop, kHILayoutBindLeft, kHILayoutBindBottom, kHILayoutBindRight}, {10, 20, 150, 90}},
        {"PinnedBottomRight",
         {kHILayoutBindNone, kHILayoutBindNone, kHILayoutBindBottom, kHILayoutBindRight},
         {60, 60, 100, 50}},
        {"BothEdgesToFarSide",
         {kHILayoutBindBottom, kHILayoutBindRight, kHILayoutBindBottom, kHILayoutBindRight},
         {60, 60, 100, 50}},
    };
    std::vector<NativeView*> views;
    for (const Case& c : cases)
    {
        NativeView* view = addView(content, {10, 20, 100, 50});
        // Bound while the content is still 300 by 200, so that the resize below is the change the
        // bindings respond to.
        setLayoutBindings(view, c.bindings);
        views.push_back(view);
    }
    // The size is that of the content area without the title bar, as the content frame checked
    // next shows.
    sizeWindow(window, 350, 240);
    EXPECT_EQ((FloatRect{0, float(kTitleBarHeight), 350, 240}), getViewFrame(content));
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(cases[i].after, getViewFrame(views[i])) << cases[i].name;
}

TEST_F(WindowViewsTest, FrameChangesReportBoundsChangedToTheViewOnly)
{
    NativeView* view = addView(content, {0, 0, 40, 40});
    installEventHandler(getViewEventTarget(view), recordBoundsChange, std::span(&kBoundsChanged, 1), nullptr, nullptr);
    // Writes to the same list as the view's own handler, so a report sent to the parent as well
    // would show up as a second entry.
    installEventHandler(getViewEventTarget(content), recordBoundsChange, std::span(&kBoundsChanged, 1), nullptr,
                        nullptr);
    setViewFrame(view, {5, 6, 40, 40});
    setViewFrame(view, {5, 6, 40, 40});  // unchanged: nothing
    ASSERT_EQ(1u, boundsChanges.size());
    // x 5, y 6 and 40 by 40 turn into top 6, left 5, bottom 46, right 45; the differing x and y
    // would expose swapped axes.
    EXPECT_EQ((ShortRect{6, 5, 46, 45}), boundsChanges[0]);
    // A negative width is refused with an error.
    EXPECT_EQ(paramErr, setViewFrame(view, {0, 0, -1, 10}));
}

TEST_F(WindowViewsTest, RenderDrawsDirtyViewsParentsFirstAndClearsThem)
{
    NativeView* left = addView(content, {0, 0, 100, 100});
    NativeView* right = addView(content, {150, 0, 100, 100});
    NativeView* inner = addView(left, {10, 10, 20, 20});
    installEventHandler(getViewEventTarget(content), recordDraw, std::span(&kDraw, 1), nullptr, nullptr);

    // From 90, a size of 50 would reach 140; the view ends at 100, so a 10 by 10 corner stays
    // dirty.
    setViewNeedsDisplayInRect(right, {90, 90, 50, 50}, true);  // clipped to its bounds
    setViewNeedsDisplayInRect(left, {0, 0, 15, 15}, true);
    EXPECT_EQ((IntRect{90, 90, 100, 100}), getViewDirtyRegion(right).bounds());
    renderView(getRootView(window));

    // The left view's dirty corner reaches the inner view it covers; the
    // content view was not dirty and draws nothing.
    ASSERT_EQ(3u, draws.size());
    // The right view was marked first, yet the left one is drawn first: the order comes from the
    // tree, not from the marking.
    EXPECT_EQ(left, draws[0].view);
    EXPECT_EQ((IntRect{0, 0, 15, 15}), draws[0].region.bounds());
    EXPECT_EQ(inner, draws[1].view);
    // The inner view was never marked itself. Its origin is (10, 10) in the left view, so the
    // dirty corner up to 15 covers 15 - 10 = 5 pixels each way in its own coordinates.
    EXPECT_EQ((IntRect{0, 0, 5, 5}), draws[1].region.bounds());
    EXPECT_EQ(right, draws[2].view);
    EXPECT_TRUE(getViewDirtyRegion(left).isEmpty());
    EXPECT_TRUE(getViewDirtyRegion(right).isEmpty());

    draws.clear();
    renderView(getRootView(window));
    EXPECT_TRUE(draws.empty());
}

TEST_F(WindowViewsTest, AGrowingViewNeedsDrawingInItsNewMarginOnly)
{
    NativeView* view = addView(content, {0, 0, 100, 100});
    // Brings the view to a drawn state first, so that dirt found later can come from the frame
    // change alone.
    renderView(getRootView(window));
    draws.clear();
    setViewFrame(view, {0, 0, 150, 120});
    PixelRegion expected;
    expected.add(IntRect{100, 0, 150, 120});
    expected.add(IntRect{0, 100, 100, 120});
    const PixelRegion dirty = getViewDirtyRegion(view);
    // These bounds equal the whole new view, 150 by 120, so they cannot tell a dirty margin from a
    // fully dirty view; the point checks below do that.
    EXPECT_EQ(expected.bounds(), dirty.bounds());
    EXPECT_FALSE(dirty.contains(50, 50));
    EXPECT_TRUE(dirty.contains(120, 10));
    EXPECT_TRUE(dirty.contains(10, 110));
    // Shrinking uncovers nothing.
    renderView(getRootView(window));
    setViewFrame(view, {0, 0, 80, 80});
    EXPECT_TRUE(getViewDirtyRegion(view).isEmpty());
}

// Fills its whole bounds in red through the context its draw event carries.
EventStatus fillThroughContext(EventHandlerCallRef, EventRef event, void* counter)
{
    void* handed = nullptr;
    // Returning without counting makes the test's check of the counter fail when an event brings
    // no usable context.
    if (event->get(kEventParamCGContextRef, typeCGContextRef, handed) != noErr || handed == nullptr)
        return noErr;
    ++*static_cast<int*>(counter);
    auto* context = static_cast<DrawContext*>(handed);
    context->setFillColor({1, 0, 0, 1});
    context->fillRect({0, 0, 1000, 1000});  // clipped to the view
    context->setFillColor({0, 0, 1, 1});
    context->fillRect({0, 0, 2, 1});  // the view's top-left corner: v downward
    return noErr;
}

TEST_F(WindowViewsTest, DrawEventsCarryTheWindowsPixelsAtTheViewsOrigin)
{
    NativeView* outer = addView(content, {20, 10, 60, 40});
    NativeView* inner = addView(outer, {5, 6, 10, 10});
    int drawn = 0;
    // addView has already put recordDraw on this view, so the test also relies on this later
    // handler being called for the draw.
    installEventHandler(getViewEventTarget(inner), fillThroughContext, std::span(&kDraw, 1), &drawn, nullptr);
    setViewNeedsDisplay(inner, true);
    renderView(getRootView(window));
    EXPECT_EQ(drawn, 1);
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // Must stop the test on failure, since rgbAt below indexes the buffer without a range check.
    ASSERT_TRUE(copyWindowPixels(window, pixels, width, height));
    auto rgbAt = [&](int32 h, int32 v) {
        // Four bytes a pixel, rows packed from the top with no gap; byte 0 is left out of the
        // compared colour.
        const uint8* p = &pixels[(size_t(v) * size_t(width) + size_t(h)) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    };
    EXPECT_EQ(rgbAt(25, 16), 0x0000FFu) << "the inner view's origin: 20 + 5, 10 + 6";
    // The blue mark is 2 wide and 1 high, so on row 16 it takes columns 25 and 26, and red begins
    // at 27.
    EXPECT_EQ(rgbAt(27, 16), 0xFF0000u);
    // The last pixel inside the 10 by 10 view: 25 + 9, 16 + 9.
    EXPECT_EQ(rgbAt(34, 25), 0xFF0000u);
    EXPECT_EQ(rgbAt(35, 26), 0u) << "clipped to the view";
    EXPECT_EQ(rgbAt(24, 15), 0u);
    // A view that draws nothing begins no context.
    NativeView* plain = createView();
    setViewFrame(plain, {100, 100, 10, 10});
    addSubview(content, plain);
    releaseView(plain);
    // Earlier rendering has already begun contexts in this window, so the count is compared before
    // and after rather than with zero.
    const int32 begun = countBegunWindowContexts(window);
    setViewNeedsDisplay(plain, true);
    renderView(getRootView(window));
    EXPECT_EQ(countBegunWindowContexts(window), begun);
}

TEST_F(WindowViewsTest, HiddenViewsAreNotDrawnAndValidatingRemovesDirt)
{
    NativeView* view = addView(content, {0, 0, 100, 100});
    setViewNeedsDisplay(view, true);
    // The last argument false takes the top half out of the dirt instead of adding it, leaving
    // rows 50 to 99.
    setViewNeedsDisplayInRect(view, {0, 0, 100, 50}, false);
    EXPECT_EQ((IntRect{0, 50, 100, 100}), getViewDirtyRegion(view).bounds());
    setViewVisible(content, false);
    // The view itself was not hidden; its visibility also depends on its parent.
    EXPECT_FALSE(isViewVisible(view));
    renderView(getRootView(window));
    EXPECT_TRUE(draws.empty());
    setViewVisible(content, true);
    renderView(getRootView(window));
    ASSERT_EQ(1u, draws.size());
    // The 100 by 50 half left dirty before hiding is what gets drawn: rendering while hidden did
    // not clear it, and showing the parent again did not widen it.
    EXPECT_EQ(5000, draws[0].region.area());
}

TEST_F(WindowViewsTest, HitTestingFindsTheDeepestVisibleView)
{
    NativeView* under = addView(content, {0, 0, 100, 100});
    NativeView* over = addView(content, {50, 50, 100, 100});
    NativeView* deep = addView(over, {10, 10, 10, 10});
    struct Case
    {
        FloatPoint global;
        NativeView* expected;
    };
    // Minus the content's origin of 100: (55, 55) lies in both siblings and goes to the one added
    // later; (65, 65) is (15, 15) in that one, inside the deep view. (190, 190) meets no child,
    // and (-10, -10) is outside the content, hence null.
    const Case cases[] = {
        {{110, 110}, under}, {{155, 155}, over}, {{165, 165}, deep}, {{290, 290}, content}, {{90, 90}, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, getViewAt(content, c.global)) << c.global.x << "," << c.global.y;
    // Hiding it uncovers the sibling beneath at the same point.
    setViewVisible(over, false);
    EXPECT_EQ(under, getViewAt(content, {155, 155}));

    EventRef down = PlatformEvent::create(kEventClassMouse, kEventMouseDown);
    down->set(kEventParamMouseLocation, typeHIPoint, FloatPoint{110, 110});
    // Searches from the root view, using the location carried by the event, which is global as in
    // the cases above.
    EXPECT_EQ(under, getViewForMouseEvent(getRootView(window), down));
    down->release();
}

TEST_F(WindowViewsTest, KeyboardFocusIsForgottenWhenItsViewLeaves)
{
    NativeView* holder = addView(content, {0, 0, 100, 100});
    NativeView* field = addView(holder, {0, 0, 10, 10});
    setKeyboardFocus(window, field);
    EXPECT_EQ(field, getKeyboardFocus(window));
    NativeView* stray = createView();
    // Asking for a view outside the window clears the focus instead of leaving it on the old view.
    setKeyboardFocus(window, stray);  // not in this window
    EXPECT_EQ(nullptr, getKeyboardFocus(window));
    setKeyboardFocus(window, field);
    // Takes out the field's parent, not the field: the focus has to go when any ancestor leaves.
    // addView gave up its references, so neither pointer is used after this.
    removeFromSuperview(holder);
    EXPECT_EQ(nullptr, getKeyboardFocus(window));
    releaseView(stray);
}

// Its parent hears of a view joining, and of it leaving while it is still
// there: a handler may let go of it then.
TEST_F(WindowViewsTest, AParentHearsOfSubViewsJoiningAndOfThemLeavingFirst)
{
    struct Heard
    {
        std::vector<std::string> log;
        NativeView* parent = nullptr;
    };
    Heard heard{{}, content};
    const EventTypeSpec changes[] = {{kEventClassControl, kEventControlAddedSubControl},
                                     {kEventClassControl, kEventControlRemovingSubControl}};
    // Captures nothing, so that it converts to a plain handler function; its state arrives through
    // the user data.
    auto record = [](EventHandlerCallRef, EventRef event, void* data) -> EventStatus {
        auto* heard = static_cast<Heard*>(data);
        NativeView* child = nullptr;
        event->get(kEventParamControlSubControl, typeHIObjectRef, child);
        const char* what = event->getKind() == kEventControlAddedSubControl ? "joined" : "leaving";
        // Asking for the parent inside the handler is what shows the timing: a child already
        // detached would be logged as "outside".
        heard->log.push_back(std::string(what) + (getSuperview(child) == heard->parent ? " inside" : " outside"));
        return eventNotHandledErr;
    };
    EventHandlerRef handler = nullptr;
    installEventHandler(getViewEventTarget(content), record, changes, &heard, &handler);
    NativeView* editor = createForeignView(0x4400017, {0, 0, 400, 300});
    addSubview(content, editor);
    // From here the parent's reference alone holds the view, so the removal below may be what ends
    // it.
    releaseView(editor);
    removeFromSuperview(editor);
    // The handler points to the local record, while the content view outlives this test body, so
    // it has to go before the record does.
    removeEventHandler(handler);
    EXPECT_EQ((std::vector<std::string>{"joined inside", "leaving inside"}), heard.log);
    EXPECT_TRUE(getSubviews(content).empty());
}

TEST_F(WindowViewsTest, ForeignViewsReportTheirSizeAndAreNeverDrawn)
{
    // Unlike views from addView, this one keeps its creation reference until the release at the
    // end.
    NativeView* editor = createForeignView(0x4400017, {0, 0, 400, 300});
    addSubview(content, editor);
    installEventHandler(getViewEventTarget(editor), recordBoundsChange, std::span(&kBoundsChanged, 1), nullptr,
                        nullptr);
    installEventHandler(getViewEventTarget(editor), recordDraw, std::span(&kDraw, 1), nullptr, nullptr);
    EXPECT_TRUE(isForeignView(editor));
    EXPECT_EQ(0x4400017u, getForeignHandle(editor));
    HeadlessWindowing::resizeForeignView(editor, 640, 480);
    ASSERT_EQ(1u, boundsChanges.size());
    // 640 wide and 480 high, written as top, left, bottom, right.
    EXPECT_EQ((ShortRect{0, 0, 480, 640}), boundsChanges[0]);
    // Marked dirty and given a draw handler, so an empty log shows that rendering passes over
    // foreign views.
    setViewNeedsDisplay(editor, true);
    renderView(content);
    EXPECT_TRUE(draws.empty());
    releaseView(editor);
}

// --- Registered view classes ---

struct Instance
{
    std::vector<std::string> events;
    NativeView* view = nullptr;
};
// Kept apart from Instance because "destruct" must still be readable after the instance is
// deleted.
std::vector<std::string> lifeLog;

// Serves the whole life of a class view. Construct allocates the Instance and hands it back in the
// event; later calls receive it as user data, and destruct deletes it.
EventStatus classHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    if (event->getClass() == kEventClassHIObject)
    {
        switch (event->getKind())
        {
        case kEventHIObjectConstruct: {
            auto* instance = new Instance;
            event->get(kEventParamHIObjectInstance, typeHIObjectRef, instance->view);
            void* data = instance;
            // The same parameter that brought the view in is overwritten, under another type, with
            // the instance pointer: this is how the handler returns its data.
            event->set(kEventParamHIObjectInstance, typeVoidPtr, data);
            lifeLog.push_back("construct");
            return noErr;
        }
        case kEventHIObjectInitialize: {
            int32 value = 0;
            // Stays 0 when the event carries no such parameter.
            event->get(fourCharCode("TEST"), typeSInt32, value);
            lifeLog.push_back("initialize " + std::to_string(value) + (userData != nullptr ? " with data" : ""));
            return noErr;
        }
        case kEventHIObjectDestruct:
            lifeLog.push_back("destruct");
            // The handler owns the instance; nothing may use the user data after this event.
            delete static_cast<Instance*>(userData);
            return eventNotHandledErr;
        default:
            break;
        }
    }
    if (event->getClass() == kEventClassControl && event->getKind() == kEventControlDraw)
        static_cast<Instance*>(userData)->events.push_back("draw");
    return eventNotHandledErr;
}

TEST_F(WindowViewsTest, ClassViewsGetTheirLifeEventsAndInstanceData)
{
    // SetUp does not clear this log, and other tests using classHandler write to it.
    lifeLog.clear();
    NativeViewClassRef viewClass = nullptr;
    // Lists just the draw event, yet the handler also gets the construct, initialize and destruct
    // events.
    ASSERT_EQ(noErr, registerViewClass("org.tonewright.test.view", classHandler, std::span(&kDraw, 1), &viewClass));
    // An identifier already registered is refused.
    EXPECT_EQ(paramErr, registerViewClass("org.tonewright.test.view", classHandler, {}, nullptr));

    EventRef init = PlatformEvent::create(kEventClassHIObject, kEventHIObjectInitialize);
    // Travels through createViewOfClass to the initialize event, where the handler reads it back
    // as 42.
    init->set(fourCharCode("TEST"), typeSInt32, int32(42));
    NativeView* view = nullptr;
    ASSERT_EQ(noErr, createViewOfClass("org.tonewright.test.view", init, &view));
    init->release();
    EXPECT_EQ((std::vector<std::string>{"construct", "initialize 42 with data"}), lifeLog);

    addSubview(content, view);
    setViewFrame(view, {0, 0, 10, 10});
    setViewNeedsDisplay(view, true);
    renderView(content);
    // Gives up the creation reference, leaving the window's tree as the holder, so that disposing
    // of the window destroys the view.
    releaseView(view);
    disposeWindow(window);  // the window's tree goes, and the view with it
    EXPECT_EQ("destruct", lifeLog.back());

    NativeView* none = nullptr;
    EXPECT_EQ(paramErr, createViewOfClass("org.tonewright.missing", nullptr, &none));
    // Succeeds because the one instance is gone by now.
    EXPECT_EQ(noErr, unregisterViewClass(viewClass));
}

TEST_F(WindowViewsTest, AClassIsKeptWhileViewsOfItLive)
{
    NativeViewClassRef viewClass = nullptr;
    ASSERT_EQ(noErr, registerViewClass("org.tonewright.test.kept", classHandler, std::span(&kDraw, 1), &viewClass));
    NativeView* view = nullptr;
    ASSERT_EQ(noErr, createViewOfClass("org.tonewright.test.kept", nullptr, &view));
    // A refused call changes nothing: the class can still create views, as the next creation
    // shows.
    EXPECT_EQ(hiObjectClassHasInstancesErr, unregisterViewClass(viewClass));
    NativeView* another = nullptr;
    EXPECT_EQ(noErr, createViewOfClass("org.tonewright.test.kept", nullptr, &another)) << "still registered";
    releaseView(view);
    // One of the two views is gone, but a single live one is enough to keep the class.
    EXPECT_EQ(hiObjectClassHasInstancesErr, unregisterViewClass(viewClass));
    releaseView(another);
    EXPECT_EQ(noErr, unregisterViewClass(viewClass));
    EXPECT_EQ(paramErr, unregisterViewClass(viewClass)) << "once";
}

}  // namespace
}  // namespace tw::platform::test
