/*
 * Checks how key commands are compared, bound to commands, looked up when a key arrives and shown
 * in menus. The first test needs just UKeyCode and GKeyCommand; the others go through the
 * process-wide GCommandManager, whose key table is emptied before and after them. Keys are bound
 * to a category and name pair, and a handled key leads from the table to the command and on to the
 * application, whose answers table decides the outcome. Commands, categories and queued messages
 * have to be cleaned up because the manager outlives the tests.
 */
#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmLinkedList.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/WindowTestSupport.h"

namespace {

constexpr uint8 kShift = UKeyCode::kShift;
constexpr uint8 kCommand = UKeyCode::kCommand;
constexpr uint8 kOption = UKeyCode::kOption;

TEST(GKeyCommandTest, CompactKeys)
{
    struct Case
    {
        UKeyCode a;
        UKeyCode b;
        bool same;
    };
    // Letters compare without regard to case, and the digit 5 equals virtual key 133. Shift is
    // dropped for a character such as %, but it still tells two letter keys apart.
    for (const Case& c : {Case{{'A', 0, 0}, {'a', 0, 0}, true},
                          Case{{'5', 0, 0}, {0, 133, 0}, true},
                          Case{{'%', 0, kShift}, {'%', 0, 0}, true},
                          Case{{'a', 0, kShift}, {'a', 0, 0}, false},
                          Case{{'a', 0, kCommand}, {'a', 0, kCommand | kShift}, false},
                          Case{{0, 40, 0}, {0, 41, 0}, false}}) {
        EXPECT_EQ(keyCompact(c.a) == keyCompact(c.b), c.same)
            << int(c.a.character) << "/" << int(c.a.virtualKey) << " against " << int(c.b.character) << "/"
            << int(c.b.virtualKey);
    }
    // The modifiers fill the top byte and the upper-case character plus 80 the next one: S is 83,
    // so that byte holds 163. The lower 16 bits stay zero when there is no virtual key.
    EXPECT_EQ(keyCompact(UKeyCode('s', 0, kCommand)), (kCommand << 24) | (int32('S' + 80) << 16));
    // The record keeps the character in lower case; equality is by command.
    GKeyCommand record("File", "Save", UKeyCode('S', 0, kCommand));
    EXPECT_EQ(record.getKey().character, 's');
    GKeyCommand other("File", "Save", UKeyCode('x', 0, 0));
    EXPECT_TRUE(record.isEqual(&other));
    GKeyCommand later("File", "Sort", UKeyCode('x', 0, 0));
    EXPECT_LT(record.compare(&later), 0);
}

class KeyCommandsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        manager = GCommandManager::instance();
        // The manager is shared by the process, so bindings may already exist; the exact counts in
        // the tests need an empty table.
        manager->clearKeyCommands();
    }
    void TearDown() override
    {
        // Commands go before their categories. Later/Gamma is not in this list, since the test
        // that registers it also unregisters it.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            manager->unregisterCommand("Keys", name);
        manager->removeCategory("Keys");
        manager->removeCategory("Later");
        manager->clearKeyCommands();
        // Manager and messenger both live on, so a notice queued by one test would otherwise be
        // delivered during the next.
        FMessenger::instance()->removePending(manager);
        FMessenger::instance()->removePending(&application);
        WindowFixture::TearDown();
    }

    // A dash stands for a command without keys, which keeps it distinct from an empty text.
    std::string keysOf(const char* name)
    {
        FString text;
        return manager->keyCommandsText("Keys", name, text) ? text.text() : "-";
    }

    CountingApplication application;
    GCommandManager* manager = nullptr;
};

