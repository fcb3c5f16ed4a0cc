/*
 * Tests the geometry, press timing and drawing of a box with one or two arrow halves. Geometry is
 * asked of boxes without a window or value. For timing, hold posts a mouse press, lets a script
 * read the value and release the button at set times, and calls onMouseDown, which runs until that
 * release. The expected lists therefore depend on the probe times falling between two steps of the
 * box.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/bitmaps/ImageViewTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/values/UIntValue.h"
#include "platform/window/EventManager.h"

namespace {

namespace tp = tw::platform;
using controltest::Script;

// Records every value an owner is told of.
class ValueOwner : public CmObject
{
public:
    CmObject* clone() const override { return new ValueOwner; }
    void update(CmObject* subject, int32 code) override
    {
        if (code == 1)
            seen.push_back(static_cast<UValue*>(subject)->getValue());
    }
    std::vector<int32> seen;
};

}  // namespace

TEST(UUpDownBoxTest, HalvesAndArrowSizes)
{
    UUpDownBox upDown(URect(0, 0, 16, 20), UUpDownBox::kUpDown, nullptr, nullptr);
    URect first;
    URect second;
    upDown.getHalves(first, second);
    EXPECT_EQ(first, URect(0, 0, 16, 10));
    EXPECT_EQ(second, URect(0, 10, 16, 20));
    EXPECT_EQ(upDown.getArrowSize(), 3);
    // The upper or right half answers 1, the lower or left half -1, and a point outside the box 0,
    // as at v = 25 in a box 20 high.
    EXPECT_EQ(upDown.halfAt(UPoint(3, 2)), 1);
    EXPECT_EQ(upDown.halfAt(UPoint(3, 15)), -1);
    EXPECT_EQ(upDown.halfAt(UPoint(3, 25)), 0);
    UUpDownBox leftRight(URect(0, 0, 30, 12), UUpDownBox::kLeftRight, nullptr, nullptr);
    EXPECT_EQ(leftRight.halfAt(UPoint(20, 5)), 1);
    EXPECT_EQ(leftRight.halfAt(UPoint(2, 5)), -1);
    EXPECT_EQ(leftRight.getArrowSize(), 4);
    UUpDownBox single(URect(0, 0, 30, 12), UUpDownBox::kUp, nullptr, nullptr);
    EXPECT_EQ(single.getArrowSize(), 2);
}

class UUpDownBoxPressTest : public controltest::ControlFixture
{
protected:
    // Holds the button on the box at local until release seconds; probes
    // run at their times.
    void hold(UUpDownBox* box, const UPoint& local, double release, const std::function<void(Script&)>& probes)
    {
        // localToGlobal changes its argument in place, so a copy is converted and local stays
        // usable for onMouseDown.
        UPoint global(local);
        box->localToGlobal(global);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(global.h, global.v), 1, 0);
        // The press leaves the queue before tracking starts; the box gets it through the direct
        // call to onMouseDown instead.
        tp::flushEventQueue();
        Script script;
        probes(script);
        // The release goes out at the place where the mouse is by then, so it does not look like a
        // move.
        script.at(release, [] {
            const UPoint mouse = UMouseTracking::getGlobalMouse();
            tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(mouse.h, mouse.v), 1, 0);
        });
        controller->setMouseButtons(1, 1);
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(box->onMouseDown(local));
        // The button state is set by hand, so it has to be cleared by hand or the next press would
        // start with a button already down.
        controller->setMouseButtons(0, 0);
        tp::flushEventQueue();
    }
};

TEST_F(UUpDownBoxPressTest, AHeldHalfStepsAtOnceAfter200MsThenEvery50MsUpToTheEnd)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    for (int32 style : {UUpDownBox::kUpDown, UUpDownBox::kUpDown | UUpDownBox::kTransparent})
    {
        auto* value = new UIntValue(0, 10);
        value->setValue(5);
        auto* box = new UUpDownBox(URect(10, 10, 26, 30), style, value, nullptr);
        window->addSubView(box);
        std::vector<int32> seen;
        hold(box, UPoint(5, 3), 0.5, [&](Script& script) {
            // The steps come at 0, 200, 250, 300 and 350 ms. The first four probes fall shortly
            // after a step and read 6, 7, 8 and 9; the one at 450 ms reads 10, the maximum, where
            // the value stays although the button is still down.
            for (double t : {0.1, 0.21, 0.26, 0.31, 0.45})
                script.at(t, [&] { seen.push_back(value->getValue()); });
        });
        EXPECT_EQ(seen, (std::vector<int32>{6, 7, 8, 9, 10})) << style;
        window->removeSubView(box);
        box->release();
        value->release();
    }
}

TEST_F(UUpDownBoxPressTest, ASingleBoxHoldsItsMaximumAndPulsesWithRepeat)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 300));
    for (int32 style : {UUpDownBox::kUp, UUpDownBox::kUp | UUpDownBox::kRepeat})
    {
        auto* value = new UIntValue(0, 1);
        ValueOwner owner;
        // As the value's controller, the owner is told of each change in order, so short pulses
        // are recorded that timed probes could miss.
        value->setController(&owner, 0);
        auto* box = new UUpDownBox(URect(10, 10, 30, 30), style, value, nullptr);
        window->addSubView(box);
        hold(box, UPoint(5, 5), 0.42, [](Script&) {});
        // The release at 420 ms comes before a pulse at 450 could start. Without repeat the value
        // goes to 1 on the press and back to 0 on the release.
        if (style & UUpDownBox::kRepeat)
            // Pulses at 300, 350 and 400 ms.
            EXPECT_EQ(owner.seen, (std::vector<int32>{1, 0, 1, 0, 1, 0, 1, 0}));
        else
            EXPECT_EQ(owner.seen, (std::vector<int32>{1, 0}));
        // The owner is a local of this pass, so the value has to forget it before the owner is
        // destroyed.
        value->setController(nullptr, 0);
        window->removeSubView(box);
        box->release();
        value->release();
    }
}

TEST_F(UUpDownBoxPressTest, DrawsFacesAndArrowsUnlessTransparent)
{
    struct Case
    {
        int32 style;
        UPoint arrowPixel;
    };
    // Each pixel lies where that style draws an arrow in a 30 by 20 box: in the upper half for
    // up/down, in the left half's middle for left/right, and at the centre for a single arrow. The
    // transparent case ignores its pixel and scans the whole box.
    for (const Case& c : {Case{UUpDownBox::kUpDown, UPoint(14, 4)}, Case{UUpDownBox::kLeftRight, UPoint(7, 9)},
                          Case{UUpDownBox::kRight, UPoint(14, 9)}, Case{UUpDownBox::kTransparent | 1, UPoint(7, 4)}})
    {
        UUpDownBox box(URect(0, 0, 30, 20), c.style, nullptr, nullptr);
        ViewPixels pixels(&box, 30, 20);
        box.draw(URect(0, 0, 30, 20));
        const auto p = pixels.pixel(c.arrowPixel.h, c.arrowPixel.v);
        if (c.style & UUpDownBox::kTransparent)
        {
            for (int32 y = 0; y < 20; ++y)
                for (int32 x = 0; x < 30; ++x)
                    ASSERT_EQ(pixels.pixel(x, y).a, 0) << "a transparent box draws nothing";
        }
        else
        {
            EXPECT_EQ(p.a, 255) << c.style;
            // The three channels are summed with some room, so a very dark pixel passes as well as
            // pure black.
            EXPECT_LT(p.r + p.g + p.b, 100) << "a black arrow, style " << c.style;
            EXPECT_GT(pixels.pixel(1, 1).a, 0) << "the face";
        }
    }
}
