/*
 * Drives switch controls with scripted mouse and key events and checks the edits that reach the
 * owner of the bound value. The helper add ties a new switch to a value whose controller is the
 * recording owner. For a tracked click, press posts the mouse-down, a Script schedules the release
 * on the event clock, and onMouseDown then tracks until that release comes in. The bound value is
 * reference-counted and held in the fixture, so a test that replaces it first has to detach the
 * owner and release the old one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/EventManager.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// An owner that notes each edit's value and event-clock time.
class TimedOwner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    void update(CmObject* subject, int32 code) override
    {
        // Only code 1 counts as an edit. The unchecked cast holds because this owner is made
        // controller of UValue objects alone. The clock is read on arrival, so tests can measure
        // the gaps between edits.
        if (code == 1)
            edits.push_back({static_cast<UValue*>(subject)->getValue(), tp::getCurrentEventTime()});
    }
    int32 notify(FMessage* message) override
    {
        messages.emplace_back(message->getID());
        return 1;
    }
    struct Edit
    {
        int32 value;
        // In seconds: the repeat test expects the 650 millisecond delay as 0.65.
        double time;
    };
    std::vector<Edit> edits;
    std::vector<std::string> messages;
};

// Both settings are made in the constructor, so they are in place before a switch is built on the
// value. The owner then gets BeginEdit and EndEdit messages around an edit.
class NotifyingValue : public UValue
{
public:
    NotifyingValue() { setNotifyOnEdit(true); setFlag(kEditMessages, true); }
};

}  // namespace

class USwitchTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    void TearDown() override
    {
        // Null when a test has released its own value or never called add. The owner is detached
        // while the pointer is still good, that is, before the release.
        if (value)
        {
            value->setController(nullptr, 0, false);
            value->release();
        }
        ControlFixture::TearDown();
    }
    USwitch* add(int32 style, UValue* bound = nullptr)
    {
        // Takes over the caller's reference to bound. A second call overwrites the pointer, so the
        // first value must be detached and released before it.
        value = bound ? bound : new UValue;
        value->setController(&owner, 3, false);
        auto* created = new USwitch(URect(10, 10, 60, 30), value, nullptr, style);
        window->addSubView(created);
        return created;
    }
    // Presses at a window point now (queue dropped: the click is the one
    // being handled) and releases at another after a delay.
    void press(int32 h, int32 v)
    {
        // Adds the window's origin: press(20, 20) posts screen point 120, 120, which is 10, 10
        // inside the switch that add places at 10, 10.
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(100 + h, 100 + v), 1, 0);
        tp::flushEventQueue();
    }
    std::vector<int32> editedValues() const
    {
        std::vector<int32> values;
        for (const auto& edit : owner.edits)
            values.push_back(edit.value);
        return values;
    }
    DocWindow* window = nullptr;
    UValue* value = nullptr;
    TimedOwner owner;
};

TEST_F(USwitchTest, APushTracksAndEditsBothWaysAfterTheRelease)
{
    USwitch* push = add(USwitchBase::kPush);
    press(20, 20);
    Script script;
    std::vector<int32> midway;
    // Runs while onMouseDown is still tracking. The edits are copied before the release is posted,
    // so midway shows the held state.
    script.at(0.1, [&] {
        midway = editedValues();
        Script::mouse(tp::kEventMouseUp, 120, 120);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(push->onMouseDown(UPoint(10, 10)));
    EXPECT_TRUE(midway.empty()) << "nothing before the release";
    EXPECT_EQ(editedValues(), (std::vector<int32>{1, 0}));
    EXPECT_FALSE(push->isHilited());

    owner.edits.clear();
    press(20, 20);
    // Screen point 300, 250 is 200, 150 in the window, well beyond the switch, which ends at 60,
    // 30.
    script.at(0.3, [&] { Script::mouse(tp::kEventMouseUp, 300, 250); });  // outside
    push->onMouseDown(UPoint(10, 10));
    EXPECT_TRUE(owner.edits.empty()) << "released outside: nothing";
}

TEST_F(USwitchTest, AnImmediatePushEditsOnThePressAndTheRelease)
{
    USwitch* push = add(USwitchBase::kPush | USwitchBase::kImmediate);
    press(20, 20);
    Script script;
    std::vector<int32> midway;
    script.at(0.1, [&] {
        midway = editedValues();
        Script::mouse(tp::kEventMouseUp, 300, 250);
    });
    push->onMouseDown(UPoint(10, 10));
    // The 1 was already there before the release was posted, so it stems from the press; the 0
    // comes with the release.
    EXPECT_EQ(midway, std::vector<int32>{1});
    EXPECT_EQ(editedValues(), (std::vector<int32>{1, 0})) << "also when released outside";
}

TEST_F(USwitchTest, ARepeatSwitchRepeatsAfter650ThenEvery50)
{
    USwitch* repeat = add(USwitchBase::kRepeat);
    press(20, 20);
    Script script;
    script.at(1.0, [&] { Script::mouse(tp::kEventMouseUp, 120, 120); });
    // Read right before tracking starts, as the zero point for the first repeat.
    const double start = tp::getCurrentEventTime();
    repeat->onMouseDown(UPoint(10, 10));
    // Stops the test here when edits are missing, since the lines below index the list up to 2.
    ASSERT_GE(owner.edits.size(), 4u);
    EXPECT_NEAR(owner.edits[1].time - start, 0.65, 0.02);
    EXPECT_NEAR(owner.edits[2].time - owner.edits[1].time, 0.05, 0.015);
    // The last edit is the 0 sent at the release; the others are the press and its repeats. With
    // repeats at 0.65, 0.70 and so on up to 1.00, that makes about 9, or one or two fewer when
    // timing slips.
    const size_t maxima = owner.edits.size() - 1;
    EXPECT_GE(maxima, 7u);
    EXPECT_LE(maxima, 9u);
    EXPECT_EQ(owner.edits.back().value, 0);
}

TEST_F(USwitchTest, ModesOnAClick)
{
    struct Case
    {
        const char* name;
        int32 style;
        int32 start;
        int32 modifiers;
        // False means the click is passed on. That does not imply inaction: the clickthrough case
        // edits the value and still answers false.
        bool answer;
        std::vector<int32> edits;
    };
    const Case cases[] = {
        {"onoff at the minimum goes on", USwitchBase::kOnOff | USwitchBase::kImmediate, 0, 0, true, {1}},
        {"onoff when on goes off", USwitchBase::kOnOff | USwitchBase::kImmediate, 1, 0, true, {0}},
        {"on", USwitchBase::kOn | USwitchBase::kImmediate, 0, 0, true, {1}},
        {"off", USwitchBase::kOff | USwitchBase::kImmediate, 1, 0, true, {0}},
        {"a plain click on a modifiedclick switch", USwitchBase::kOn | USwitchBase::kModifiedClick, 0, 0, false, {}},
        {"a command-click on it", USwitchBase::kOn | USwitchBase::kModifiedClick | USwitchBase::kImmediate, 0, 4,
         true, {1}},
        {"clickthrough acts and lets the click on", USwitchBase::kOn | USwitchBase::kClickThrough, 0, 0, false, {1}},
    };
    for (const Case& c : cases) {
        owner.edits.clear();
        USwitch* button = add(c.style);
        // Set with the owner attached and after the list was cleared, so the expected lists also
        // show that this change is not recorded as an edit.
        value->setValue(c.start);
        UController::setKeyModifiers(c.modifiers);
        EXPECT_EQ(button->onMouseDown(UPoint(5, 5)), c.answer) << c.name;
        EXPECT_EQ(editedValues(), c.edits) << c.name;
        value->setController(nullptr, 0, false);
        value->release();
        // Keeps TearDown from releasing the value of the last case a second time.
        value = nullptr;
    }
    // The modifiers are static state of UController and would otherwise carry over into later
    // tests.
    UController::setKeyModifiers(0);
}

TEST_F(USwitchTest, NotifyOnEditBracketsAndWaitsForTheRelease)
{
    USwitch* toggle = add(USwitchBase::kOnOff, new NotifyingValue);
    press(20, 20);
    Script script;
    std::vector<std::string> midway;
    script.at(0.1, [&] {
        midway = owner.messages;
        Script::mouse(tp::kEventMouseUp, 120, 120);
    });
    toggle->onMouseDown(UPoint(5, 5));
    // The opening message goes out at the press, while EndEdit has to wait for the release.
    EXPECT_EQ(midway, std::vector<std::string>{"BeginEdit"});
    EXPECT_EQ(owner.messages, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
    EXPECT_EQ(value->getValue(), 1);
}

TEST_F(USwitchTest, ReturnHoldsAPushedOnSwitch130Milliseconds)
{
    USwitch* on = add(USwitchBase::kOn);
    EXPECT_TRUE(on->onKeyDown(UKeyCode(0, UVirtualKeys::kReturn, 0)));
    ASSERT_EQ(editedValues(), (std::vector<int32>{1, 0}));
    // One key press yields both edits; the gap between them is the time the switch stays on.
    EXPECT_NEAR(owner.edits[1].time - owner.edits[0].time, 0.13, 0.005);
    // The first value must be given up here, because the next add overwrites the pointer.
    value->setController(nullptr, 0, false);
    value->release();
    value = nullptr;
    owner.edits.clear();
    USwitch* off = add(USwitchBase::kOff);
    EXPECT_TRUE(off->onKeyDown(UKeyCode(0, UVirtualKeys::kReturn, 0)));
    // Return is answered as handled although no edit arrives; the space key is not even taken.
    EXPECT_TRUE(owner.edits.empty());
    EXPECT_FALSE(off->onKeyDown(UKeyCode(0, UVirtualKeys::kSpace, 0)));
}

TEST_F(USwitchTest, FilmStripFramesFollowStateAndLooks)
{
    auto* strip = new UDIBitmap(FTypes::Point(40, 120), 32);
    auto* bound = new UValue;
    // Two states with three looks each make six frames, so 120 rows give 20 per frame. The index
    // is state * 3 + look: state 1 with the mouse over it is 3 + 2 = 5, and hilited 3 + 1 = 4.
    USwitch toggle(URect(0, 0, 0, 0), bound, strip, USwitchBase::kOnOff | USwitchBase::kRollover);
    EXPECT_EQ(toggle.getFrameHeight(), 20);
    EXPECT_EQ(toggle.getFrame(), URect(0, 0, 40, 20)) << "sized to one frame";
    bound->setValue(1);
    toggle.setMouseOver(true);
    EXPECT_EQ(toggle.getFrameIndex(), 5) << "rows 100 to 119";
    toggle.setHilite(true);
    EXPECT_EQ(toggle.getFrameIndex(), 4);
    bound->setEnabled(false);
    toggle.setHilite(false);
    // The value is still 1, but a disabled value shows the frames of state 0.
    EXPECT_EQ(toggle.getStateIndex(), 0);

    auto* count = new UIntValue(0, 0);
    USwitch multiple(URect(0, 0, 0, 0), count, strip, USwitchBase::kMultiple);
    EXPECT_EQ(multiple.getStateCount(), 1) << "no states: one, never a division by zero";
    // Without rollover there are two looks, so one state splits the 120 rows into frames of 60.
    EXPECT_EQ(multiple.getFrameHeight(), 60);
    count->release();
    bound->release();
    strip->release();
}

TEST_F(USwitchTest, AShapedSwitchIgnoresClicksOnTransparentPixels)
{
    auto* strip = new UDIBitmap(FTypes::Point(20, 40), 32);
    std::memset(strip->getBits(), 0xFF, strip->getRowBytes() * 40);  // white: the transparent colour
    strip->setTransparentColor(UColor(1));
    USwitch* shaped = add(USwitchBase::kOn | USwitchBase::kShaped | USwitchBase::kImmediate);
    shaped->setImage(strip);
    strip->release();
    // Point 5, 5 lies within the 20 pixel wide image, whose pixels are all transparent. Since
    // kImmediate would edit on the press, an unchanged value shows that the click was refused
    // before any edit.
    EXPECT_FALSE(shaped->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(value->getValue(), 0);
}