TEST_F(KeyCommandsTest, OneCommandPerKey)
{
    manager->registerCommand("Keys", "Alpha", nullptr);
    manager->registerCommand("Keys", "Beta", nullptr);
    EXPECT_EQ(manager->bindKey("Keys", "Alpha", UKeyCode('a', 0, kCommand)), 1);
    EXPECT_EQ(manager->bindKey("Keys", "Beta", UKeyCode('A', 0, kCommand)), 0);  // taken
    // A key with neither character nor virtual key still answers 1, yet the count of 1 below shows
    // that the table did not grow.
    EXPECT_EQ(manager->bindKey("Keys", "Alpha", UKeyCode(0, 0, kCommand)), 1);   // modifiers only: nothing bound
    EXPECT_EQ(manager->countKeyCommands(), 1);
    EXPECT_EQ(manager->bindKey("Keys", "Alpha", UKeyCode(0, 40, kCommand | kOption)), 1);
    EXPECT_EQ(manager->bindKey("Keys", "Alpha", UKeyCode('1', 0, 0)), 1);
    EXPECT_EQ(manager->countKeyCommands(), 3);
    // Key 129 finds the binding made with the character 1, because both have the same compact
    // form. Of the three bindings two remain.
    EXPECT_TRUE(manager->removeKeyCommand(UKeyCode(0, 129, 0)));  // the digit 1 as virtual key
    EXPECT_FALSE(manager->removeKeyCommand(UKeyCode(0, 129, 0)));
    CmLinkedList keys;
    // The list merely borrows the records. They stay in the manager's table, so the list must not
    // release them when it goes out of scope.
    keys.setOwnership(CmContainer::kNotOwned);
    EXPECT_TRUE(manager->collectKeyCommands("Keys", "Alpha", keys));
    EXPECT_EQ(keys.getCount(), 2);
    EXPECT_FALSE(manager->collectKeyCommands("Keys", "Beta", keys));
    EXPECT_TRUE(manager->removeKeyCommandsOf("Keys", "Alpha"));
    EXPECT_FALSE(manager->removeKeyCommandsOf("Keys", "Alpha"));
}

TEST_F(KeyCommandsTest, KeyTextsInTableOrder)
{
    manager->registerCommand("Keys", "Alpha", nullptr);
    manager->bindKey("Keys", "Alpha", UKeyCode('s', 0, kCommand));
    manager->bindKey("Keys", "Alpha", UKeyCode('s', 0, kCommand | kOption));
    FString command;
    FString commandOption;
    // The expected names come from toText() itself, so the test pins down the order, the comma and
    // the parentheses but not how a key is spelled.
    UKeyCode('s', 0, kCommand).toText(command, true);
    UKeyCode('s', 0, kCommand | kOption).toText(commandOption, true);
    EXPECT_EQ(keysOf("Alpha"), std::string("(") + command.text() + ", " + commandOption.text() + ")");
    EXPECT_EQ(keysOf("Beta"), "-");
}

TEST_F(KeyCommandsTest, ResettingGivesSharedDefaultsToTheFirst)
{
    const UKeyCode shared('g', 0, kCommand);
    manager->addCommand("Later", "Gamma", shared);  // a later category, registered first
    manager->addCommand("Keys", "Alpha", shared);
    EXPECT_STREQ(manager->findKeyCommand(shared)->getCategory(), "Later");
    manager->resetKeyCommands();
    // Categories go in the order they came into being: "Later" first.
    EXPECT_STREQ(manager->findKeyCommand(shared)->getCategory(), "Later");
    // With Gamma gone its key is free. The reset can give it to Alpha because the default was
    // noted on Alpha even though it could not be bound at the time.
    manager->unregisterCommand("Later", "Gamma");
    manager->resetKeyCommands();
    EXPECT_STREQ(manager->findKeyCommand(shared)->getName(), "Alpha");
}

