/*
 * Builds menus by hand and checks the item tree, the refreshing of items, shortcuts, mnemonics,
 * cloning and pop-ups, mostly without a platform menu. The tests that do need one run on a fixture
 * that clears the headless menu layer, whose log shows which calls were passed on. Items and
 * sub-menus belong to the menu they are added to, so the tests release only references they took
 * or got back themselves. The language setting is global: a test that changes it has to put
 * English back.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UPlatformMenu.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/WindowSystem.h"

namespace {

// Joins the titles of the menu's own items with commas, without going into sub-menus, so that
// order and content are checked in one comparison.
std::string titles(const UMenu& menu)
{
    std::string text;
    for (int32 i = 0; i < menu.getItemCount(); ++i)
        text += std::string(i ? "," : "") + menu.getItem(i)->getTitle();
    return text;
}

// Counts its releases through the item it is the target of.
class Target : public CmObject
{
public:
    int32 notify(FMessage* message) override
    {
        // The item is kept as a bare pointer without a reference; it is good for comparing, not
        // for use after the menu is gone.
        if (message->is("MenuSelect")) {
            lastTag = static_cast<int32>(message->getIntAttr("Tag"));
            item = message->getObjectAttr("MenuItem");
        }
        // The same 1 for every message, so a "MenuCanSelect" query also gets a yes and the item
        // stays enabled.
        return 1;
    }
    // -1 means that no selection has arrived; tests set it back to that between steps.
    int32 lastTag = -1;
    CmObject* item = nullptr;
};

TEST(UMenuTest, ItemsGoWhereTheIndexSays)
{
    UMenu menu("File");
    menu.appendItem("A", 1, nullptr, nullptr, 0);
    menu.appendItem("C", 3, nullptr, nullptr, 0);
    // Index 1 lies between A and C, so C moves up to index 2.
    menu.insertItem(1, "B", 2, nullptr, nullptr, 0);
    // An index past the end appends.
    menu.insertItem(99, "D", 4, nullptr, nullptr, 0);
    // Without a title no item is made, and the list stays as it was.
    EXPECT_EQ(menu.insertItem(0, nullptr, 5, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(titles(menu), "A,B,C,D");
    EXPECT_EQ(menu.getItem(4), nullptr);
    EXPECT_EQ(menu.getItem(-1), nullptr);
    EXPECT_EQ(menu.findItemByTag(3)->getIndex(), 2);
    EXPECT_EQ(menu.getItem(0)->getParent(), &menu);
}

TEST(UMenuTest, RemovingAnItemReleasesIt)
{
    UMenu menu("Edit");
    UMenuItem* item = menu.appendItem("Cut", 0, nullptr, nullptr, 0);
    // Keeps the item alive after the menu lets go of it: the count falls from 2 to 1 instead of
    // the item being destroyed before it can be checked.
    item->addRef();
    EXPECT_TRUE(menu.removeItem(item));
    EXPECT_EQ(item->getRefCount(), 1);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(menu.getItemCount(), 0);
    item->release();
}

TEST(UMenuTest, SeparatorsAndLongTitles)
{
    UMenu menu;
    EXPECT_TRUE(menu.appendItem("~-~", 0, nullptr, nullptr, 0)->isSeparator());
    // Only the exact text "~-~" makes a separator.
    EXPECT_FALSE(menu.appendItem("~-", 0, nullptr, nullptr, 0)->isSeparator());
    UMenuItem* item = menu.appendItem(std::string(120, 'x').c_str(), 0, nullptr, nullptr, 0);
    // A title that is too long is cut to 96 characters and gets three dots, 99 in all.
    EXPECT_EQ(std::string(item->getTitle()), std::string(96, 'x') + "...");
    EXPECT_TRUE(item->isEnabled());
}

TEST(UMenuTest, SelectTellsTheTarget)
{
    Target target;
    UMenu menu;
    auto* item = static_cast<UCommandMenuItem*>(menu.appendItem("Go", 42, &target, nullptr, 0));
    // The target is sent "MenuSelect" with the item's tag and the item itself.
    EXPECT_EQ(item->select(), 1);
    EXPECT_EQ(target.lastTag, 42);
    EXPECT_EQ(target.item, item);
}

TEST(UMenuTest, CommandItemsTargetTheirCommand)
{
    UMenu menu("Tools");
    menu.appendItem("First", 0, nullptr, nullptr, 0);
    // With no title given, the item takes the command's name. The 0 is the place, ahead of
    // "First", and the 7 is the tag.
    UMenuItem* item = menu.insertCommand("UMenuTest", "Tune", nullptr, 0, 7, nullptr);
    ASSERT_NE(item, nullptr);
    // The test registers no such command itself; insertCommand has to leave one that can be found
    // by category and name.
    GCommand* command = GCommandManager::instance()->findCommand("UMenuTest", "Tune");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(item->getTarget(), command);
    EXPECT_STREQ(item->getTitle(), "Tune");
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(titles(menu), "Tune,First");
}

// Answers "MenuCanSelect" with a fixed answer.
class Answering : public CmObject
{
public:
    // 1 enables the item, 0 disables it and 100 leaves it as it is.
    explicit Answering(int32 answer) : answer(answer) {}
    int32 notify(FMessage* message) override { return message->is("MenuCanSelect") ? answer : 0; }
    int32 answer;
};

// Menus shown on the headless menu layer, whose log records every call.
class ShownMenuTest : public ::testing::Test
{
protected:
    // Both layers keep static state, so windows and log lines from an earlier test have to go
    // first.
    void SetUp() override
    {
        tw::platform::HeadlessWindowing::reset();
        tw::platform::HeadlessMenus::reset();
    }
    void TearDown() override { tw::platform::HeadlessWindowing::reset(); }

    static size_t logSize() { return tw::platform::HeadlessMenus::log().size(); }
    // back() on an empty log would be undefined, hence the empty string.
    static std::string lastCall() { return logSize() ? tw::platform::HeadlessMenus::log().back() : ""; }
};

TEST(UMenuTest, TitlesAreCutAtACharacterBoundary)
{
    struct Case
    {
        std::string title;
        size_t length;
    };
    UMenu menu;
    // 100 characters still fit whole. One more and the title is cut to 96 plus three dots, which
    // makes it shorter than the limit: 99.
    for (const Case& c : {Case{std::string(100, 'x'), 100}, Case{std::string(101, 'x'), 99}}) {
        UMenuItem* item = menu.appendItem(c.title.c_str(), 0, nullptr, nullptr, 0);
        EXPECT_EQ(std::string(item->getTitle()).size(), c.length);
    }
    // A double-byte character that would straddle the cut goes whole.
    ULanguageInfo::setLanguage(ULanguageInfo::japanese);
    // The double-byte character fills bytes 96 and 97, so a cut after 96 bytes would keep only its
    // first half. The cut moves back to 95, and the result has 98 bytes.
    std::string japanese = std::string(95, 'x') + "\x83\x41" + std::string(10, 'y');
    UMenuItem* item = menu.appendItem(japanese.c_str(), 0, nullptr, nullptr, 0);
    EXPECT_EQ(std::string(item->getTitle()), std::string(95, 'x') + "...");
    // Left on Japanese, later tests would get other cuts and mnemonics.
    ULanguageInfo::setLanguage(ULanguageInfo::english);
}

TEST(UMenuTest, RefreshFollowsTheTargetsAnswers)
{
    Answering yes(1);
    Answering noOpinion(100);
    Answering no(0);
    UMenu menu;
    UMenuItem* enabled = menu.appendItem("Yes", 0, &yes, nullptr, 0);
    UMenuItem* kept = menu.appendItem("Keep", 0, &noOpinion, nullptr, 0);
    UMenuItem* disabled = menu.appendItem("No", 0, &no, nullptr, 0);
    UMenuItem* orphan = menu.appendItem("Orphan", 0, nullptr, nullptr, 0);
    UMenuItem* fixed = menu.appendItem("Static", 0, nullptr, nullptr, UMenuItem::kStatic);
    // Switched off beforehand, as an item left alone could not otherwise be told from one that was
    // enabled.
    kept->setEnabled(false);
    // Besides answering for the menu, canSelect asks the targets and refreshes each item. An item
    // without a target is disabled, unless it is static and so left out of the refresh.
    EXPECT_TRUE(menu.canSelect());
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(kept->isEnabled());  // 100 leaves it as it was
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_TRUE(fixed->isEnabled());

    auto* empty = new UMenu("Empty");
    menu.addItem(empty);
    menu.canSelect();
    EXPECT_FALSE(empty->isEnabled());  // an empty sub-menu is disabled

    menu.setItemFlags(menu.getItemFlags() | UMenuItem::kBlocked);
    // A blocked menu cannot be selected, whatever its items would answer.
    EXPECT_FALSE(menu.canSelect());
}

TEST(UMenuTest, NeverDisabledUnlessBlocked)
{
    UMenu menu;
    UMenuItem* item = menu.appendItem("Stay", 0, nullptr, nullptr, UMenuItem::kNeverDisabled);
    // Has no effect because of the flag. Once the item is blocked below, the same call disables
    // it.
    item->setEnabled(false);
    EXPECT_TRUE(item->isEnabled());
    item->setItemFlags(item->getItemFlags() | UMenuItem::kBlocked);
    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
}

TEST(UMenuTest, Condensing)
{
    UMenu menu;
    const char* const titles[] = {"~-~", "A", "~-~", "~-~", "B", "~-~"};
    for (const char* title : titles)
        menu.appendItem(title, 0, nullptr, nullptr, 0);
    auto* empty = new UMenu("Empty");
    // Goes in behind the first separator, so the list is now: separator, Empty, A, separator,
    // separator, B, separator.
    menu.addItem(empty, 1);
    EXPECT_TRUE(menu.condense());
    std::string shown;
    // One character per item: a dot if it is hidden, otherwise the first character of its title,
    // which is '~' for a separator.
    for (int32 i = 0; i < menu.getItemCount(); ++i)
        shown += menu.getItem(i)->isHidden() ? '.' : menu.getItem(i)->getTitle()[0];
    EXPECT_EQ(shown, "..A~.B.");  // first, third and last separator and the empty menu hidden
    empty->appendItem("Now", 0, nullptr, nullptr, 0);
    // The result is not checked here, only that the sub-menu stays hidden although it now has an
    // item.
    menu.condense();
    EXPECT_TRUE(empty->isHidden());  // condensing never shows a hidden sub-menu again

    UMenu kept("Kept", UMenuItem::kNoCondense);
    kept.appendItem("~-~", 0, nullptr, nullptr, 0);
    // The flag turns condensing off, so even a leading separator stays visible.
    EXPECT_FALSE(kept.condense());
    EXPECT_FALSE(kept.getItem(0)->isHidden());
}

TEST(UMenuTest, Mnemonics)
{
    struct Case
    {
        int32 language;
        std::vector<std::string> titles;
        std::vector<int16> mnemonics;
    };
    // Two literals, because F is a hexadecimal digit: written in one, the last escape would run on
    // into "File".
    const std::string shiftJis = std::string("\x83\x41\x83\x43") + "File";  // two double-byte characters, then "File"
    // Each item takes its first letter that is still free. English tells case apart, so "file"
    // gets f, "File" gets F, and "Fit" finds F taken and gets i. Japanese uses capitals only: F,
    // then I, then L, with the double-byte characters skipped. Without a letter the mnemonic is 0.
    for (const Case& c : {Case{ULanguageInfo::english, {"file", "File", "Fit"}, {'f', 'F', 'i'}},
                          Case{ULanguageInfo::japanese, {"file", "File", shiftJis}, {'F', 'I', 'L'}},
                          Case{ULanguageInfo::english, {"~-~", "12"}, {0, 0}}}) {
        // Must come before assignMnemonics, which chooses its letters by the current language.
        ULanguageInfo::setLanguage(c.language);
        UMenu menu;
        for (const std::string& title : c.titles)
            menu.appendItem(title.c_str(), 0, nullptr, nullptr, 0);
        UMenu::assignMnemonics(menu.getItems());
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(menu.getItem(int32(i))->getMnemonic(), c.mnemonics[i]) << c.language << " " << i;
    }
    ULanguageInfo::setLanguage(ULanguageInfo::english);
    UMenu none(nullptr, UMenuItem::kNoMnemonics);
    auto* sub = new UMenu("Sub");
    none.addItem(sub);
    EXPECT_TRUE(sub->getItemFlags() & UMenuItem::kNoMnemonics);  // passed on
    // Ignored, as the flag came down from the parent menu when the sub-menu was added.
    sub->setMnemonic('S');
    EXPECT_EQ(sub->getMnemonic(), 0);
}

TEST(UMenuTest, ShortcutsMatchWithoutCase)
{
    Target target;
    UMenu menu;
    auto* sub = new UMenu("Sub");
    menu.addItem(sub);
    // The shortcut sits one level down, so it is found only if the search goes into sub-menus.
    UMenuItem* save = sub->appendItem("Save", 1, &target, nullptr, 0);
    save->setShortcut(UKeyCode('S', 0, UKeyCode::kCommand));
    save->setEnabled(false);
    struct Case
    {
        UKeyCode key;
        bool matches;
    };
    // The character is compared without case and the modifiers exactly, so an extra Shift is no
    // match. The virtual key in the third case does not matter, though the item's shortcut has
    // none.
    for (const Case& c : {Case{{'s', 0, UKeyCode::kCommand}, true}, Case{{'S', 0, UKeyCode::kCommand}, true},
                          Case{{'s', 'S' + 80, UKeyCode::kCommand}, true},  // as a typed key arrives
                          Case{{'s', 0, UKeyCode::kCommand | UKeyCode::kShift}, false},
                          Case{{'x', 0, UKeyCode::kCommand}, false}}) {
        // Otherwise a match from the case before would make a failing one look chosen.
        target.lastTag = -1;
        EXPECT_EQ(menu.performShortcut(c.key), c.matches) << int(c.key.character) << " " << int(c.key.modifiers);
        EXPECT_EQ(target.lastTag == 1, c.matches);  // disabled items are chosen all the same
    }
}

TEST(UMenuTest, DeepIndexesAndLookups)
{
    UMenu menu;
    menu.appendItem("A", 1, nullptr, nullptr, 0);
    auto* sub = new UMenu("Sub");
    sub->appendItem("B", 2, nullptr, nullptr, 0);
    sub->appendItem("~-~", 0, nullptr, nullptr, 0);
    menu.addItem(sub);
    menu.addItem(new UMenu("Empty"));
    UMenuItem* c = menu.appendItem("C", 3, nullptr, nullptr, 0);
    EXPECT_EQ(menu.countItemsDeep(), 4);
    // Deep indexes run on into sub-menus, and Sub itself takes no number before its items: A is 0
    // and B is 1.
    EXPECT_STREQ(menu.getItemAtDeepIndex(1)->getTitle(), "B");
    EXPECT_EQ(menu.getItemAtDeepIndex(4), nullptr);
    EXPECT_EQ(menu.getItemAtDeepIndex(-1), nullptr);
    EXPECT_EQ(menu.getDeepIndexOf(c), 3);
    EXPECT_EQ(menu.getDeepIndexOf(nullptr), -1);
    // The search by tag also goes into sub-menus.
    EXPECT_EQ(menu.findItemByTag(2)->getTitle(), std::string("B"));
    EXPECT_EQ(menu.findItemByTag(0), sub);  // a sub-menu, never the separator
    EXPECT_EQ(menu.findItemByTag(9), nullptr);
    EXPECT_EQ(menu.findItemByCommandId(c->getCommandId()), c);
    // Here menus and separators count as well: A, Sub, B, the separator, Empty and C.
    EXPECT_EQ(menu.countAllItems(), 6);
    EXPECT_EQ(menu.countVisibleItems(), 4);
    sub->setName("Sub Menu");
    // Names are compared without case, and the name is found though it differs from the title
    // "Sub".
    EXPECT_EQ(menu.findItemByName("sub menu"), sub);
    EXPECT_EQ(menu.findItemByTitle("C"), c);
}

TEST(UMenuTest, PathsUpToTheBar)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    // The path starts at the bar, so the menu has to be in one before the item can tell its path.
    bar.addMenu(file);
    UMenuItem* open = file->appendItem("Open", 0, nullptr, nullptr, 0);
    FString path;
    EXPECT_TRUE(open->getPath(path));
    EXPECT_STREQ(path.text(), "/MainMenu/File/Open");
    EXPECT_STREQ(open->getName(), "Open");  // computed once and kept
    UMenu loose("Loose");
    UMenuItem* item = loose.appendItem("Item", 0, nullptr, nullptr, 0);
    FString other;
    // No bar stands above this menu, so there is no full path to give.
    EXPECT_FALSE(item->getPath(other));
}

TEST(UMenuTest, CommandItemsFollowTheirCommand)
{
    GCommandManager* manager = GCommandManager::instance();
    GCommand* plain = manager->registerCommand("UMenuTest", "Hidden Off", nullptr);
    // Done before the item is made: an item for a disabled command is hidden but still counts as
    // enabled.
    plain->setEnabled(false);
    GCommand* fixed = manager->registerCommand("Edit", "Paste", nullptr);  // no macro step
    UMenu menu;
    UMenuItem* hidden = menu.insertCommand("UMenuTest", "Hidden Off", nullptr, -1, 0, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(hidden->isEnabled());
    UMenuItem* always = menu.insertCommand("Edit", "Paste", nullptr, -1, 0, nullptr);
    always->setHidden(true);
    // The item refuses to be hidden, as its command has no macro step.
    EXPECT_FALSE(always->isHidden());
    (void)fixed;
    // The manager is shared within the process, so the command would still be there for other
    // tests.
    manager->unregisterCommand("UMenuTest", "Hidden Off");
}

TEST(UMenuTest, CopiesShareNothingCounted)
{
    UMenu menu("Menu");
    auto* icon = new CmString("icon");
    auto* owned = new Target;
    UMenuItem* item = menu.appendItem("Item", 5, nullptr, icon, 0);
    // With true the item takes over the reference, so the test does not release the target itself.
    item->setTarget(owned, true);
    auto* copy = static_cast<UMenu*>(menu.clone());
    ASSERT_NE(copy, nullptr);
    UMenuItem* copied = copy->getItem(0);
    // Command ids are used to find items, so a copy needs one of its own.
    EXPECT_NE(copied->getCommandId(), item->getCommandId());
    EXPECT_NE(copied->getTarget(), owned);  // an owned target is not shared
    EXPECT_EQ(copied->getTag(), 5);
    EXPECT_EQ(copied->getParent(), copy);
    EXPECT_EQ(icon->getRefCount(), 3);  // ours, the item's and the copy's
    copy->release();
    EXPECT_EQ(icon->getRefCount(), 2);
    // Gives up the test's own reference; the item's goes with the menu.
    icon->release();
}

TEST_F(ShownMenuTest, UnchangedValuesPassNothing)
{
    UMenu menu("Menu");
    Target target;
    UMenuItem* item = menu.appendItem("Item", 1, &target, nullptr, 0);
    // Binds the items to a platform menu; the setters below then have something to pass their
    // values to.
    menu.createPlatformMenu();
    ASSERT_TRUE(item->isBound());
    item->setTitle("Other");
    item->setChecked(true);
    item->setShortcut(UKeyCode('o', 0, UKeyCode::kCommand));
    item->setEnabled(false);
    item->setMnemonic('O');
    // Taken after the first round has set the values. The second round repeats them, so the log
    // must not grow.
    const size_t calls = logSize();
    item->setTitle("Other");
    item->setChecked(true);
    item->setShortcut(UKeyCode('o', 0, UKeyCode::kCommand));
    item->setEnabled(false);
    item->setMnemonic('O');
    item->setHidden(false);
    EXPECT_EQ(logSize(), calls);
    // A real change at last, which shows that the item still reaches the platform.
    item->setHidden(true);
    EXPECT_EQ(lastCall(), "changeMenuItemAttributes(10, 1, 0x20, 0x0)");
    menu.releasePlatformMenu();
    EXPECT_FALSE(item->isBound());
}

TEST_F(ShownMenuTest, PopupsAnswerTheChosenItem)
{
    Target target;
    UMenu menu("Pop");
    menu.appendItem("A", 1, &target, nullptr, 0);
    menu.appendItem("B", 2, &target, nullptr, 0);
    EXPECT_EQ(UMenu().popup(UPoint(0, 0), 0, nullptr, UMenu::kNoPreselect), -1);  // empty

    // The prepared answer counts items from 1, while popup returns an index from 0: answer 2 is
    // item B at index 1.
    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 2);
    int32 tag = 0;
    EXPECT_EQ(menu.popup(UPoint(20, 30), 7, &tag, UMenu::kNoPreselect), 1);
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(target.lastTag, 2);  // chosen without an item out: selected
    EXPECT_FALSE(menu.hasPlatformMenu());  // the one made for the pop-up went again
    for (const std::string& call : tw::platform::HeadlessMenus::log())
        EXPECT_EQ(call.find("setMenuPreselectedItem"), std::string::npos);

    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 1);
    UMenuItem* chosen = nullptr;
    target.lastTag = -1;
    // With a place for the chosen item, popup hands it out and leaves the selecting to the caller.
    // The fourth argument is the preselected index, which leaves B checked.
    EXPECT_EQ(menu.popup(UPoint(20, 30), 1, nullptr, 1, &chosen), 0);
    EXPECT_EQ(chosen, menu.getItem(0));
    EXPECT_EQ(target.lastTag, -1);  // handed out, not selected
    EXPECT_TRUE(menu.getItem(1)->isChecked());
    bool preselected = false;
    // The log still holds the first pop-up, but that one was just shown to have no such call, so a
    // hit comes from the second.
    for (const std::string& call : tw::platform::HeadlessMenus::log())
        preselected = preselected || call.find("setMenuPreselectedItem") == 0;
    EXPECT_TRUE(preselected);
    EXPECT_EQ(menu.popup(UPoint(20, 30), -1, nullptr, UMenu::kNoPreselect), -1);  // nothing chosen
    EXPECT_FALSE(UController::isPopupMenuActive());
}

TEST(UMenuBarTest, FindsMenusWithoutRegardToCase)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    auto* help = new UMenu("Help");
    bar.addMenu(file);
    // The second argument is the menu to go in front of, so Help ends up before File.
    bar.insertMenu(help, file);
    ASSERT_EQ(bar.getMenuCount(), 3);  // the application menu comes first
    EXPECT_EQ(bar.getMenu(1), help);
    EXPECT_EQ(bar.findMenuByTitle("FILE"), file);
    EXPECT_EQ(bar.findMenuByTitle("Edit"), nullptr);
    EXPECT_EQ(bar.findMenuByTitle(nullptr), nullptr);

    EXPECT_TRUE(bar.removeMenu(help));
    EXPECT_EQ(bar.getMenuCount(), 2);
    EXPECT_EQ(help->getRefCount(), 1);  // the caller got the bar's reference
    help->release();
}

TEST(UControllerTest, HoldsTheMenuBarAndTheQuitFlag)
{
    // These questions are static and have answers without a controller: no bar and no quit
    // request. The test relies on no controller being left from before.
    EXPECT_FALSE(UController::isQuitRequested());
    EXPECT_EQ(UController::getMenuBar(), nullptr);
    EXPECT_TRUE(UController::isMainThread());
    {
        UController controller;
        EXPECT_EQ(UController::getController(), &controller);
        auto* bar = new UMenuBar;
        controller.setMenuBar(bar);
        // The controller holds a reference of its own, so the bar stays valid after the test gives
        // up its one.
        bar->release();
        EXPECT_EQ(UController::getMenuBar(), bar);
        controller.requestQuit();
        EXPECT_TRUE(UController::isQuitRequested());
    }
    // Leaving the scope destroyed the controller, which takes itself out as the current one and
    // clears the quit flag.
    EXPECT_EQ(UController::getController(), nullptr);
    EXPECT_FALSE(UController::isQuitRequested());
}

}  // namespace
