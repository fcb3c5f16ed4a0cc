// Raw key events become key codes: the named-key table, characters from the
// keyboard layout, modifier bits, modifier-only events, and the wait for a
// key's release.
#include <gtest/gtest.h>

#include "EventGlueTestSupport.h"

namespace tp = tw::platform;
using HW = tp::HeadlessWindowing;

namespace {

using UKeyTranslationTest = InstalledEventGlueFixture;

// One row of the table test: keyCode, charCode and modifiers go into a raw key-down, and
// character, virtualKey and bits are what the controller must then receive. what only labels a
// failure.
struct KeyCase
{
    const char* what;
    uint32 keyCode;
    char charCode;
    uint32 modifiers;
    char character;
    uint8 virtualKey;
    uint8 bits;
};

// A named key expects character 0 although its event carries one: keypad 0 posts '0' and gives 24
// with no character, while digit 0 gives '0' and 128. The key code has to decide, since the F-key
// rows all post 0x10, and escape and keypad clear both post 0x1B yet become 6 and 52. Letters
// count up from 145 (s is 145 + 18 = 163) and digits from 128. With option or shift held the
// virtual key stays that of the unshifted key.
const KeyCase kKeyCases[] = {
    {"return", 36, '\r', 0, 0, 4, 0},
    {"tab", 48, '\t', 0, 0, 2, 0},
    {"escape", 53, 0x1B, 0, 0, 6, 0},
    {"space", 49, ' ', 0, 0, 7, 0},
    {"backspace", 51, 0x08, 0, 0, 1, 0},
    {"forward delete", 117, 0x7F, 0, 0, 22, 0},
    {"left arrow", 123, 0x1C, 0, 0, 11, 0},
    {"up arrow", 126, 0x1E, 0, 0, 12, 0},
    {"right arrow", 124, 0x1D, 0, 0, 13, 0},
    {"down arrow", 125, 0x1F, 0, 0, 14, 0},
    {"home", 115, 0x01, 0, 0, 10, 0},
    {"end", 119, 0x04, 0, 0, 9, 0},
    {"page up", 116, 0x0B, 0, 0, 15, 0},
    {"page down", 121, 0x0C, 0, 0, 16, 0},
    {"help", 114, 0x05, 0, 0, 23, 0},
    {"F1 (help key)", 122, 0x10, 0, 0, 40, 0},
    {"F5", 96, 0x10, 0, 0, 44, 0},
    {"F12", 111, 0x10, 0, 0, 51, 0},
    {"F13", 105, 0x10, 0, 0, 18, 0},
    {"F15 as pause", 113, 0x10, 0, 0, 5, 0},
    {"keypad enter", 76, 0x03, 0, 0, 19, 0},
    {"keypad 0", 82, '0', 0, 0, 24, 0},
    {"keypad 7", 89, '7', 0, 0, 31, 0},
    {"keypad 8", 91, '8', 0, 0, 32, 0},
    {"keypad 9", 92, '9', 0, 0, 33, 0},
    {"keypad multiply", 67, '*', 0, 0, 34, 0},
    {"keypad plus", 69, '+', 0, 0, 35, 0},
    {"keypad minus", 78, '-', 0, 0, 37, 0},
    {"keypad decimal", 65, '.', 0, 0, 38, 0},
    {"keypad divide", 75, '/', 0, 0, 39, 0},
    {"keypad clear", 71, 0x1B, 0, 0, 52, 0},
    {"keypad equals", 81, '=', 0, 0, 57, 0},
    {"letter a", 0, 'a', 0, 'a', 145, 0},
    {"letter z", 6, 'z', 0, 'z', 170, 0},
    {"shifted letter", 0, 'A', tp::shiftKey, 'A', 145, UKeyCode::kShift},
    {"option letter keeps the letter key", 0, char(0xE5), tp::optionKey, char(0xE5), 145, UKeyCode::kOption},
    {"control-A gives a", 0, 0x01, tp::controlKey, 'a', 145, UKeyCode::kControl},
    {"command-S", 1, 's', tp::cmdKey, 's', 163, UKeyCode::kCommand},
    {"digit 1", 18, '1', 0, '1', 129, 0},
    {"digit 0", 29, '0', 0, '0', 128, 0},
    {"shifted digit keeps the digit key", 18, '!', tp::shiftKey, '!', 129, UKeyCode::kShift},
    {"punctuation", 41, ';', 0, ';', 0, 0},
    {"unknown key with a character", 200, 'q', 0, 'q', 0, 0},
    {"right-hand and caps-lock bits ignored", 0, 'a', tp::rightShiftKey | tp::alphaLock, 'a', 145, 0},
};

}  // namespace

