/*
 * Drives a menu bar on the headless menu layer, which writes its calls to a text log and keeps a
 * list of installed menus, so tests can check both what the bar answers and what it passes to the
 * platform. Stack objects stand in as command targets and record the tags they are sent. Menus
 * added to the bar are not released by the tests unless they take them out again. The later tests
 * run on a fixture that owns a bar with a Window menu and feeds it hand-made "MenuSelect"
 * messages, as if an item had been chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/WindowTestSupport.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UView.h"
#include "platform/window/MenuWindows.h"

namespace tp = tw::platform;

namespace {

// Logs the tags of the "MenuSelect" messages it gets and answers them.
class TagLog : public CmObject
{
public:
    // The answer is what notify returns for a selection; the default 1 means that the command was
    // taken.
    explicit TagLog(int32 answer = 1) : answer(answer) {}
    int32 notify(FMessage* message) override
    {
        // Targets are sent other messages too, such as "MenuCanSelect"; those must not end up
        // among the logged tags.
        if (!message->is("MenuSelect"))
            return 0;
        tags.push_back(int32(message->getIntAttr("Tag")));
        return answer;
    }
    std::vector<int32> tags;
    int32 answer;
};

// A view being edited that takes (or not) the Edit menu's commands.
class EditView : public UView
{
public:
    // Answer 1 keeps a command in the view, 0 lets it go on to the item's own target.
    explicit EditView(int32 answer) : UView(URect(0, 0, 10, 10), "edit"), answer(answer) {}
    int32 notify(FMessage* message) override
    {
        if (message->is("MenuSelect"))
            tags.push_back(int32(message->getIntAttr("Tag")));
        // Unlike TagLog, this gives the same answer to every message, and a command it passes on
        // is still logged in tags.
        return answer;
    }
    std::vector<int32> tags;
    int32 answer;
};

// The headless menu state is static and shared between tests, so it is cleared before each one;
// otherwise log checks would see calls from earlier tests.
class MenuBarTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so the reset after it also drops whatever menu calls the base
        // set-up made.
        WindowFixture::SetUp();
        tp::HeadlessMenus::reset();
    }

    // Compares whole log lines, so the arguments must match as well as the call's name. It sees
    // everything since the last reset or clearLog.
    bool logged(const std::string& call) const
    {
        for (const std::string& line : tp::HeadlessMenus::log())
            if (line == call)
                return true;
        return false;
    }
};

TEST_F(MenuBarTest, ANewBarHasTheApplicationMenu)
{
    // Must exist before the bar, which takes the title and the target of its About item from it.
    // As locals go in reverse order, the bar is also gone before the application it points to.
    UApplication application(1, "Player", false);
    UMenuBar bar;
    ASSERT_EQ(bar.getMenuCount(), 1);
    UMenu* menu = bar.getApplicationMenu();
    EXPECT_EQ(menu, bar.getMenu(0));
    EXPECT_STREQ(menu->getTitle(), "\x14");
    ASSERT_EQ(menu->getItemCount(), 2);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "About Player...");
    EXPECT_EQ(menu->getItem(0)->getTag(), UMenuBar::kAboutTag);
    EXPECT_EQ(menu->getItem(0)->getTarget(), &application);
    EXPECT_TRUE(menu->getItem(1)->isSeparator());

    // Nothing is ever put in front of it.
    auto* first = new UMenu("First");
    // Asks for the place before the application menu, index 0, but the new menu lands at index 1.
    bar.insertMenu(first, menu);
    EXPECT_EQ(bar.getMenu(1), first);
}

TEST_F(MenuBarTest, InstallingHandsTheSpecialItemsToTheSystem)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    file->appendItem("Open", 1, nullptr, nullptr, 0);
    // The item is recognised by its name, not by its title or tag. Case does not matter: "Quit
    // Item" here and "quit item" in the next test both work.
    file->appendItem("Preferences...", 0, nullptr, nullptr, 0)->setName("preferences item");
    file->appendItem("Quit", 7, nullptr, nullptr, 0)->setName("Quit Item");
    bar.addMenu(file);
    EXPECT_TRUE(bar.install(nullptr));
    EXPECT_TRUE(bar.isInstalled());
    // Three items went in; the preferences and quit items were taken out, which leaves "Open".
    EXPECT_EQ(file->getItemCount(), 1);
    EXPECT_TRUE(tp::isMenuCommandEnabled(tp::kHICommandPreferences));
    EXPECT_TRUE(tp::isMenuCommandEnabled(tp::kHICommandQuit));
    EXPECT_FALSE(tp::isMenuCommandEnabled(tp::kHICommandAbout));
    EXPECT_TRUE(file->isBound());
    // The application menu, which the bar makes itself, and File.
    EXPECT_EQ(tp::getMenuBarMenus().size(), 2u);

    // The items went for good: installing again finds none.
    EXPECT_TRUE(bar.uninstall());
    EXPECT_TRUE(tp::getMenuBarMenus().empty());
    EXPECT_FALSE(file->isBound());
    EXPECT_TRUE(bar.install(nullptr));
    EXPECT_FALSE(tp::isMenuCommandEnabled(tp::kHICommandPreferences));
}

TEST_F(MenuBarTest, TheSpecialItemsTakeTheirKeysToTheSystemsCommands)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    file->appendItem("Preferences...", 0, nullptr, nullptr, 0)->setName("preferences item");
    // Has no character, only a virtual key, so the bar must find a glyph to pass on; the Quit item
    // below has a character and passes glyph 0x0.
    file->getItem(0)->setShortcut(UKeyCode(0, 40, UKeyCode::kCommand));  // F1
    file->appendItem("Quit", 7, nullptr, nullptr, 0)->setName("quit item");
    file->getItem(1)->setShortcut(UKeyCode('Q', 0, UKeyCode::kCommand | UKeyCode::kShift));
    bar.addMenu(file);
    // Cleared just before installing, so the lines collected below come from install alone.
    tp::HeadlessMenus::clearLog();
    ASSERT_TRUE(bar.install(nullptr));
    std::vector<std::string> keys;
    // rfind with position 0 can only match at the start of the line, which makes it a prefix test.
    for (const std::string& line : tp::HeadlessMenus::log())
        if (line.rfind("setMenuCommandKey", 0) == 0)
            keys.push_back(line);
    // A glyph key by its glyph; Command is implied, Shift named.
    EXPECT_EQ(keys, (std::vector<std::string>{"setMenuCommandKey(0x70726566, 'o', 0x6f, 0)",
                                              "setMenuCommandKey(0x71756974, 'Q', 0x0, 1)"}));
}

TEST_F(MenuBarTest, HiddenMenusAndMenusAddedWhileInstalled)
{
    UMenuBar bar;
    bar.install(nullptr);
    auto* hidden = new UMenu("Hidden", UMenuItem::kHidden);
    bar.addMenu(hidden);
    // While its bar is installed a menu gets a platform menu as soon as it is added, but not as
    // long as it is hidden.
    EXPECT_FALSE(hidden->isBound());
    auto* shown = new UMenu("Shown");
    bar.addMenu(shown);
    EXPECT_TRUE(shown->isBound());
    // Showing it binds it at its own place in the bar: "Hidden" comes before "Shown" in the titles
    // below although it was bound later.
    hidden->setHidden(false);
    EXPECT_TRUE(hidden->isBound());
    std::vector<std::string> titles;
    for (tp::MenuRef menu : tp::getMenuBarMenus())
        titles.push_back(tp::getMenuTitle(menu));
    // The application menu shows the application's title.
    EXPECT_EQ(titles,
              (std::vector<std::string>{UController::getApplicationTitle().text(), "Hidden", "Shown"}));
    EXPECT_TRUE(bar.removeMenu(shown));
    EXPECT_FALSE(shown->isBound());
    // removeMenu handed the bar's reference to the caller, who has to release it.
    shown->release();
}

TEST_F(MenuBarTest, FindingMenusByPath)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    file->setName("File");
    auto* recent = new UMenu("Recent");
    recent->setName("Recent");
    file->addItem(recent);
    file->appendItem("Open", 0, nullptr, nullptr, 0)->setName("Open");
    bar.addMenu(file);
    auto* help = new UMenu("Help");
    help->setName("Help");
    // This also puts the menu into the bar, as the lookups below find it without an addMenu call.
    bar.setHelpMenu(help);
    EXPECT_TRUE(help->getItemFlags() & UMenuItem::kStatic);
    EXPECT_EQ(bar.getHelpMenu(), help);
    struct Case
    {
        const char* path;
        UMenu* found;
    };
    // The leading "/MainMenu" is optional, and blanks around the parts and case are ignored: "
    // /MainMenu/ file / recent " is read as File, then Recent. "File/Open" leads to an item that
    // is no menu, so it gives null, as do an unknown name and an empty path.
    for (const Case& c : {Case{"Help", help}, Case{"/MainMenu/Help", help}, Case{"File/Recent", recent},
                          Case{" /MainMenu/ file / recent ", recent}, Case{"File/Open", nullptr},
                          Case{"Nothing", nullptr}, Case{"", nullptr}}) {
        EXPECT_EQ(bar.findMenu(c.path), c.found) << c.path;
    }
    EXPECT_EQ(bar.findMenuByName("HELP"), help);
}

TEST_F(MenuBarTest, MenuCommandsComeBackAsSelections)
{
    TagLog target;
    UMenuBar bar;
    auto* edit = new UMenu("Edit");
    UMenuItem* copy = edit->appendItem("Copy", 10, &target, nullptr, 0);
    bar.addMenu(edit);
    EXPECT_FALSE(bar.onMenuCommand(int16(edit->getPlatformMenuId()), uint32(copy->getCommandId())));  // not installed
    bar.install(nullptr);
    // Read again after installing, when the menu has its platform menu.
    const auto menuId = int16(edit->getPlatformMenuId());
    const auto commandId = uint32(copy->getCommandId());
    EXPECT_TRUE(bar.onMenuCommand(menuId, commandId));
    EXPECT_EQ(target.tags, std::vector<int32>{10});
    // Both ids have to fit: a known menu with an unknown command is refused, and so is the reverse
    // on the next line.
    EXPECT_FALSE(bar.onMenuCommand(menuId, commandId + 1000));
    EXPECT_FALSE(bar.onMenuCommand(int16(menuId + 50), commandId));

    // The field being edited gets the Edit menu's commands first.
    EditView taking(1);
    controller->setEditView(&taking);
    EXPECT_TRUE(bar.onMenuCommand(menuId, commandId));
    EXPECT_EQ(taking.tags, std::vector<int32>{10});
    // Still 1 from the first command: the view answered 1, so the item's target was not asked.
    EXPECT_EQ(target.tags.size(), 1u);
    EditView passing(0);
    controller->setEditView(&passing);
    EXPECT_TRUE(bar.onMenuCommand(menuId, commandId));
    // The view answered 0, so the command went on to the target, which now has two entries.
    EXPECT_EQ(target.tags.size(), 2u);
    // The edit views are locals, so the controller must let go of the last one before the test
    // returns.
    controller->setEditView(nullptr);
}

TEST_F(MenuBarTest, TheModalStateBlocksEveryMenu)
{
    UMenuBar bar;
    // The flag normally makes setEnabled(false) do nothing; only a blocked item can be disabled in
    // spite of it.
    auto* stays = new UMenu("Stays", UMenuItem::kNeverDisabled);
    auto* off = new UMenu("Off");
    bar.addMenu(stays);
    bar.addMenu(off);
    bar.install(nullptr);
    off->setEnabled(false);
    tp::HeadlessMenus::clearLog();
    EXPECT_TRUE(bar.setModal(true));
    EXPECT_FALSE(stays->isEnabled());  // blocked first, so it is disabled
    EXPECT_FALSE(stays->canSelect());
    // The same command number that the key test above shows for the preferences item: the system's
    // commands are shut off along with the menus.
    EXPECT_TRUE(logged("disableMenuCommand(0x70726566)"));
    const size_t calls = tp::HeadlessMenus::log().size();
    EXPECT_TRUE(bar.setModal(true));
    // Asking for the state the bar is already in succeeds without a single platform call.
    EXPECT_EQ(tp::HeadlessMenus::log().size(), calls);
    EXPECT_TRUE(bar.setModal(false));
    // Leaving the modal state enables the menu even though it had been disabled before; the
    // earlier setting is not brought back.
    EXPECT_TRUE(off->isEnabled());
    EXPECT_TRUE(stays->isEnabled());
}

TEST_F(MenuBarTest, RebuildingCondensesAndClearsThePendingFlag)
{
    UMenuBar bar;
    auto* menu = new UMenu("Menu");
    menu->appendItem("~-~", 0, nullptr, nullptr, 0);
    menu->appendItem("A", 0, nullptr, nullptr, 0);
    bar.addMenu(menu);
    bar.install(nullptr);
    // Only marks the bar as pending. The second request finds the mark already set, so
    // processPending rebuilds once for both.
    controller->invalidateMenuBar(&bar);
    controller->invalidateMenuBar(&bar);
    EXPECT_TRUE(bar.getFlags() & UMenuBar::kUpdatePending);
    tp::HeadlessMenus::clearLog();
    UController::processPending();
    EXPECT_FALSE(bar.getFlags() & UMenuBar::kUpdatePending);
    // The rebuild condenses the menus, and a separator with nothing above it is hidden.
    EXPECT_TRUE(menu->getItem(0)->isHidden());
    int32 rebuilds = 0;
    // A rebuild switches screen updates off once, so the number of these lines is the number of
    // rebuilds.
    for (const std::string& line : tp::HeadlessMenus::log())
        rebuilds += line == "disableScreenUpdates()" ? 1 : 0;
    EXPECT_EQ(rebuilds, 1);  // twice before the pass ends, once after it
}

TEST_F(MenuBarTest, ShortcutsAndTheComponentFace)
{
    TagLog target;
    UMenuBar bar;
    auto* menu = new UMenu("Menu");
    menu->appendItem("Save", 4, &target, nullptr, 0)->setShortcut(UKeyCode('S', 0, UKeyCode::kCommand));
    bar.addMenu(menu);
    // The shortcut was set with 'S' and is found with 's'; case is left out of the comparison.
    EXPECT_TRUE(bar.performShortcut(UKeyCode('s', 0, UKeyCode::kCommand)));
    EXPECT_FALSE(bar.performShortcut(UKeyCode('d', 0, UKeyCode::kCommand)));
    EXPECT_EQ(target.tags, std::vector<int32>{4});

    IMenuBar* face = nullptr;
    // Answers 0 on success and hands out a reference, which the release at the end gives back.
    ASSERT_EQ(bar.queryInterface(IMenuBar::iid.bytes(), reinterpret_cast<void**>(&face)), 0);
    EXPECT_EQ(face->getMenuCount(), 2);
    EXPECT_EQ(face->getMenu(1), menu->asIMenu());
    // An index past the end gives null.
    EXPECT_EQ(face->getMenu(9), nullptr);
    menu->setName("Menu");
    EXPECT_EQ(face->findMenu("/MainMenu/Menu"), menu->asIMenu());
    // The bar's reference comes back to the caller here, so the menu stays alive for the addMenu
    // call below.
    EXPECT_EQ(face->removeMenu(menu->asIMenu()), 0);
    EXPECT_EQ(face->getMenuCount(), 1);
    EXPECT_EQ(face->addMenu(menu->asIMenu()), 0);  // the reference came back and goes in again
    EXPECT_EQ(face->getMenuCount(), 2);
    // Null is refused with 1, where success is 0.
    EXPECT_EQ(face->addMenu(nullptr), 1);
    EXPECT_EQ(face->update(), 0);
    face->release();
}

// ---- the Window menu ----------------------------------------------------------------

class WindowMenuTest : public MenuBarTest
{
protected:
    // Puts a document window on the desktop and lists it in the bar by hand; being on the desktop
    // and having an entry are separate steps.
    DocWindow* listed(const char* name)
    {
        auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 300, 200), 0x10, name);
        bar->addWindow(window);
        return window;
    }
    // Starts at the first window index, which leaves out the fixed commands. The separator in
    // front of the windows is included as "~-~", and without windows the result is empty.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> titles;
        UWindowsMenu* menu = bar->getWindowMenu();
        for (int32 i = menu->getFirstWindowIndex(); i < menu->getItemCount(); ++i)
            titles.push_back(menu->getItem(i)->getTitle());
        return titles;
    }

    void SetUp() override
    {
        MenuBarTest::SetUp();
        bar = new UMenuBar;
        ASSERT_TRUE(bar->createWindowMenu());
    }
    void TearDown() override
    {
        // The bar goes before the base fixture is torn down, the reverse of the order in SetUp.
        bar->release();
        MenuBarTest::TearDown();
    }

    UMenuBar* bar = nullptr;
};

TEST_F(WindowMenuTest, FixedCommandsThenOneEntryPerWindow)
{
    // SetUp has already made the menu, and a second one is refused.
    EXPECT_FALSE(bar->createWindowMenu());
    UWindowsMenu* menu = bar->getWindowMenu();
    // The fixed commands take indexes 0 to 5, so 6 is where window entries begin.
    EXPECT_EQ(menu->getFirstWindowIndex(), 6);
    EXPECT_EQ(menu->getItem(0)->getTag(), UMenuBar::kCloseTag);
    EXPECT_EQ(menu->getItem(5)->getTag(), UMenuBar::kWindowsBrowserTag);
    DocWindow* window = listed("Editor");
    EXPECT_EQ(entries(), (std::vector<std::string>{"~-~", "Editor"}));
    window->setName("Renamed");
    bar->updateWindowTitle(window);
    EXPECT_EQ(entries().back(), "Renamed");
    bar->removeWindow(window);
    EXPECT_TRUE(entries().empty());  // the separator goes with the last entry
}

TEST_F(WindowMenuTest, TenEntriesThenTheOverflow)
{
    std::vector<DocWindow*> windows;
    for (int32 i = 0; i < 12; ++i)
        windows.push_back(listed(("W" + std::to_string(i)).c_str()));
    // W0 to W9 have entries; W10 and W11 wait in the overflow list.
    EXPECT_EQ(entries().size(), 11u);  // a separator and ten entries
    EXPECT_EQ(bar->getWindowMenu()->getOverflowWindows().getCount(), 2);
    bar->removeWindow(windows[3]);
    // Removing W3 frees one of the ten places. W10 takes it at the end of the menu, and W11 is
    // left waiting.
    EXPECT_EQ(entries().back(), "W10");  // the first waiting window moved in
    EXPECT_EQ(bar->getWindowMenu()->getOverflowWindows().getCount(), 1);
    bar->removeWindow(windows[11]);  // waiting: only taken off the list
    EXPECT_EQ(bar->getWindowMenu()->getOverflowWindows().getCount(), 0);
}

TEST_F(WindowMenuTest, ChildrenNestUnderTheirParentInAWindowsBar)
{
    auto* owner = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 500, 400), 0x10, "Owner");
    // Must be set before the windows are listed, as it decides how the bar arranges its entries.
    owner->setMenuBar(bar);  // the bar of a window with its own bar nests
    DocWindow* parent = listed("Parent");
    listed("Other");
    auto* child = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 50, 50), 0x10, "Child");
    parent->addChildWindow(child);  // the window side tells the bars above
    auto* grandchild = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 50, 50), 0x10, "Grandchild");
    child->addChildWindow(grandchild);
    EXPECT_EQ(entries(), (std::vector<std::string>{"~-~", "Parent", "Other"}));  // no bar above them reports
    bar->addWindow(child);
    bar->addWindow(grandchild);
    // Each level of nesting adds two blanks to the title. The child and grandchild stand behind
    // their parent, ahead of "Other", though they were listed after it.
    EXPECT_EQ(entries(), (std::vector<std::string>{"~-~", "Parent", "  Child", "    Grandchild", "Other"}));
    // Taken apart from the innermost window outwards, before the fixture goes.
    child->removeChildWindow(grandchild);
    parent->removeChildWindow(child);
    // The owner lets go of the bar before TearDown releases the test's reference.
    owner->setMenuBar(nullptr);
}

TEST_F(WindowMenuTest, WindowCommands)
{
    DocWindow* first = listed("First");
    DocWindow* second = listed("Second");
    FMessage minimize("MenuSelect");
    minimize.setIntAttr("Tag", UMenuBar::kMinimizeAllTag);
    EXPECT_EQ(bar->notify(&minimize), 1);
    EXPECT_TRUE(first->isMinimized());
    EXPECT_TRUE(second->isMinimized());
    FMessage restore("MenuSelect");
    restore.setIntAttr("Tag", UMenuBar::kRestoreAllTag);
    EXPECT_EQ(bar->notify(&restore), 1);
    EXPECT_FALSE(first->isMinimized());
    FMessage other("Other");
    EXPECT_EQ(bar->notify(&other), 0);
    UMenuBar without;
    // A bar without a Window menu answers -1 to a window command, which differs from the 0 for a
    // message it does not handle.
    EXPECT_EQ(without.notify(&restore), -1);

    // Choosing an entry brings its window to the front.
    UMenuItem* entry = bar->getWindowMenu()->getItem(bar->getWindowMenu()->getItemCount() - 2);
    // Six fixed commands, the separator and two windows make 9 items, so the index is 9 - 2 = 7,
    // the entry of First.
    EXPECT_EQ(entry->getTarget(), first);
    entry->select();
    EXPECT_EQ(desktop->getFrontDocumentWindow(), first);
}

// Records the arrangements the Window menu asks the desktop for.
class ArrangingDesktop : public UDesktop
{
public:
    // Records the request and then lets the base do the arranging. " listed" is added only when
    // the caller hands over its own list of windows.
    void arrangeChildWindows(bool horizontal, CmLinkedList* windows) override
    {
        log.push_back(std::string(horizontal ? "tile horizontally" : "tile vertically") + (windows ? " listed" : ""));
        UDesktop::arrangeChildWindows(horizontal, windows);
    }
    void cascadeChildWindows(CmLinkedList* windows, CmLinkedList* excluded) override
    {
        log.push_back(std::string("cascade") + (windows ? " listed" : ""));
        UDesktop::cascadeChildWindows(windows, excluded);
    }
    std::vector<std::string> log;
};

TEST_F(WindowMenuTest, EachTilingHasItsDirectionAndCascadeIsAnotherArrangement)
{
    // The fixture's desktop is released before its replacement is made, and the member then takes
    // the new one in its place.
    desktop->release();
    auto* arranging = new ArrangingDesktop;
    desktop = arranging;
    listed("Editor");
    // The expected log below follows the order of the tags in this loop.
    for (int32 tag : {UMenuBar::kTileHorizontallyTag, UMenuBar::kTileVerticallyTag, UMenuBar::kCascadeTag}) {
        FMessage select("MenuSelect");
        select.setIntAttr("Tag", tag);
        EXPECT_EQ(bar->notify(&select), 1) << tag;
    }
    // No browser window: the desktop arranges its own document windows.
    EXPECT_EQ(arranging->log, (std::vector<std::string>{"tile horizontally", "tile vertically", "cascade"}));
}

// Refuses to close, closes but keeps its entry, or closes and leaves the
// menu as the window side reports it.
class StubbornWindow : public DocWindow
{
public:
    // Without reportTo the window agrees to close but its entry stays in the menu.
    StubbornWindow(const char* name, bool refuses, UMenuBar* reportTo = nullptr)
        : DocWindow(URect(0, 0, 50, 50), 0x10, name), refuses(refuses), reportTo(reportTo)
    {
    }
    // A window that agrees takes its entry out from inside this call, so the menu changes while
    // the bar is still walking through its windows.
    bool requestClose() override
    {
        ++asked;
        if (reportTo && !refuses)
            reportTo->removeWindow(this);
        return !refuses;
    }
    bool refuses;
    UMenuBar* reportTo;
    int32 asked = 0;
};

TEST_F(WindowMenuTest, CloseAllPassesWindowsThatRefuseOrStay)
{
    auto* refusing = new StubbornWindow("Refusing", true);
    // Added by hand because listed() makes plain DocWindows only.
    desktop->getDocumentPlane()->addSubView(refusing);
    bar->addWindow(refusing);
    auto* staying = new StubbornWindow("Staying", false);  // "closes" but keeps its entry
    desktop->getDocumentPlane()->addSubView(staying);
    bar->addWindow(staying);
    auto* closing = new StubbornWindow("Closing", false, bar);
    desktop->getDocumentPlane()->addSubView(closing);
    bar->addWindow(closing);
    FMessage closeAll("MenuSelect");
    closeAll.setIntAttr("Tag", UMenuBar::kCloseAllTag);
    EXPECT_EQ(bar->notify(&closeAll), 1);
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_EQ(staying->asked, 1);  // the walk ended instead of asking it for ever
    // Reached although Refusing and Staying still had their entries; neither of them holds up the
    // rest.
    EXPECT_EQ(closing->asked, 1);
    EXPECT_EQ(entries().size(), 3u);  // the separator, Refusing and Staying
}

}  // namespace
