// The menu layer's own matching of key equivalents: a key-down that is the
// key of an enabled entry of the application menu in the bar (its own items
// and the standard commands) sends that entry's command as choosing it does
// and goes no further; every other key reaches the program.
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/window/MenuWindows.h"

namespace tw::platform::test {
namespace {

constexpr uint32 kHideCommand = fourCharCode("hide");
constexpr uint32 kGoneCommand = fourCharCode("gone");
constexpr uint32 kSaveCommand = fourCharCode("save");

// Mac virtual key codes.
constexpr uint32 kF1Key = 122, kF2Key = 120, kQKey = 12, kHKey = 4, kDKey = 2, kSKey = 1;

class MenuKeyTest : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        static constexpr EventTypeSpec kSeen[] = {{kEventClassCommand, kEventCommandProcess},
                                                  {kEventClassKeyboard, kEventRawKeyDown},
                                                  {kEventClassKeyboard, kEventRawKeyRepeat}};
        installEventHandler(getApplicationEventTarget(), record, kSeen, this, nullptr);

        // The application menu: an item of its own with Ctrl+H, a disabled
        // one with Ctrl+D, Preferences on Ctrl+F1 and Quit on Ctrl+Q.
        MenuRef application = newApplicationMenu(1, "Player");
        insertMenuItemText(application, "Hide", 0, 0, kHideCommand);
        setItemCmd(application, 1, 'H');
        insertMenuItemText(application, "Gone", 1, 0, kGoneCommand);
        setItemCmd(application, 2, 'D');
        disableMenuItem(application, 2);
        enableMenuCommand(kHICommandPreferences);
        enableMenuCommand(kHICommandQuit);
        setMenuCommandKey(kHICommandPreferences, uint16(kMenuF1Glyph), kMenuF1Glyph, 0);
        setMenuCommandKey(kHICommandQuit, 'Q', 0, 0);
        insertMenu(application, 0);
        // Another menu's keys are the program's own to match.
        MenuRef file = nullptr;
        createNewMenu(2, 0, &file);
        insertMenuItemText(file, "Save", 0, 0, kSaveCommand);
        setItemCmd(file, 1, 'S');
        insertMenu(file, 0);
    }

    static EventStatus record(EventHandlerCallRef, EventRef event, void* self)
    {
        auto* test = static_cast<MenuKeyTest*>(self);
        if (event->getClass() == kEventClassKeyboard)
            ++test->keysSeen;
        else if (CommandRecord command; event->get(kEventParamDirectObject, typeHICommand, command) == noErr)
            test->commands.push_back(command);
        return noErr;
    }

    // A key as the keyboard gives it, through the dispatcher.
    void press(uint32 keyCode, char character, uint32 modifiers, EventKind kind = kEventRawKeyDown)
    {
        EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
        event->set(kEventParamKeyCode, typeUInt32, keyCode);
        event->set(kEventParamKeyMacCharCodes, typeChar, character);
        event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
        sendEventToEventTarget(event, getEventDispatcherTarget());
        event->release();
    }

    std::vector<CommandRecord> commands;
    int keysSeen = 0;
};

TEST_F(MenuKeyTest, AKeyOfTheApplicationMenuSendsItsCommandOnceAndGoesNoFurther)
{
    struct Case
    {
        const char* what;
        uint32 keyCode;
        char character;
        uint32 modifiers;
        EventKind kind;
        uint32 command;  // 0: none, the key reaches the program
    };
    const Case cases[] = {
        {"Ctrl+F1", kF1Key, 0x10, cmdKey, kEventRawKeyDown, kHICommandPreferences},
        {"F1 alone", kF1Key, 0x10, 0, kEventRawKeyDown, 0},
        {"Ctrl+Shift+F1", kF1Key, 0x10, cmdKey | shiftKey, kEventRawKeyDown, 0},
        {"Ctrl+F2", kF2Key, 0x10, cmdKey, kEventRawKeyDown, 0},
        {"Ctrl+F1 held (repeat)", kF1Key, 0x10, cmdKey, kEventRawKeyRepeat, 0},
        {"Ctrl+Q", kQKey, 'q', cmdKey, kEventRawKeyDown, kHICommandQuit},
        {"Ctrl+Q with caps lock", kQKey, 'Q', cmdKey | alphaLock, kEventRawKeyDown, kHICommandQuit},
        {"Ctrl+Shift+Q", kQKey, 'Q', cmdKey | shiftKey, kEventRawKeyDown, 0},
        {"Ctrl+Alt+Q", kQKey, 'q', cmdKey | optionKey, kEventRawKeyDown, 0},
        {"Q alone", kQKey, 'q', 0, kEventRawKeyDown, 0},
        {"Ctrl+H, an item of the menu's own", kHKey, 'h', cmdKey, kEventRawKeyDown, kHideCommand},
        {"Ctrl+D, a disabled item", kDKey, 'd', cmdKey, kEventRawKeyDown, 0},
        {"Ctrl+S, another menu's item", kSKey, 's', cmdKey, kEventRawKeyDown, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        commands.clear();
        keysSeen = 0;
        press(c.keyCode, c.character, c.modifiers, c.kind);
        if (c.command == 0)
        {
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ(keysSeen, 1);
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].commandId, c.command);
        EXPECT_EQ(commands[0].menuId, 1);
        EXPECT_EQ(commands[0].attributes, kHICommandFromMenu);
        EXPECT_EQ(keysSeen, 0);
    }
}

TEST_F(MenuKeyTest, ADisabledStandardCommandOrAMenuOutOfTheBarMatchesNothing)
{
    disableMenuCommand(kHICommandQuit);
    press(kQKey, 'q', cmdKey);
    EXPECT_TRUE(commands.empty());
    // A modal loop disables the whole application menu's title.
    disableMenuItem(getMenuHandle(1), 0);
    press(kF1Key, 0x10, cmdKey);
    EXPECT_TRUE(commands.empty());
    enableMenuItem(getMenuHandle(1), 0);
    deleteMenu(1);
    press(kF1Key, 0x10, cmdKey);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(keysSeen, 3);
}

TEST_F(MenuKeyTest, TheStandardCommandsShowTheirKeys)
{
    // The application menu's pixels change when Preferences loses its key.
    std::vector<uint8> withKeys, without;
    int32 width = 0, height = 0, otherWidth = 0, otherHeight = 0;
    ASSERT_TRUE(copyMenuPixels(getMenuHandle(1), withKeys, width, height));
    setMenuCommandKey(kHICommandPreferences, 0, 0, 0);
    ASSERT_TRUE(copyMenuPixels(getMenuHandle(1), without, otherWidth, otherHeight));
    EXPECT_NE(withKeys, without);
    press(kF1Key, 0x10, cmdKey);
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace tw::platform::test
