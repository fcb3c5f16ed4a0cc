/*
 * Pins down how a control and its value live together: who holds references, when changes arrive,
 * and what wheel steps, reset clicks and modifier clicks do. A control left without a value makes
 * one ranging from 0 to 100, so getValue still answers after null is bound or the old value dies.
 * The owner hears of an edit at once, but dependents, the control among them, hear of a change
 * only on deliver(). Key modifiers and mouse buttons outlast a single call, so tests that set them
 * put them back to 0.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "core/CmString.h"
#include "core/FInitializer.h"
#include "editing/GEditModifiers.h"
#include "gui/controls/IModifierClickHandler.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UDialogControl.h"
#include "gui/values/IValue.h"
#include "gui/values/UValue.h"

using namespace controltest;

namespace {

// A controller whose object answers "GetToolTip" as told.
class TipObject : public CmObject
{
public:
    CmObject* clone() const override { return new TipObject; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("GetToolTip"))
            return 0;
        // The text is written whatever the answer is going to be, so with an answer of 2 it is the
        // return value alone that makes the control keep its own tip.
        if (auto* result = static_cast<CmString*>(message->getObjectAttr("result")))
            result->assign("from the controller");
        control = message->getObjectAttr("control");
        return answer;
    }
    int32 answer = 1;
    CmObject* control = nullptr;
};

class TipController : public RecordingController
{
public:
    CmObject* getObject() override { return &object; }
    TipObject object;
};

// An owner with the modifier-click interface.
class ClickOwner : public CmObject, public IModifierClickHandler
{
public:
    CmObject* clone() const override { return new ClickOwner; }
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        // Handles one extra interface and leaves the rest to CmObject. The cast is needed because,
        // with two bases, the interface part has an address of its own. The added reference
        // belongs to the caller, who must release it; the test later checks that the count is back
        // at 1.
        if (FUID(iid) == IModifierClickHandler::iid) {
            *obj = static_cast<IModifierClickHandler*>(this);
            addRef();
            return 0;
        }
        return CmObject::queryInterface(iid, obj);
    }
    // Forwarded so that calls through the interface and calls through CmObject work on the same
    // count.
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }
    int32 onModifierClick(IValue* value, int32 modifiers) override
    {
        clickedValue = value;
        clickModifiers = modifiers;
        return 0;
    }
    IValue* clickedValue = nullptr;
    int32 clickModifiers = -1;
};

int32 wheel(UControl& control, int64 distance, int64 axis = 0)
{
    // The axis is left out of the message when it is 0, so the ordinary cases also show that a
    // control copes without it. The result is the control's answer: 1 when it took the step, 0
    // when it did not.
    FMessage message("Wheel");
    message.setIntAttr("Distance", distance);
    if (axis)
        message.setIntAttr("Axis", axis);
    return control.notify(&message);
}

}  // namespace

class UControlTest : public ControlFixture
{
};

TEST_F(UControlTest, WithoutAValueItHoldsTheOnlyReferenceToAFreshRange)
{
    UControl control(URect(0, 0, 40, 20), "Gain", nullptr);
    UValue* value = control.getValue();
    ASSERT_TRUE(value->isA("UIntValue"));
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 100);
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(value->getRefCount(), 1);
    EXPECT_TRUE(control.isEditable());

    // The numbers are start 7, range 0 to 10 and default 5, as the two checks after it show.
    UControl ranged(URect(0, 0, 40, 20), "Level", 7, 0, 10, 5);
    EXPECT_EQ(ranged.getControlValue(), 7);
    EXPECT_TRUE(ranged.getValue()->resetToDefault());
    EXPECT_EQ(ranged.getControlValue(), 5);
}

TEST_F(UControlTest, RebindingKeepsValuesAliveAndListensToTheNewOne)
{
    auto* value = new UIntValue(0, 10);
    UControl control(URect(0, 0, 40, 20), "Gain", value);
    EXPECT_EQ(value->getRefCount(), 2);
    control.setValue(value);  // bound again: neither released nor lost
    EXPECT_EQ(value->getRefCount(), 2);
    // Binding null gives up the control's reference, which takes the count from 2 to 1, and puts a
    // fresh value of its own in place.
    control.setValue(nullptr);
    EXPECT_EQ(value->getRefCount(), 1);
    EXPECT_EQ(control.getValue()->getMax(), 100);
    value->release();
}

TEST_F(UControlTest, BindingWhileShownQueuesAChangeOfTheNewValue)
{
    auto* control = new UControl(URect(10, 10, 50, 30), "Gain", nullptr);
    ChangeCounter counter;
    auto* hidden = new UIntValue(0, 10);
    hidden->addDependent(&counter);
    control->setValue(hidden);
    deliver();
    EXPECT_EQ(counter.changes, 0) << "in no window: nothing queued";

    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    window->addSubView(control);
    window->show();
    auto* shown = new UIntValue(0, 10);
    shown->addDependent(&counter);
    // The new value's content has not changed; being bound to a control on show is what queues the
    // notice.
    control->setValue(shown);
    deliver();
    EXPECT_EQ(counter.changes, 1);
    // The control still holds the shown value after the test releases it, so the local counter has
    // to come off the list of dependents first.
    hidden->removeDependent(&counter);
    shown->removeDependent(&counter);
    hidden->release();
    shown->release();
}

TEST_F(UControlTest, DisablingTheFocusedControlsValueTakesTheFocusAway)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* control = new UControl(URect(10, 10, 50, 30), "Gain", nullptr);
    window->addSubView(control);
    window->show();
    window->setFocusView(control);
    ASSERT_EQ(window->getFocusView(), control);
    control->getValue()->setEnabled(false);
    EXPECT_EQ(window->getFocusView(), control) << "changes arrive with the main loop's step";
    deliver();
    EXPECT_EQ(window->getFocusView(), nullptr);
    // The qualified call reads the view's own state, which shows that the value's change was
    // carried over to the view. The other direction, tested next, needs no deliver().
    EXPECT_FALSE(control->UView::isEnabled());
    control->setEnabled(true);
    EXPECT_TRUE(control->getValue()->isEnabled());
    EXPECT_TRUE(control->UView::isEnabled());
}

TEST_F(UControlTest, ADyingValueIsForgottenWithoutBeingReleasedAgain)
{
    auto* value = new UIntValue(0, 10);
    UControl control(URect(0, 0, 40, 20), "Gain", value);
    // Another holder drops the value while the control still shows it: the
    // destructor's notice reaches the control, which must not release it.
    value->release();
    ASSERT_EQ(value->getRefCount(), 1);
    delete value;
    ASSERT_NE(control.getValue(), nullptr);
    EXPECT_EQ(control.getValue()->getMax(), 100);
    // The replacement is held by the control alone, like one made at construction.
    EXPECT_EQ(control.getValue()->getRefCount(), 1);
}

TEST_F(UControlTest, WheelStepsFollowTheKindAndTheRange)
{
    struct Case
    {
        const char* name;
        int32 min, max, start;
        bool discrete;
        int32 kind;
        int64 distance;
        int32 shift;
        int32 expected;
        int32 answer;
    };
    // A plain range wider than 100 moves by a hundredth, 1000 / 100 = 10, or with shift by a
    // five-hundredth, 1000 / 500 = 2. Small and discrete ranges use only the sign of the distance:
    // 3 on a range of 100 gives 51, not 53. A choice list runs the other way, so a positive step
    // takes 5 to 4. A switch answers 0, leaving the message unhandled.
    const Case cases[] = {
        {"a big step on a small range moves one", 0, 100, 50, false, UValue::kRangeKind, 3, 0, 51, 1},
        {"a discrete range moves one", 0, 1000, 500, true, UValue::kRangeKind, 3, 0, 501, 1},
        {"negative steps decrement once", 0, 100, 50, false, UValue::kRangeKind, -4, 0, 49, 1},
        {"a wide range moves a hundredth", 0, 1000, 500, false, UValue::kRangeKind, 1, 0, 510, 1},
        {"shift moves a five-hundredth", 0, 1000, 500, false, UValue::kRangeKind, 1, 1, 502, 1},
        {"the top is clamped", 0, 1000, 995, false, UValue::kRangeKind, 1, 0, 1000, 1},
        {"a choice list turns the wheel round", 0, 10, 5, false, UValue::kChoiceListKind, 1, 0, 4, 1},
        {"a switch is not wheeled", 0, 1, 0, false, UValue::kSwitchKind, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto* value = new UIntValue(c.min, c.max);
        value->setValue(c.start);
        value->setDiscrete(c.discrete);
        value->setKind(c.kind);
        UControl control(URect(0, 0, 40, 20), "Gain", value);
        UController::setKeyModifiers(c.shift);
        EXPECT_EQ(wheel(control, c.distance), c.answer) << c.name;
        EXPECT_EQ(value->getValue(), c.expected) << c.name;
        // An edit that was begun must also have been ended, even where the value did not move.
        EXPECT_FALSE(value->isEditing()) << c.name;
        value->release();
    }
    UController::setKeyModifiers(0);
}

TEST_F(UControlTest, TheHorizontalWheelAndDisabledValuesChangeNothing)
{
    UControl control(URect(0, 0, 40, 20), "Gain", 50, 0, 100);
    // The horizontal step is answered with 1 although nothing moves, whereas a disabled value
    // makes the control answer 0.
    EXPECT_EQ(wheel(control, 1, 2), 1);
    EXPECT_EQ(control.getControlValue(), 50);
    control.getValue()->setEnabled(false);
    EXPECT_EQ(wheel(control, 1), 0);
    EXPECT_EQ(control.getControlValue(), 50);
    FMessage other("Other");
    EXPECT_EQ(control.notify(&other), 0);
}

TEST_F(UControlTest, EveryWheelStepIsAWholeGestureForTheOwner)
{
    auto* value = new EditMessagesValue(0, 10);
    Owner owner;
    value->setController(&owner, 3, false);
    UControl control(URect(0, 0, 40, 20), "Gain", value);
    wheel(control, 1);
    wheel(control, -1);
    // Two steps give two complete brackets; they are not merged into one edit.
    const std::vector<std::string> expected = {"BeginEdit", "update", "EndEdit", "BeginEdit", "update", "EndEdit"};
    EXPECT_EQ(owner.log, expected);
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(UControlTest, TheResetClickNeedsThePrimaryButtonAndExactlyTheModifiers)
{
    // Start-up registration has to run first, since it is what puts the "Controls" group into the
    // pool.
    runInitializers();
    GEditModifiers* group = GEditModifierPool::instance().findGroup("Controls");
    ASSERT_NE(group, nullptr) << "registered at start-up";
    EXPECT_EQ(group->getModifiers("Reset to Default Value"), 4);

    struct Case
    {
        int32 buttons, modifiers;
        bool resets;
    };
    // The modifiers are compared for equality, not tested as a mask: 5 contains the bit of 4 and
    // still does not reset. The right modifier with another button fails as well.
    const Case cases[] = {{1, 4, true}, {1, 5, false}, {4, 4, false}, {1, 0, false}};
    for (const Case& c : cases) {
        // The start is 9 and the default 2, so a reset shows plainly. A new control for each case
        // keeps one reset from hiding the next.
        UControl control(URect(0, 0, 40, 20), "Gain", 9, 0, 10, 2);
        controller->setMouseButtons(c.buttons, c.buttons);
        UController::setKeyModifiers(c.modifiers);
        EXPECT_EQ(control.tryResetToDefault(), c.resets) << c.buttons << "/" << c.modifiers;
        EXPECT_EQ(control.getControlValue(), c.resets ? 2 : 9);
    }
    UControl plain(URect(0, 0, 40, 20), "Gain", 9, 0, 10);
    controller->setMouseButtons(1, 1);
    UController::setKeyModifiers(4);
    EXPECT_FALSE(plain.tryResetToDefault()) << "no default to go back to";
    UController::setKeyModifiers(0);
    controller->setMouseButtons(0, 0);
}

TEST_F(UControlTest, TheModifierClickReachesAnOwnerThatListens)
{
    UControl control(URect(0, 0, 40, 20), "Gain", nullptr);
    control.sendModifierClick();  // no owner: nothing
    ClickOwner owner;
    control.setController(&owner, 5);
    EXPECT_EQ(control.getTag(), 5);
    UController::setKeyModifiers(2);
    control.sendModifierClick();
    // The owner receives the value's interface, not the UValue pointer, so the comparison is made
    // with getFace().
    EXPECT_EQ(owner.clickedValue, control.getValue()->getFace());
    EXPECT_EQ(owner.clickModifiers, 2);
    EXPECT_EQ(owner.getRefCount(), 1) << "the interface was given back";
    UController::setKeyModifiers(0);
    // The owner was declared after the control and is destroyed before it, so it has to be
    // detached while both still exist.
    control.setController(nullptr, 0);
}

TEST_F(UControlTest, TheWindowsControllerMaySupplyTheToolTip)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* control = new UControl(URect(10, 10, 50, 30), "Gain", nullptr);
    control->setToolTip("own text");
    window->addSubView(control);
    FString tip;
    control->getToolTip(tip);
    EXPECT_STREQ(tip.text(), "own text") << "no controller";

    TipController windowController;
    window->setController(&windowController);
    control->getToolTip(tip);
    EXPECT_STREQ(tip.text(), "from the controller");
    EXPECT_EQ(windowController.object.control, control);
    // An answer of 1 takes the controller's text; 2 falls back to the control's own.
    windowController.object.answer = 2;
    control->getToolTip(tip);
    EXPECT_STREQ(tip.text(), "own text");
    // The controller is a local, while the window stays on the desktop after the test body ends.
    window->setController(nullptr);
}

TEST_F(UControlTest, ADialogControlWithoutANativeControlKeepsOnlyItsViewParts)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    auto* control = new UDialogControl(URect(10, 10, 50, 30), "Native", nullptr);
    window->addSubView(control);
    window->show();
    // With no native control to pass things on to, the calls below must still do the view's share:
    // redraw requests and the new frame are accepted, and the name and the enabled state take
    // effect. The two focus calls only have to come through unharmed.
    EXPECT_EQ(control->getNativeControl(), nullptr);
    EXPECT_TRUE(control->invalidate(URect(0, 0, 10, 10)));
    EXPECT_TRUE(control->redraw(URect(0, 0, 10, 10)));
    control->onFocusGained();
    control->onFocusLost();
    EXPECT_TRUE(control->setFrame(URect(20, 20, 80, 50), true));
    control->setName("Renamed");
    EXPECT_STREQ(control->getName().text(), "Renamed");
    control->setEnabled(false);
    // Disabling the control reaches both its value and its view at once, with no deliver() in
    // between.
    EXPECT_FALSE(control->getValue()->isEnabled());
    EXPECT_FALSE(control->UView::isEnabled());
    EXPECT_TRUE(control->isKindOf("UDialogControl"));
    EXPECT_TRUE(control->isKindOf("UControl"));
}