TEST_F(UKeyTranslationTest, KeyTableAndLayoutGiveCharacterAndVirtualKey)
{
    for (const KeyCase& c : kKeyCases)
    {
        SCOPED_TRACE(c.what);
        // The controller outlives the row, so earlier keys must go or keys[0] would still be the
        // first row's.
        controller->keys.clear();
        HW::postKey(tp::kEventRawKeyDown, c.keyCode, c.charCode, c.modifiers);
        // postKey only queues the event; the controller sees it once the queue is drained.
        drain();
        // Stops the test here when nothing arrived, because the next line would index an empty
        // list.
        ASSERT_EQ(controller->keys.size(), 1u);
        const RecordingUController::Key& key = controller->keys[0];
        EXPECT_TRUE(key.down);
        EXPECT_EQ(key.code.character, c.character);
        EXPECT_EQ(key.code.virtualKey, c.virtualKey);
        EXPECT_EQ(key.code.modifiers, c.bits);
    }
}

TEST_F(UKeyTranslationTest, TranslateModifiersKeepsTheFourFrameworkBits)
{
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(0), 0);
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(tp::shiftKey), UKeyCode::kShift);
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(tp::optionKey), UKeyCode::kOption);
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(tp::cmdKey), UKeyCode::kCommand);
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(tp::controlKey), UKeyCode::kControl);
    // With the low sixteen bits all set, just the four framework bits come out, so other platform
    // bits cannot leak into a key code.
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(0xFFFFu), 0x0F);
    EXPECT_EQ(UCarbonEventHandler::translateModifiers(tp::rightShiftKey | tp::rightOptionKey | tp::rightControlKey |
                                                      tp::alphaLock),
              0);
}

TEST_F(UKeyTranslationTest, KeysWithoutNameOrCharacterAreNotDelivered)
{
    // Both start at 1 so that the zeros below prove that translateKey writes its outputs even when
    // it returns false.
    uint16 character = 1;
    uint16 virtualKey = 1;
    EXPECT_FALSE(UCarbonEventHandler::translateKey(0, 200, character, virtualKey));
    EXPECT_EQ(character, 0);
    EXPECT_EQ(virtualKey, 0);

    // Key code 200 has no name, and here no character either, so nothing is delivered. The same
    // code with 'q' is delivered in the table above, with virtual key 0.
    HW::postKey(tp::kEventRawKeyDown, 200, 0, 0);
    // A key event that lacks its key code is passed on as well.
    tp::EventRef bare = tp::PlatformEvent::create(tp::kEventClassKeyboard, tp::kEventRawKeyDown);
    tp::postEventToQueue(bare);
    // Gives up the reference from create. The event is still waiting to be drained, so the test
    // relies on the queue keeping it alive.
    bare->release();
    drain();
    EXPECT_TRUE(controller->keys.empty());
}

TEST_F(UKeyTranslationTest, RepeatIsADownAndUpGoesToKeyUp)
{
    // The three events differ in kind alone. Down and repeat both arrive with down set, so a
    // receiver cannot tell them apart by that flag.
    HW::postKey(tp::kEventRawKeyDown, 0, 'a', 0);
    HW::postKey(tp::kEventRawKeyRepeat, 0, 'a', 0);
    HW::postKey(tp::kEventRawKeyUp, 0, 'a', 0);
    drain();
    ASSERT_EQ(controller->keys.size(), 3u);
    EXPECT_TRUE(controller->keys[0].down);
    EXPECT_TRUE(controller->keys[1].down);
    EXPECT_FALSE(controller->keys[2].down);
    for (const auto& key : controller->keys)
        EXPECT_EQ(key.code.virtualKey, 145);
}

