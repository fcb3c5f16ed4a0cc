// The view a component's own view object draws in: hosting, events passed
// on, the scheme offered, redrawing inside the window's update, references,
// and a component written in C.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "core/FMessage.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/PlugViewFixture.h"
#include "gui/values/UHostView.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"

using plugfixture::HostedView;
using plugfixture::Log;

namespace {

// A sub-view that takes every click.
class ClickTaker : public UView
{
public:
    explicit ClickTaker(const URect& frame) : UView(frame) {}
    bool onMouseDown(const UPoint&) override
    {
        ++clicks;
        return true;
    }
    int32 clicks = 0;
};

class HostViewTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        scheme = new UScheme;
        scheme->setSkinColor("accent", UColor(0x336699u));
        UScheme::setDefaultScheme(scheme);
        view = new UHostView(URect(0, 0, 100, 50));
    }
    void TearDown() override
    {
        if (view)
            view->release();
        EXPECT_EQ(hosted.references, 1) << "the component's view released exactly once";
        HandledWindowFixture::TearDown();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }

    Log log;
    HostedView hosted{log};
    UScheme* scheme = nullptr;
    UHostView* view = nullptr;
};

}  // namespace

TEST_F(HostViewTest, HostingTakesTheComponentsFrameAndOneReference)
{
    hosted.preferred = PlugViewRect{5, 6, 65, 36};
    view->setPlugView(hosted.unknown());
    EXPECT_EQ(hosted.references, 2);
    EXPECT_EQ(view->getFrame(), URect(5, 6, 65, 36));
    EXPECT_EQ(view->getWidth(), 60);
    view->setFrameRect(URect(0, 0, 10, 10));
    view->setPlugView(hosted.unknown());
    EXPECT_EQ(hosted.references, 2);
    EXPECT_EQ(view->getFrame(), URect(0, 0, 10, 10)) << "the same view again changes nothing";
    // A size beyond the desktop is held within it.
    hosted.preferred = PlugViewRect{0, 0, 0x7FFFFFFF, 20};
    view->setPlugView(nullptr);
    EXPECT_EQ(hosted.references, 1);
    view->setPlugView(hosted.unknown());
    EXPECT_LE(view->getWidth(), UDesktop::getDesktopRect().getWidth());
    EXPECT_TRUE((view->getFlags() & UView::kSecondaryClicks) != 0) << "right clicks reach the component";
}

