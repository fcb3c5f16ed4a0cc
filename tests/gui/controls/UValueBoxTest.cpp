/*
 * Exercises a numeric box through each way of changing its value: wheel, keys, arrows, dragging,
 * typed input and a preference. Wheel and key tests call the box directly and read the value
 * straight after. Arrow and drag tests queue mouse events or a timed script first, because the box
 * tracks the mouse inside the call until the button is released. The mouse mode is static and
 * shared by all boxes, so the fixture resets it before and after each test. Values are counted
 * references: box and test each hold their own.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UValueBox.h"
#include "archive/FDefaultPool.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/EventManager.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

class UserFlagValue : public UIntValue
{
public:
    UserFlagValue() : UIntValue(0, 1000) { setUserFlag(true); }
};

// Sends one wheel message as the framework would and hands back the box's answer, where 1 means
// handled. The message can live on the stack because notify is finished with it on return.
int32 wheel(UValueBox& box, int64 distance)
{
    FMessage message("Wheel");
    message.setIntAttr("Distance", distance);
    return box.notify(&message);
}

}  // namespace

class UValueBoxTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
        UValueBox::setMouseMode(UValueBox::kTextInputMode);
    }
    void TearDown() override
    {
        // A test may leave the shared mode at drag stepping, which would change what a plain click
        // does in the next one.
        UValueBox::setMouseMode(UValueBox::kTextInputMode);
        ControlFixture::TearDown();
    }
    UValueBox* add(UValue* value, int32 style = 0)
    {
        // The size style is added for all callers, so the frame given here includes the arrows and
        // the bounds end to their left.
        auto* box = new UValueBox(URect(10, 10, 90, 30), style | UTextDisplay::kSizeDisplay, value, nullptr, -1);
        window->addSubView(box);
        return box;
    }
    // The global point of a frame point of the box.
    UPoint global(UValueBox* box, int32 h, int32 v)
    {
        // The tests speak in the box's frame coordinates, while localToGlobal counts from the
        // corner of the bounds, so that corner is taken off first.
        UPoint point(h - box->getBounds().left, v - box->getBounds().top);
        box->localToGlobal(point);
        return point;
    }
    DocWindow* window = nullptr;
};

TEST_F(UValueBoxTest, ItsOwnStartIsHeardByNobody)
{
    UValueBox box(URect(0, 0, 80, 20), UTextDisplay::kSizeDisplay, 5, 0, 10, nullptr, -1);
    EXPECT_EQ(box.getValue()->getValue(), 5);
    ChangeCounter counter;
    // The counter joins after construction, so a notice of the starting value still waiting in the
    // queue would reach it during deliver.
    box.getValue()->addDependent(&counter);
    deliver();
    EXPECT_EQ(counter.changes, 0);
    box.getValue()->removeDependent(&counter);
    EXPECT_TRUE(box.isEditable());
    EXPECT_TRUE(box.isFocusable());
}

TEST_F(UValueBoxTest, WheelStepsAndEachIsAWholeGesture)
{
    auto* wide = new UIntValue(0, 1000);
    wide->setValue(500);
    UValueBox* box = add(wide);
    wheel(*box, 1);
    // One notch moves this value by 10 on a range of 1000.
    EXPECT_EQ(wide->getValue(), 510);
    auto* fine = new UserFlagValue;
    fine->setValue(500);
    box->setValue(fine);
    wheel(*box, 1);
    EXPECT_NEAR(fine->getNormalized(), 0.5005, 0.0006);
    auto* choices = new EditMessagesValue(0, 10);
    choices->setKind(UValue::kChoiceListKind);
    choices->setValue(5);
    Owner owner;
    choices->setController(&owner, 1, false);
    box->setValue(choices);
    wheel(*box, 1);
    EXPECT_EQ(choices->getValue(), 4) << "a choice list turns the wheel round";
    // A controller must see a begin, one update and an end for a single notch, in that order.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"BeginEdit", "update", "EndEdit"}));
    choices->setEnabled(false);
    // A disabled value is left alone, yet the box still reports the wheel as handled.
    EXPECT_EQ(wheel(*box, 1), 1);
    EXPECT_EQ(choices->getValue(), 4);
    choices->setController(nullptr, 0, false);
    wide->release();
    fine->release();
    choices->release();
}

TEST_F(UValueBoxTest, KeysStepByOneOrTen)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(95);
    UValueBox* box = add(value);
    EXPECT_TRUE(box->onKeyDown(UKeyCode(0, UVirtualKeys::kPageUp, 0)));
    // Page Up adds ten, and 95 + 10 stops at the maximum of 100. The Command keys then step by
    // one: down to 99 and up again.
    EXPECT_EQ(value->getValue(), 100);
    EXPECT_TRUE(box->onKeyDown(UKeyCode('-', 0, UKeyCode::kCommand)));
    EXPECT_EQ(value->getValue(), 99);
    EXPECT_TRUE(box->onKeyDown(UKeyCode('+', 0, UKeyCode::kCommand)));
    EXPECT_EQ(value->getValue(), 100);
    EXPECT_FALSE(box->onKeyDown(UKeyCode('=', 0, UKeyCode::kCommand))) << "to the typed input, which is closed";
    value->release();
}

TEST_F(UValueBoxTest, PlainClicksFollowTheMouseModeAndThePopupWords)
{
    UValueBox* box = add(new UIntValue(0, 10));
    // The box holds its own reference, so the test gives up the one from new at once and reaches
    // the value through the box.
    box->getValue()->release();
    // Button 4 is the secondary button and 1 the primary. The state has to be set before
    // onMouseDown, which takes no button argument.
    controller->setMouseButtons(4, 4);
    EXPECT_FALSE(box->onMouseDown(UPoint(5, 5))) << "a secondary click without pop-up words";
    controller->setMouseButtons(1, 1);
    EXPECT_TRUE(box->onMouseDown(UPoint(5, 5)));
    EXPECT_TRUE(box->getCell().isOpen()) << "typed input";

    // With the slider style the roles change: the box takes no focus, and typed input moves to the
    // secondary click.
    UValueBox* slider = add(new UIntValue(0, 10), UValueBox::kPopupSlider);
    slider->getValue()->release();
    EXPECT_FALSE(slider->isFocusable());
    controller->setMouseButtons(4, 4);
    EXPECT_TRUE(slider->onMouseDown(UPoint(5, 5)));
    EXPECT_TRUE(slider->getCell().isOpen()) << "a secondary click opens typed input";
    controller->setMouseButtons(0, 0);
}

TEST_F(UValueBoxTest, HoldingTheUpArrowRepeatsOnTime)
{
    auto* value = new UIntValue(0, 100);
    UValueBox* box = add(value);
    // The arrows lie to the right of the bounds, so a point 5 past the right edge hits them, and v
    // = 3 picks the upper one.
    const int32 arrowH = box->getBounds().right + 5;
    const UPoint where = global(box, arrowH, 3);
    Script script;
    std::vector<int32> seen;
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(where.h, where.v), 1, 0);
    // Each reading falls between two steps: 0.1 after the first, 0.22 after the one at 200 ms,
    // 0.26 after 250 and 0.31 after 300. The release at 0.32 comes before a fifth step at 350.
    for (double t : {0.1, 0.22, 0.26, 0.31}) {
        script.at(t, [&] { seen.push_back(value->getValue()); });
    }
    script.at(0.32, [&] { Script::mouse(tp::kEventMouseUp, where.h, where.v); });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(box->onMouseDownOutsideBounds(UPoint(arrowH, 3)));
    EXPECT_EQ(seen, (std::vector<int32>{1, 2, 3, 4})) << "steps at 0, 200, 250 and 300 ms";
    value->release();
}

TEST_F(UValueBoxTest, DragSteppingCountsThreePixelsAStep)
{
    UValueBox::setMouseMode(UValueBox::kDragStepMode);
    auto* value = new UIntValue(0, 100);
    value->setValue(50);
    UValueBox* box = add(value);
    const UPoint where = global(box, 20, 5);
    // The button is down; the click itself is the one being handled.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(where.h, where.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    std::vector<int32> seen;
    // Positions are measured from the press, upwards. One pixel gives the first step, 51; three
    // pixels the second, 52; nine pixels two more, 54. Each later entry reads the value before it
    // posts the next move, so it sees the result of the previous one.
    script.at(0.2, [&] { Script::mouse(tp::kEventMouseDragged, where.h, where.v - 1); });
    script.at(0.4, [&] {
        seen.push_back(value->getValue());
        Script::mouse(tp::kEventMouseDragged, where.h, where.v - 3);
    });
    script.at(0.6, [&] {
        seen.push_back(value->getValue());
        Script::mouse(tp::kEventMouseDragged, where.h, where.v - 9);
    });
    script.at(0.8, [&] {
        seen.push_back(value->getValue());
        Script::mouse(tp::kEventMouseUp, where.h, where.v - 9);
    });
    controller->setMouseButtons(1, 1);
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(box->onMouseDown(UPoint(10, 5)));
    EXPECT_EQ(seen, (std::vector<int32>{51, 52, 54})) << "one pixel, two more, then three a step";
    controller->setMouseButtons(0, 0);
    value->release();
}

TEST_F(UValueBoxTest, CloseAfterChangeClosesTheWindowAfterOneArrowClick)
{
    auto* value = new UIntValue(0, 100);
    UValueBox* box = add(value, UValueBox::kCloseAfterChange);
    const int32 arrowH = box->getBounds().right + 5;
    const UPoint where = global(box, arrowH, 3);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(where.h, where.v), 1, 0);
    // The release is queued together with the press, so tracking ends before the repeat delay and
    // the value moves by exactly one.
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(where.h, where.v), 1, 0);
    // Closing the window destroys the box and drops its reference. The extra one keeps the value
    // readable afterwards and is paid back by the second release at the end.
    value->addRef();
    box->onMouseDownOutsideBounds(UPoint(arrowH, 3));
    EXPECT_EQ(value->getValue(), 1);
    // The close is requested during the click and carried out later, so the pending work has to be
    // run before the plane is empty.
    for (int i = 0; i < 5; ++i)
        UController::processPending();
    EXPECT_EQ(desktop->getDocumentPlane()->countSubViews(), 0) << "the window was asked to close";
    // The window has closed itself, so the fixture's list must not hold on to it.
    windows.clear();
    value->release();
    value->release();
}

TEST_F(UValueBoxTest, TheValueBarNeverDividesByAnEmptyRange)
{
    // Minimum and maximum are both 5, so the range is 0. Setting the maximum to 2 then makes it
    // -3; in both cases the bar position is 0.
    auto* value = new UIntValue(5, 5);
    UValueBox* box = add(value, UValueBox::kHorizValueBar | UTextDisplay::kBorder);
    EXPECT_EQ(box->barPosition(), 0.0f);
    value->setMax(2);  // inverted
    EXPECT_EQ(box->barPosition(), 0.0f);
    value->setMin(0);
    value->setMax(100);
    value->setValue(100);
    const URect strip = box->getValueBarRect();
    // At the maximum the handle, 3 pixels wide, ends flush with the strip's right edge and does
    // not run past it.
    EXPECT_EQ(box->getHandleLeft(strip), strip.right - 3);
    render(window);
    writeWindowSnapshot(window, "value-box-bar");
    value->release();
}

TEST_F(UValueBoxTest, MouseModePreferenceFollowsAndSetsTheMode)
{
    UValueBox::registerMouseModePreference();  // no preference tree: nothing happens
    auto* preferences = new GPreferenceManager;
    // The mode is set before registration, so the preference must take its starting value from the
    // mode and not from a default of its own.
    UValueBox::setMouseMode(UValueBox::kDragStepMode);
    UValueBox::registerMouseModePreference();
    const char* path[] = {"Editing", "Controls", "Value Box/Time Control Mode", nullptr};
    GPreference* found = preferences->findPreference(path);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->isKindOf("GPreferenceValue"));
    auto* preference = static_cast<GPreferenceValue*>(found);
    EXPECT_EQ(preference->getKind(), GPreferenceValue::kChoice);
    EXPECT_EQ(preference->getValue()->getValue(), UValueBox::kDragStepMode) << "filled from the mode";
    FString text;
    preference->getValue()->getText(text);
    EXPECT_STREQ(text.text(), "Increment/Decrement on Left-Click and Drag");
    FString identifier;
    EXPECT_TRUE(preference->getIdentifier(identifier));
    EXPECT_STREQ(identifier.text(), "UValueBoxMouse Mode");
    // An edit of the preference goes the other way and changes the static mode at once.
    preference->getValue()->edit(1);
    EXPECT_EQ(UValueBox::getMouseMode(), 1) << "applied to the mode";
    preferences->release();
    // The stored group would outlive this test, so it is removed to keep the setting from reaching
    // a later registration.
    FDefaultPool::instance()->removeGroup("UValueBox", 0);
}