TEST_F(UKeyTranslationTest, ConsumedKeysAreHandledOthersAreNot)
{
    // Builds a complete return key-down, with key code, character and modifiers, anew for each
    // send, so the second result cannot depend on what the first did to its event.
    auto keyEvent = [] {
        tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassKeyboard, tp::kEventRawKeyDown);
        event->set(tp::kEventParamKeyCode, tp::typeUInt32, uint32(36));
        event->set(tp::kEventParamKeyMacCharCodes, tp::typeChar, '\r');
        event->set(tp::kEventParamKeyModifiers, tp::typeUInt32, uint32(0));
        return event;
    };
    EXPECT_EQ(send(keyEvent(), tp::getEventDispatcherTarget()), tp::eventNotHandledErr);
    controller->consumeKeys = true;
    EXPECT_EQ(send(keyEvent(), tp::getEventDispatcherTarget()), tp::noErr);
    // Both sends were recorded: the controller is offered the key either way, and its answer
    // changes only the result code.
    EXPECT_EQ(controller->keys.size(), 2u);
}

TEST_F(UKeyTranslationTest, ModifierOnlyEventsBecomeKeysInOrder)
{
    // Each post states the whole modifier state, not a change; keys come from comparing it with
    // the state before. Shift, then 0, gives a down and an up of 54. Two bits set at once give two
    // downs, and clearing them gives two ups.
    HW::postModifiers(tp::shiftKey);
    HW::postModifiers(0);
    HW::postModifiers(tp::cmdKey | tp::optionKey);
    HW::postModifiers(tp::cmdKey | tp::optionKey | tp::controlKey);  // control: bits only
    HW::postModifiers(0);
    drain();
    struct Expected
    {
        bool down;
        uint8 virtualKey;
        uint8 bits;
    };
    // Five posts give six keys, as adding control makes none. When two modifiers change together,
    // 56 comes before 55 in both directions, and both carry the complete new bits rather than a
    // state in between.
    const Expected expected[] = {
        {true, 54, UKeyCode::kShift},
        {false, 54, 0},
        {true, 56, UKeyCode::kOption | UKeyCode::kCommand},
        {true, 55, UKeyCode::kOption | UKeyCode::kCommand},
        {false, 56, 0},
        {false, 55, 0},
    };
    // Guards the loop below, which indexes both lists by the same i.
    ASSERT_EQ(controller->keys.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(controller->keys[i].down, expected[i].down);
        EXPECT_EQ(controller->keys[i].code.character, 0);
        EXPECT_EQ(controller->keys[i].code.virtualKey, expected[i].virtualKey);
        EXPECT_EQ(controller->keys[i].code.modifiers, expected[i].bits);
    }
    EXPECT_EQ(UController::getKeyModifiers(), 0);
}

TEST_F(UKeyTranslationTest, ControlAloneChangesOnlyTheBits)
{
    HW::postModifiers(tp::controlKey);
    drain();
    // Control has no key of its own here, so the new state can be seen only through
    // getKeyModifiers.
    EXPECT_TRUE(controller->keys.empty());
    EXPECT_EQ(UController::getKeyModifiers(), UKeyCode::kControl);
}