TEST_F(KeyCommandsTest, HandleKey)
{
    // The application answers 1 for Alpha and has no entry for Beta, so Beta's key goes
    // unconsumed.
    application.answers = {{"Keys/Alpha", 1}};
    manager->registerCommand("Keys", "Alpha", nullptr);
    manager->registerCommand("Keys", "Beta", nullptr);
    manager->bindKey("Keys", "Alpha", UKeyCode('a', 0, kCommand));
    manager->bindKey("Keys", "Beta", UKeyCode('b', 0, kCommand));
    // Binding goes by category and name and does not ask for a registered command, so the table
    // can hold a key that leads nowhere.
    manager->bindKey("Keys", "Gone", UKeyCode('g', 0, kCommand));  // no such command
    struct Case
    {
        UKeyCode key;
        int32 consumed;
    };
    for (const Case& c : {Case{{'A', 0, kCommand}, 1},
                          Case{{'b', 0, kCommand}, 0},  // nobody handles Beta
                          Case{{'g', 0, kCommand}, 1},  // consumed, nothing runs
                          Case{{'z', 0, kCommand}, 0},
                          Case{{0, 54, kShift}, 0},
                          Case{{0, 55, kCommand}, 0},
                          Case{{0, 56, kOption}, 0}}) {
        EXPECT_EQ(manager->handleKey(c.key), c.consumed) << int(c.key.character) << "/" << int(c.key.virtualKey);
    }
    EXPECT_EQ(application.interpreted.size(), 2u);  // Alpha and Beta were offered
    GCommand* beta = manager->findCommand("Keys", "Beta");
    // While enabled, Beta gave 0 for this key because nobody answered. Disabled, it gives 1, so
    // the key goes no further.
    beta->setEnabled(false);
    EXPECT_EQ(manager->handleKey(UKeyCode('b', 0, kCommand)), 1);  // refused still consumes
}

TEST_F(KeyCommandsTest, PendingKeysBindWhenTheCommandComes)
{
    // The record is handed over to the manager and not released here. Until Keys/Gamma exists, a
    // lookup by key does not find it.
    manager->addPendingKeyCommand(new GKeyCommand("Keys", "Gamma", UKeyCode('y', 0, kCommand)));
    EXPECT_EQ(manager->findKeyCommand(UKeyCode('y', 0, kCommand)), nullptr);
    manager->registerCommand("Keys", "Gamma", nullptr);
    ASSERT_NE(manager->findKeyCommand(UKeyCode('y', 0, kCommand)), nullptr);
    EXPECT_EQ(manager->countPendingKeyCommands(), 1);  // kept for a later registration
}

TEST_F(KeyCommandsTest, MenusShowTheLastKeyAndFollowEveryChange)
{
    auto* bar = new UMenuBar;
    auto* menu = new UMenu("Keys");
    bar->addMenu(menu);
    controller->setMenuBar(bar);
    // The controller keeps the bar alive from here on; menu and item are used below without a
    // reference of their own.
    bar->release();
    manager->registerCommand("Keys", "Alpha", nullptr);
    manager->bindKey("Keys", "Alpha", UKeyCode('s', 0, kCommand));
    manager->bindKey("Keys", "Alpha", UKeyCode(0, 40, kCommand | kShift));
    UMenuItem* item = menu->insertCommand("Keys", "Alpha", nullptr, -1, 0, nullptr);
    UKeyCode shown;
    ASSERT_TRUE(item->getShortcut(shown));
    EXPECT_EQ(shown.virtualKey, 40);  // the one collected last

    manager->removeKeyCommand(UKeyCode(0, 40, kCommand | kShift));
    // After a direct change to the key table the test asks for the menu update itself; the rename
    // further down needs no such call.
    manager->updateMenuShortcuts();
    ASSERT_TRUE(item->getShortcut(shown));
    EXPECT_EQ(shown.character, 'S');  // shown in upper case
    EXPECT_EQ(shown.modifiers, kCommand);

    GCommand* alpha = manager->findCommand("Keys", "Alpha");
    manager->setMenuShortcut(alpha, UKeyCode('q', 0, kCommand));
    ASSERT_TRUE(item->getShortcut(shown));
    EXPECT_EQ(shown.character, 'Q');

    // Renaming keeps the same GCommand object and moves its key records to the new name. The item
    // then returns from the Q set by hand to S, the key in the table.
    manager->renameCommand("Keys", "Alpha", "Beta");
    EXPECT_STREQ(alpha->getName(), "Beta");
    EXPECT_STREQ(manager->findKeyCommand(UKeyCode('s', 0, kCommand))->getName(), "Beta");
    ASSERT_TRUE(item->getShortcut(shown));
    EXPECT_EQ(shown.character, 'S');

    manager->clearKeyCommands();
    manager->updateMenuShortcuts();
    EXPECT_FALSE(item->getShortcut(shown));
    // Takes the bar off the controller again before the window fixture is torn down.
    controller->setMenuBar(nullptr);
}

}  // namespace
