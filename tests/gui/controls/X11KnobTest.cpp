// A knob on a display of its own, turned by an XTest drag: the press goes
// through the server to the window, and the knob's drag follows the real
// pointer until the button comes up.
#include <gtest/gtest.h>

#include <memory>

#include "../RunningApplicationTestSupport.h"
#include "core/FDependencies.h"
#include "gui/controls/EventLoopOneShot.h"
#include "gui/controls/UKnob.h"
#include "gui/values/UFloatValue.h"
#include "gui/views/UDocWindow.h"
#include "platform/window/EventManager.h"
#include "platform/window/X11Windowing.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "../X11TestSupport.h"

namespace tp = tw::platform;

namespace {

using KnobOneShot = controltest::OneShot;

class X11Knob : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        savedMode = UKnob::getKnobMode();
        app = std::make_unique<RunningApplication>(URect(60, 80, 360, 380), "knob", false);
        value = new UFloatValue(0.0f, 1.0f);
        knob = new UKnob(URect(100, 150, 141, 191), 0, value);
        app->window->addSubView(knob);
        app->window->show();
        runLoop();
    }
    void TearDown() override
    {
        app.reset();
        if (value)
            value->release();
        UKnob::setKnobMode(savedMode);
        XvfbClientSuite::TearDown();
    }
    void runLoop()
    {
        app->runLoop();
        FDependencies::instance()->deliverDeferredChanges();
        tp::X11Windowing::sync();
    }
    UPoint onScreen(const UPoint& local)
    {
        UPoint p(local);
        knob->localToGlobal(p);
        return p;
    }
    void moveTo(const UPoint& local)
    {
        const UPoint p = onScreen(local);
        XTestFakeMotionEvent(client, 0, p.h, p.v, CurrentTime);
        XSync(client, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
    }

    std::unique_ptr<RunningApplication> app;
    UFloatValue* value = nullptr;
    UKnob* knob = nullptr;
    int16 savedMode = 0;
};

TEST_F(X11Knob, AnXTestDragTurnsTheKnob)
{
    // Linear: 100 pixels up turn it half way.
    UKnob::setKnobMode(UKnob::kLinear);
    moveTo(UPoint(20, 20));
    button(true);
    {
        KnobOneShot drag(0.1, [this] { moveTo(UPoint(20, -80)); });
        KnobOneShot up(0.3, [this] { button(false); });
        runLoop();
    }
    EXPECT_NEAR(value->getNormalized(), 0.5f, 0.01f);

    // Circular: a press at 12 o'clock sets the middle, a drag to 3 o'clock
    // five sixths.
    UKnob::setKnobMode(UKnob::kCircular);
    value->setNormalized(0.0f);
    moveTo(UPoint(20, 1));
    button(true);
    {
        KnobOneShot drag(0.1, [this] { moveTo(UPoint(40, 20)); });
        KnobOneShot up(0.3, [this] { button(false); });
        runLoop();
    }
    EXPECT_NEAR(value->getNormalized(), 5.0f / 6.0f, 0.01f);
}

}  // namespace