TEST_F(UKeyTranslationTest, WaitForKeyUpSwallowsRepeatsAndEndsOnTheRelease)
{
    // The wait must take the first four events off the queue and leave the fifth. The matching
    // release carries 'A' and shift although 'a' without modifiers is awaited, so letting go of a
    // key still counts after shift went down.
    HW::postKey(tp::kEventRawKeyRepeat, 0, 'a', 0);
    HW::postKey(tp::kEventRawKeyRepeat, 0, 'a', 0);
    HW::postKey(tp::kEventRawKeyUp, 11, 'b', 0);  // another key's release goes on waiting
    HW::postKey(tp::kEventRawKeyUp, 0, 'A', tp::shiftKey);
    HW::postKey(tp::kEventRawKeyDown, 1, 's', 0);  // after the release: left for the loop
    const double start = now();
    EXPECT_TRUE(handler->waitForKeyUp(UKeyCode('a', 145, 0)));
    // The wait returns true after its timeout as well, so the elapsed time and the queue length
    // are what show that the release ended it.
    EXPECT_LT(now() - start, 0.5);
    EXPECT_EQ(tp::getNumEventsInQueue(), 1u);
    // The wait must give back its use of the idle timer on leaving, or the timer would go on
    // running for nobody.
    EXPECT_EQ(handler->getIdleTimerUsers(), 0);
    // What the wait took off the queue never reached the controller; only the s key does, after
    // the drain.
    EXPECT_TRUE(controller->keys.empty());
    drain();
    ASSERT_EQ(controller->keys.size(), 1u);
    EXPECT_EQ(controller->keys[0].code.virtualKey, 163);
}

TEST_F(UKeyTranslationTest, WaitForArrowEndsOnAnyKeyWithoutCharacter)
{
    // Return has virtual key 4, not the awaited 11, yet it ends the wait because both have
    // character 0.
    HW::postKey(tp::kEventRawKeyUp, 36, '\r', 0);  // return: character 0 as well
    EXPECT_TRUE(handler->waitForKeyUp(UKeyCode(0, 11, 0)));
    EXPECT_EQ(tp::getNumEventsInQueue(), 0u);
}

TEST_F(UKeyTranslationTest, WaitForKeyUpGivesUpAfterATimeWithoutKeys)
{
    IdleCounter idle;
    controller->addIdleHandler(&idle);
    const double start = now();
    EXPECT_TRUE(handler->waitForKeyUp(UKeyCode('a', 145, 0)));
    // With an empty queue the wait lasts the full timeout, to within 10 ms.
    EXPECT_NEAR(now() - start, UCarbonEventHandler::kKeyUpTimeout, 0.01);
    EXPECT_GT(idle.steps, 50);  // the idle step ran while waiting
    EXPECT_EQ(handler->getIdleTimerUsers(), 0);
    // idle lives on the stack, so it has to be taken out before the test returns.
    controller->removeIdleHandler(&idle);
}

TEST_F(UKeyTranslationTest, WaitForKeyUpEndsWhenTheApplicationLosesTheFocus)
{
    // Posted but not dispatched: the wait has to notice the deactivation while it is still in the
    // queue.
    HW::postApplication(tp::kEventAppDeactivated);
    const double start = now();
    EXPECT_TRUE(handler->waitForKeyUp(UKeyCode('a', 145, 0)));
    EXPECT_LT(now() - start, 0.01);
    // The deactivation is left for the event loop.
    EXPECT_EQ(tp::getNumEventsInQueue(), 1u);
    drain();
    // The application turns inactive only now, when the drain dispatches the event that the wait
    // left behind.
    EXPECT_FALSE(UController::isActive());
}

TEST_F(UKeyTranslationTest, WaitForKeyUpEndsWhenTheFocusViewChanges)
{
    UView* other = new UView(URect(0, 0, 10, 10));
    IdleCounter idle;
    // Changes the focus from inside the wait, in the third idle step, as no other code runs while
    // waitForKeyUp blocks.
    idle.onStep = [&](int32 step) {
        if (step == 3)
            controller->setFocusView(other);
    };
    controller->addIdleHandler(&idle);
    const double start = now();
    EXPECT_TRUE(handler->waitForKeyUp(UKeyCode('a', 145, 0)));
    EXPECT_LT(now() - start, 0.5);
    controller->removeIdleHandler(&idle);
    // Takes the view out of the focus before the test gives up its own reference to it.
    controller->setFocusView(nullptr);
    other->release();
}