TEST_F(HostViewTest, EventsArePassedOn)
{
    view->setPlugView(hosted.unknown());
    log.clear();
    struct Case
    {
        const char* name;
        std::function<void(UHostView*)> act;
        Log expected;
    };
    const Case cases[] = {
        {"key down", [](UHostView* v) { EXPECT_TRUE(v->onKeyDown(UKeyCode(char(0xE9), 0, UKeyCode::kShift))); },
         {"keyDown -23 0 1"}},
        {"key up", [](UHostView* v) { EXPECT_TRUE(v->onKeyUp(UKeyCode('a', 0, 0))); }, {"keyUp 97"}},
        {"focus", [](UHostView* v) { v->onFocusGained(); v->onFocusLost(); }, {"focus 1", "focus 0"}},
        {"idle", [](UHostView* v) { v->onIdle(0); }, {"idle"}},
        {"size", [](UHostView* v) { v->setFrame(URect(0, 0, 80, 40)); }, {"size 80x40"}},
        {"mouse", [](UHostView* v) { EXPECT_TRUE(v->onMouseDown(UPoint(7, 8))); }, {"mouse 7,8 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.act(view);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(HostViewTest, AClickOnASubViewNeverReachesTheComponent)
{
    view->setPlugView(hosted.unknown());
    DocWindow* window = makeWindow();
    window->addSubView(view);
    view->addRef();
    auto* sub = new ClickTaker(URect(0, 0, 20, 20));
    view->addSubView(sub);
    log.clear();
    EXPECT_TRUE(view->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(sub->clicks, 1);
    EXPECT_TRUE(log.empty());
    hosted.clicksHandled = false;
    EXPECT_FALSE(view->onMouseDown(UPoint(50, 30)));
    EXPECT_EQ(log, (Log{"mouse 50,30 0"}));
    if (window->removeSubView(view))
        view->release();
}

TEST_F(HostViewTest, TheWheelGoesToTheComponentWhenItTakesIt)
{
    view->setPlugView(hosted.unknown());
    auto* wheel = new FMessage("Wheel");
    wheel->setIntAttr("Distance", 3);
    EXPECT_EQ(view->notify(wheel), 1);
    hosted.wheelHandled = false;
    EXPECT_EQ(view->notify(wheel), 0) << "not taken: the plain object's answer";
    hosted.withEditorFaces = false;
    EXPECT_EQ(view->notify(wheel), 0);
    EXPECT_EQ(log, (Log{"wheel 3", "wheel 3"}));
    wheel->release();
}

TEST_F(HostViewTest, AttachingAndDetachingTellTheComponent)
{
    view->setPlugView(hosted.unknown());
    DocWindow* window = makeWindow();
    log.clear();
    window->addSubView(view);
    view->addRef();
    EXPECT_EQ(log, (Log{"attached"}));
    if (window->removeSubView(view))
        view->release();
    EXPECT_EQ(log, (Log{"attached", "removed"}));
}

TEST_F(HostViewTest, RedrawingDrawsInsideTheWindowsUpdate)
{
    hosted.withEditorFaces = false;
    view->setPlugView(hosted.unknown());
    // Without a window the view is only invalidated.
    view->redrawRect(nullptr);
    EXPECT_TRUE(log.empty());
    DocWindow* window = makeWindow();
    window->addSubView(view);
    view->addRef();
    drawAll(window);
    log.clear();
    static_cast<IHostView*>(view)->redrawRect(nullptr);
    ASSERT_EQ(log.size(), 1u) << "drawn before redrawRect returned";
    EXPECT_EQ(log[0], "draw 0,0,100,50");
    log.clear();
    const int32 part[4] = {10, 10, 20, 20};
    static_cast<IHostView*>(view)->invalidateRect(part);
    EXPECT_TRUE(log.empty()) << "invalidating draws nothing by itself";
    if (window->removeSubView(view))
        view->release();
}

TEST_F(HostViewTest, TheSchemeAnswersColoursMetricsAndFonts)
{
    IScheme* first = nullptr;
    IScheme* second = nullptr;
    const int32 references = view->getRefCount();
    static_cast<IHostView*>(view)->getScheme(&first);
    static_cast<IHostView*>(view)->getScheme(&second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(view->getRefCount(), references);
    int32 rgb = -1;
    EXPECT_EQ(first->getColor("accent", &rgb), 0);
    EXPECT_EQ(rgb, 0x336699);
    rgb = -1;
    EXPECT_EQ(first->getColor("nosuch", &rgb), 1);
    EXPECT_EQ(rgb, -1);
    int32 margin = -1;
    EXPECT_EQ(first->getMetric("margin", &margin), 0);
    EXPECT_EQ(margin, scheme->getMetric(UScheme::kMargin));
    EXPECT_EQ(first->getMetric("nosuch", &margin), 1);
    FUnknown* font = reinterpret_cast<FUnknown*>(&margin);
    EXPECT_EQ(first->getFont("nosuch", &font), 1);
    EXPECT_EQ(font, nullptr);
    ASSERT_NE(UScheme::getFontName(0), nullptr);
    EXPECT_EQ(first->getFont(UScheme::getFontName(0), &font), 0);
    EXPECT_EQ(font, &scheme->getFont(0));
}

TEST_F(HostViewTest, PointsConvertInPlace)
{
    DocWindow* window = makeWindow();
    view->setFrameRect(URect(10, 20, 110, 70));
    window->addSubView(view);
    view->addRef();
    int32 point[2] = {1, 2};
    EXPECT_EQ(view->localToWindow(point), 0);
    UPoint expected(1, 2);
    view->localToWindow(expected);
    EXPECT_EQ(point[0], expected.h);
    EXPECT_EQ(point[1], expected.v);
    EXPECT_EQ(view->localToWindow(static_cast<int32*>(nullptr)), 1);
    if (window->removeSubView(view))
        view->release();
}

TEST_F(HostViewTest, TheFacesCountTheView)
{
    void* face = nullptr;
    const int32 references = view->getRefCount();
    for (const FUID* iid : {&IHostView::iid, &IHostView2::iid, &IScheme::iid}) {
        ASSERT_EQ(view->queryInterface(iid->bytes(), &face), 0);
        EXPECT_EQ(view->getRefCount(), references + 1);
        static_cast<FUnknown*>(face)->release();
    }
    EXPECT_EQ(view->queryInterface(IDrawContext::iid.bytes(), &face), -1);
    FUnknown* made = UHostView::create();
    auto* host = static_cast<UHostView*>(static_cast<IHostView*>(made));
    EXPECT_TRUE(host->isKindOf("UView"));
    made->release();
}

TEST_F(HostViewTest, ACopyHostsTheSameComponentViewWithItsOwnReference)
{
    view->setPlugView(hosted.unknown());
    auto* copy = static_cast<UHostView*>(view->clone());
    EXPECT_EQ(copy->getHostedView(), hosted.unknown());
    EXPECT_EQ(hosted.references, 3);
    copy->release();
    EXPECT_EQ(hosted.references, 2);
}

// ---- a component written in C ----

namespace {

// The view object as a C component lays it out: a table of plain functions
// in slot order behind its first word.
struct CView
{
    const void* const* table;
    int32 references;
    std::vector<std::string>* calls;
};

int32 cQuery(CView*, const uint8*, void** obj)
{
    *obj = nullptr;
    return -1;
}
int32 cAddRef(CView* self)
{
    return ++self->references;
}
int32 cRelease(CView* self)
{
    return --self->references;
}
void cDraw(CView* self, IDrawContext* context, const int32* update)
{
    self->calls->push_back("draw " + std::to_string(update[2]));
    const int32 box[4] = {0, 0, 4, 4};
    context->drawRect(box, 1);
}
int32 cMouseDown(CView* self, int32 x, int32 y, int32)
{
    self->calls->push_back("mouse " + std::to_string(x) + "," + std::to_string(y));
    return 0;
}

// The two words before the slots are what the C++ runtime keeps there
// (offset and type), so that the sanitizer's type checks hold.
const void* const kViewTable[] = {
    nullptr,
    &typeid(HostedView),
    reinterpret_cast<const void*>(&cQuery),     reinterpret_cast<const void*>(&cAddRef),
    reinterpret_cast<const void*>(&cRelease),   reinterpret_cast<const void*>(&cDraw),
    reinterpret_cast<const void*>(&cMouseDown),
};

}  // namespace

TEST_F(HostViewTest, ACComponentsViewIsCalledInItsSlotOrder)
{
    std::vector<std::string> calls;
    CView component{kViewTable + 2, 1, &calls};
    view->setPlugView(reinterpret_cast<FUnknown*>(&component));
    EXPECT_EQ(component.references, 2);
    DocWindow* window = makeWindow();
    window->addSubView(view);
    view->addRef();
    drawAll(window);
    EXPECT_TRUE(view->onMouseDown(UPoint(3, 4)));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().rfind("draw ", 0), 0u);
    EXPECT_EQ(calls.back(), "mouse 3,4");
    if (window->removeSubView(view))
        view->release();
    view->release();
    view = nullptr;
    EXPECT_EQ(component.references, 1);
}
