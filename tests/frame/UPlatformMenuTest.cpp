// The menus of the model on the platform's headless menu layer: what the
// layer is told (its call log), the pop-up's place, the opening refresh, and
// snapshots of the strip and of a menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UPlatformMenu.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "platform/window/MenuWindows.h"

namespace tp = tw::platform;

namespace {

// Answers "MenuCanSelect" with 1 and counts the questions.
class CountingTarget : public CmObject
{
public:
    // Only "MenuCanSelect" is counted. Other messages get a plain 1 and leave asked alone, so a
    // "MenuSelect" sent here does not disturb the count.
    int32 notify(FMessage* message) override
    {
        if (message->is("MenuCanSelect"))
            ++asked;
        return message->is("MenuCanSelect") ? answer : 1;
    }
    int32 asked = 0;
    int32 answer = 1;
};

class UPlatformMenuTest : public WindowFixture
{
protected:
    // The layer is reached through static functions, so its log and menus would carry over from
    // one test to the next without the reset.
    void SetUp() override
    {
        WindowFixture::SetUp();
        tp::HeadlessMenus::reset();
    }

    static std::vector<std::string> callsWith(const std::string& prefix)
    {
        std::vector<std::string> calls;
        for (const std::string& line : tp::HeadlessMenus::log())
            if (line.rfind(prefix, 0) == 0)
                calls.push_back(line);
        return calls;
    }

    // The handle is looked up anew from the menu's platform id. The menu therefore needs its
    // platform menu first, from createPlatformMenu() or from the bar's install().
    static tp::MenuRef refOf(UMenu* menu) { return tp::getMenuHandle(tp::MenuID(menu->getPlatformMenuId())); }
};

// Every case gets a new menu with one item, and the whole log after setShortcut() is compared. An
// extra call, a lacking one or a changed order all fail.
TEST_F(UPlatformMenuTest, ShortcutsAsKeyEquivalents)
{
    struct Case
    {
        // Filled as character, virtual key, modifiers. A case gives either the character or the
        // virtual key and leaves the other 0.
        UKeyCode key;
        std::vector<std::string> calls;
    };
    // With a character the glyph is cleared to 0 and the character is set. With a virtual key the
    // glyph's code goes into both calls: 0x6f is also the code of 'o'. Command is implied by the
    // platform's modifier bits, so leaving it out adds 8: plain command gives 0, command with
    // shift 1, no modifier at all 8, and option alone 2 + 8 = 10.
    const std::vector<Case> cases = {
        {{'S', 0, UKeyCode::kCommand}, {"setMenuItemKeyGlyph(M, 1, 0x0)", "setItemCmd(M, 1, 'S')",
                                        "setMenuItemModifiers(M, 1, 0)"}},
        {{0, 40, UKeyCode::kCommand}, {"setMenuItemKeyGlyph(M, 1, 0x6f)", "setItemCmd(M, 1, 'o')",
                                       "setMenuItemModifiers(M, 1, 0)"}},
        {{0, 2, 0}, {"setMenuItemKeyGlyph(M, 1, 0x2)", "setItemCmd(M, 1, 2)", "setMenuItemModifiers(M, 1, 8)"}},
        {{'s', 0, UKeyCode::kCommand | UKeyCode::kShift},
         {"setMenuItemKeyGlyph(M, 1, 0x0)", "setItemCmd(M, 1, 's')", "setMenuItemModifiers(M, 1, 1)"}},
        {{0, 60, UKeyCode::kOption}, {"setMenuItemModifiers(M, 1, 10)"}},  // no glyph: only the modifiers
    };
    for (const Case& c : cases) {
        UMenu menu("Keys");
        UMenuItem* item = menu.appendItem("Item", 0, nullptr, nullptr, 0);
        menu.createPlatformMenu();
        // Creating the platform menu writes to the log too. Clearing it here leaves just what
        // setShortcut() causes.
        tp::HeadlessMenus::clearLog();
        item->setShortcut(c.key);
        const std::string id = std::to_string(menu.getPlatformMenuId());
        std::vector<std::string> expected;
        // Taken by value because the text is edited. The search is for "(M" with its bracket,
        // since the M of "setMenuItemKeyGlyph" would be found first otherwise. With id 12,
        // "setItemCmd(M, 1, 'S')" becomes "setItemCmd(12, 1, 'S')".
        for (std::string call : c.calls) {
            call.replace(call.find("(M"), 2, "(" + id);
            expected.push_back(call);
        }
        EXPECT_EQ(tp::HeadlessMenus::log(), expected) << int(c.key.virtualKey);
    }
}

// Follows one menu through creation, showing a hidden item, renaming, removal and release, and
// checks after each step that the layer's items keep up with the model's.
TEST_F(UPlatformMenuTest, MenusAndItemsOnTheLayer)
{
    // Declared before the menu, so it is destroyed after the menu whose items point to it.
    CountingTarget target;
    UMenu menu("File");
    menu.appendItem("Open", 1, &target, nullptr, 0)->setShortcut(UKeyCode('O', 0, UKeyCode::kCommand));
    // This title makes the item a separator, as the attribute check on the layer's second item
    // shows.
    menu.appendItem("~-~", 0, nullptr, nullptr, 0);
    menu.appendItem("Hidden", 2, &target, nullptr, UMenuItem::kHidden);
    auto* sub = new UMenu("Recent");
    sub->appendItem("One", 3, &target, nullptr, 0);
    menu.addItem(sub);
    menu.createPlatformMenu();
    tp::MenuRef ref = refOf(&menu);
    ASSERT_NE(ref, nullptr);
    EXPECT_GE(menu.getPlatformMenuId(), 10);  // ids from 10 on
    EXPECT_EQ(tp::getMenuTitle(ref), "File");
    EXPECT_EQ(tp::getMenuAttributes(ref), tp::kMenuAttrAutoDisable | tp::kMenuAttrCondenseSeparators |
                                              tp::kMenuAttrDoNotUseUserCommandKeys);
    // The model counts from 0 and the layer from 1. The model holds Open, separator, Hidden and
    // Recent at 0 to 3; the layer has Open at 1, the separator at 2 and Recent at 3.
    ASSERT_EQ(tp::countMenuItems(ref), 3);  // the hidden item has no counterpart
    EXPECT_EQ(tp::getMenuItemCommandID(ref, 1), uint32(menu.getItem(0)->getCommandId()));
    EXPECT_EQ(tp::getMenuItemAttributes(ref, 2), tp::kMenuItemAttrSeparator);
    EXPECT_EQ(tp::getMenuItemHierarchicalMenu(ref, 3), refOf(sub));
    EXPECT_EQ(tp::getMenuItemKeyText(ref, 1), "Ctrl+O");

    // Shown again, the hidden item goes in at its place among the bound ones.
    menu.getItem(2)->setHidden(false);
    // Hidden takes place 3 and pushes Recent to 4. Appending it at the end instead would leave
    // "Recent" at 3.
    ASSERT_EQ(tp::countMenuItems(ref), 4);
    EXPECT_EQ(tp::getMenuItemText(ref, 3), "Hidden");
    menu.getItem(2)->setTitle("Shown");
    EXPECT_EQ(tp::getMenuItemText(ref, 3), "Shown");
    // Without Open the later items move up by one on the layer, so the item just found at 3 must
    // now answer at 2.
    menu.removeItem(menu.getItem(0));
    EXPECT_EQ(tp::countMenuItems(ref), 3);
    EXPECT_EQ(tp::getMenuItemText(ref, 2), "Shown");
    // The handle was fetched before the release, so the check asks about the old handle itself and
    // not about a new lookup by id.
    menu.releasePlatformMenu();
    EXPECT_FALSE(tp::isValidMenu(ref));
}

TEST_F(UPlatformMenuTest, TheHelpMenuIsTheLayers)
{
    UMenuBar bar;
    auto* help = new UMenu("Help");
    help->setName("Help");
    help->appendItem("Manual", 1, nullptr, nullptr, 0);
    bar.setHelpMenu(help);
    bar.install(nullptr);
    // The Help menu gets the layer's fixed id, not one from the running numbers that other menus
    // receive.
    EXPECT_EQ(help->getPlatformMenuId(), tp::kHelpMenuID);
    tp::MenuRef ref = refOf(help);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(tp::countMenuItems(ref), 1);  // no items of the system's
    bar.uninstall();
    EXPECT_TRUE(tp::isValidMenu(ref));  // the Help menu stays; the program's items go
    EXPECT_EQ(tp::countMenuItems(ref), 0);
    // The items are added again to the same handle. A count of 1 shows that the uninstall left
    // nothing behind and that the second install does not double them.
    bar.install(nullptr);
    EXPECT_EQ(tp::countMenuItems(ref), 1);
}

// The target's counter shows whether a menu was refreshed: an opening refresh asks each targeted
// item "MenuCanSelect", and a menu left alone asks nothing.
TEST_F(UPlatformMenuTest, OpeningRefreshesMenusButNotTheApplicationsOrAPopUps)
{
    CountingTarget target;
    UMenuBar bar;
    auto* file = new UMenu("File");
    file->appendItem("Open", 1, &target, nullptr, 0);
    bar.addMenu(file);
    bar.getApplicationMenu()->appendItem("Own", 2, &target, nullptr, 0);
    auto* help = new UMenu("Help");
    help->setName("Help");
    help->appendItem("Manual", 3, &target, nullptr, 0);
    bar.setHelpMenu(help);
    help->setItemFlags(help->getItemFlags() & ~UMenuItem::kStatic);  // it would ask if it could
    bar.install(nullptr);
    tp::HeadlessMenus::openMenu(refOf(file));
    // The File menu has one item with this target, so one opening makes one question.
    EXPECT_EQ(target.asked, 1);
    // Both menus hold an item with the same target. If either were refreshed on opening, the count
    // would rise above 1.
    tp::HeadlessMenus::openMenu(refOf(bar.getApplicationMenu()));
    tp::HeadlessMenus::openMenu(refOf(help));
    EXPECT_EQ(target.asked, 1);
    // The flag is static and outlives this test. It is set back before the check, so that later
    // menu openings refresh again whatever the check finds.
    UController::setPopupMenuActive(true);
    tp::HeadlessMenus::openMenu(refOf(file));
    UController::setPopupMenuActive(false);
    EXPECT_EQ(target.asked, 1);

    // The layer never matches key equivalents: keys reach the model.
    tp::EventRef match = tp::PlatformEvent::create(tp::kEventClassMenu, tp::kEventMenuMatchKey);
    match->set(tp::kEventParamDirectObject, tp::typeMenuRef, refOf(file));
    // The event goes to the File menu's own target and no further, so the answer comes from that
    // menu's handlers. In Carbon, menuItemNotFoundErr means the keys were examined without a
    // match, while eventNotHandledErr would let the default matching run.
    EXPECT_EQ(tp::sendEventToEventTarget(match, tp::getMenuEventTarget(refOf(file)), tp::EventPropagation::DontPropagate),
              tp::menuItemNotFoundErr);
    // The test created the event and gives up its own reference.
    match->release();
}

// Takes a choice the whole way round: the layer sends a command event, the handler below passes it
// to the controller's bar, and the bar sends "MenuSelect" to the item's target.
TEST_F(UPlatformMenuTest, AChosenItemComesBackThroughTheBar)
{
    CountingTarget target;
    UMenuBar* bar = new UMenuBar;
    auto* file = new UMenu("File");
    file->appendItem("Open", 1, &target, nullptr, 0);
    file->appendItem("Off", 2, &target, nullptr, 0)->setEnabled(false);
    bar->addMenu(file);
    controller->setMenuBar(bar);
    // The controller now holds the bar, so the test drops the reference from new. The raw pointer
    // stays usable until setMenuBar(nullptr) at the end.
    bar->release();
    bar->install(nullptr);

    // The event glue hands the platform's command to the controller's bar.
    class Choice : public CmObject
    {
    public:
        // Answers 1 to everything, so a question whether the item can be selected is never what
        // stops the choice.
        int32 notify(FMessage* message) override
        {
            if (message->is("MenuSelect"))
                tag = int32(message->getIntAttr("Tag"));
            return 1;
        }
        // Stays 0 until a choice arrives. The item's own tag is 1, so the two cannot be mixed up.
        int32 tag = 0;
    } chosen;
    file->getItem(0)->setTarget(&chosen, false);
    // Captures nothing, so it converts to the plain function pointer a handler is. The bar is
    // fetched through UController for each event. The bar's true or false turns into noErr or
    // eventNotHandledErr, from which chooseItem() gets its result.
    auto onCommand = [](tp::EventHandlerCallRef, tp::EventRef event, void*) -> tp::EventStatus {
        tp::CommandRecord command;
        event->get(tp::kEventParamDirectObject, tp::typeHICommand, command);
        return UController::getMenuBar()->onMenuCommand(command.menuId, command.commandId) ? tp::noErr
                                                                                              : tp::eventNotHandledErr;
    };
    static constexpr tp::EventTypeSpec kCommands[] = {{tp::kEventClassCommand, tp::kEventCommandProcess}};
    tp::installEventHandler(tp::getApplicationEventTarget(), onCommand, kCommands, nullptr, nullptr);
    // Item numbers are the layer's and start at 1, so this is "Open", the model's item 0.
    EXPECT_TRUE(tp::HeadlessMenus::chooseItem(refOf(file), 1));
    EXPECT_EQ(chosen.tag, 1);
    EXPECT_FALSE(tp::HeadlessMenus::chooseItem(refOf(file), 2));  // disabled
    // The menu has two items; a number past the end is answered with false.
    EXPECT_FALSE(tp::HeadlessMenus::chooseItem(refOf(file), 9));
    // Done while target and chosen still exist, because the bar's items point to both.
    controller->setMenuBar(nullptr);
}

TEST_F(UPlatformMenuTest, APopUpStaysOnTheScreen)
{
    // One screen of 800 by 600 whose second rectangle starts at 22, the height of the menu strip.
    tp::HeadlessWindowing::setScreens({{{0, 0, 800, 600}, {0, 22, 800, 600}}});
    struct Case
    {
        int32 items;
        // Given as x, y, while the expected place is given as top, left. The order is therefore
        // swapped: a wish at (-50, 10) is expected as {10, 0}.
        UPoint at;
        tp::ShortPoint placed;  // top, left
    };
    UMenu small("Small");
    small.appendItem("One", 1, nullptr, nullptr, 0);
    small.appendItem("Two", 2, nullptr, nullptr, 0);
    small.createPlatformMenu();
    // The height is measured on a platform menu made just for this and released again. Below,
    // popup() is called on menus that have none at that moment.
    const int32 smallHeight = tp::getMenuHeight(refOf(&small));
    small.releasePlatformMenu();
    UMenu tall("Tall");
    for (int32 i = 0; i < 40; ++i)
        tall.appendItem(("Item " + std::to_string(i)).c_str(), i, nullptr, nullptr, 0);
    // The first wish fits and stays. At y 900 the small menu moves up until it ends 6 above the
    // bottom edge. At x -50 it moves to the left edge, while its top stays at 10 although the
    // second rectangle starts at 22. Forty rows cannot fit in 600, so the tall menu's top goes to
    // 600 - 72 = 528. The int16 cast is needed because braces allow no narrowing of a value known
    // only at run time.
    for (const Case& c : {Case{2, UPoint(100, 100), {100, 100}},
                          Case{2, UPoint(100, 900), {int16(600 - smallHeight - 6), 100}},
                          Case{2, UPoint(-50, 10), {10, 0}},
                          Case{40, UPoint(100, 590), {600 - 72, 100}}}) {
        UMenu& menu = c.items == 2 ? small : tall;
        // Nothing is chosen here; the place the layer was given last is read once popup() has
        // returned.
        menu.popup(c.at, -1, nullptr, UMenu::kNoPreselect);
        const tp::ShortPoint placed = tp::HeadlessMenus::lastPopupLocation();
        EXPECT_EQ(placed.v, c.placed.v) << c.items << " at " << c.at.v;
        EXPECT_EQ(placed.h, c.placed.h) << c.items << " at " << c.at.h;
    }
}

// Snapshots of the strip and of a menu with a check mark, a disabled item,
// shortcut texts, an icon and a sub-menu, drawn as both backends draw them.
TEST_F(UPlatformMenuTest, SnapshotsOfTheStripAndAMenu)
{
    CountingTarget target;
    UMenuBar bar;
    auto* file = new UMenu("File");
    UMenuItem* checked = file->appendItem("Checked", 1, &target, nullptr, 0);
    checked->setChecked(true);
    file->appendItem("Disabled", 2, &target, nullptr, 0)->setEnabled(false);
    file->appendItem("Save", 3, &target, nullptr, 0)->setShortcut(UKeyCode('S', 0, UKeyCode::kCommand));
    // One solid colour, so that a single pixel of exactly this value proves the icon was drawn.
    auto* icon = new UBitmap(FTypes::Point(16, 16));
    icon->fill(UColor(0xCC2020u));
    file->appendItem("Icon", 4, &target, icon, 0);
    // The item keeps the bitmap for drawing, so the test's own reference can go at once.
    icon->release();
    file->appendItem("~-~", 0, nullptr, nullptr, 0);
    auto* recent = new UMenu("Recent");
    recent->appendItem("One", 5, &target, nullptr, 0);
    file->addItem(recent);
    bar.addMenu(file);
    bar.addMenu(new UMenu("Edit"));
    bar.install(nullptr);

    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // Both copy calls fill the same three variables. The strip's height has to be checked before
    // the menu's pixels replace them.
    ASSERT_TRUE(tp::copyMenuStripPixels(pixels, width, height));
    EXPECT_EQ(height, 22);
    ASSERT_TRUE(tp::copyMenuPixels(refOf(file), pixels, width, height));
    // Five rows of 20 for Checked, Disabled, Save, Icon and Recent, 8 for the separator and 2 for
    // the frame make 110.
    EXPECT_EQ(height, 2 + 5 * 20 + 8);
    // Four bytes make a pixel. The first is skipped and the other three become 0xRRGGBB, which
    // compares directly with the icon's colour. The variables are captured by reference, so this
    // reads the File menu copied last. The coordinates are not checked against the size.
    auto pixel = [&](int32 x, int32 y) {
        const uint8* at = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return (uint32(at[1]) << 16) | (uint32(at[2]) << 8) | uint32(at[3]);
    };
    // Row n starts at 1 + 20 * n. The separator follows four full rows and starts at 81, so the
    // sample is taken at y 82, near the right edge.
    const uint32 background = pixel(width - 3, 1 + 20 * 4 + 1);  // in the separator's row, off its line
    // The check mark and the icon darken the first column of their rows.
    bool checkDrawn = false;
    bool iconDrawn = false;
    // Covers x 2 to 21 and y 2 to 19 of a row, keeping off its borders. The check mark is in the
    // first row and needs just one pixel unlike the background. The icon is in the fourth, 60
    // further down, and needs its exact colour.
    for (int32 x = 2; x < 22; ++x)
        for (int32 y = 2; y < 20; ++y) {
            checkDrawn = checkDrawn || pixel(x, 1 + y) != background;
            iconDrawn = iconDrawn || pixel(x, 1 + 60 + y) == 0xCC2020u;
        }
    EXPECT_TRUE(checkDrawn);
    EXPECT_TRUE(iconDrawn);
    // Does nothing when the folder exists. The PNG files are written to be looked at; the test
    // compares them with no stored picture.
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tp::writeMenuStripPng(std::string(TW_DRAW_SNAPSHOT_DIR) + "/menu-strip.png"));
    EXPECT_TRUE(tp::writeMenuPng(refOf(file), std::string(TW_DRAW_SNAPSHOT_DIR) + "/menu-file.png"));
}

}  // namespace

namespace {

// Records the about item's choice and the preferences command.
class StandardApplication : public GApplication
{
public:
    // The title given here comes back as the title of the application menu.
    StandardApplication() : GApplication(1, "Standard", false) {}
    // Counts the two messages of interest and answers 1 for them. The rest goes on to
    // GApplication, so its normal handling still works.
    int32 notify(FMessage* message) override
    {
        if (message->is("MenuSelect") && message->getIntAttr("Tag") == UMenuBar::kAboutTag) {
            ++abouts;
            return 1;
        }
        if (message->is("Interpret")) {
            // The cast relies on "Interpret" carrying a GAction under "Action". Category and name
            // are compared as strings because comparing the char pointers would compare addresses.
            auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
            if (std::string(action->getCategory()) == "File" && std::string(action->getName()) == "Preferences") {
                ++preferences;
                return 1;
            }
        }
        return GApplication::notify(message);
    }
    int32 abouts = 0;
    int32 preferences = 0;
};

// Runs the platform's About, Preferences and Quit commands through the real application handlers,
// not through a handler of the test's own as in the test of a chosen item.
TEST_F(UPlatformMenuTest, TheApplicationMenusStandardCommands)
{
    // Lives on the stack while the controller points to it, so the controller has to be given
    // nullptr before the test returns.
    StandardApplication application;
    controller->setApplication(&application);
    auto* glue = new UCarbonEventHandler;
    glue->installApplicationHandlers();
    // The command manager is a singleton and outlives the test, hence the matching
    // unregisterCommand() at the end.
    GCommandManager::instance()->registerCommand("File", "Preferences", nullptr);
    auto* bar = new UMenuBar;
    auto* file = new UMenu("File");
    // The item is recognised by its name, not by its title or tag: the tag is 0 and there is no
    // target, yet the platform's Preferences command reaches the application.
    file->appendItem("Preferences...", 0, nullptr, nullptr, 0)->setName("preferences item");
    file->appendItem("Quit", 7, nullptr, nullptr, 0)->setName("quit item");
    bar->addMenu(file);
    controller->setMenuBar(bar);
    bar->release();
    bar->install(nullptr);

    tp::MenuRef menu = refOf(bar->getApplicationMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(tp::getMenuTitle(menu), "Standard");  // the application's title
    EXPECT_FALSE(tp::HeadlessMenus::chooseStandardCommand(tp::kHICommandAbout));  // no "about item" was handed over
    EXPECT_TRUE(tp::HeadlessMenus::chooseStandardCommand(tp::kHICommandPreferences));
    EXPECT_EQ(application.preferences, 1);
    EXPECT_TRUE(tp::HeadlessMenus::chooseItem(menu, 1));  // the bar's own about item
    EXPECT_EQ(application.abouts, 1);
    bar->setModal(true);
    EXPECT_FALSE(tp::HeadlessMenus::chooseStandardCommand(tp::kHICommandQuit));  // blocked while modal
    bar->setModal(false);
    // The same command that was refused a moment ago goes through once the modal state ends. Quit
    // only records a request, so the test carries on and takes everything down.
    EXPECT_TRUE(tp::HeadlessMenus::chooseStandardCommand(tp::kHICommandQuit));
    EXPECT_TRUE(UController::isQuitRequested());

    // The bar goes first, then the event handlers, and the application last, so no handler is left
    // that could reach an application already detached.
    controller->setMenuBar(nullptr);
    glue->removeHandlers();
    glue->release();
    controller->setApplication(nullptr);
    GCommandManager::instance()->unregisterCommand("File", "Preferences");
}

// The bar's own about item is the application menu's one About: the
// system's about command, enabled by an "about item" handed over or by the
// end of a modal run, shows no second row for the same box.
TEST_F(UPlatformMenuTest, TheApplicationMenuShowsOneAboutAlsoAfterAModalRun)
{
    StandardApplication application;
    controller->setApplication(&application);
    auto* glue = new UCarbonEventHandler;
    glue->installApplicationHandlers();
    auto* bar = new UMenuBar;
    auto* help = new UMenu("Help");
    // Has both the name "about item" and the about tag. In the test before, no such item was
    // handed over, so this one covers the other way to the platform's About command.
    help->appendItem("About Instrument", UMenuBar::kAboutTag, nullptr, nullptr, 0)->setName("about item");
    bar->addMenu(help);
    controller->setMenuBar(bar);
    bar->release();
    bar->install(nullptr);
    tp::MenuRef menu = refOf(bar->getApplicationMenu());
    ASSERT_NE(menu, nullptr);

    // The first pass checks the state after install(), the second the state after a modal run has
    // begun and ended. Both must look the same.
    for (const bool afterModalRun : {false, true}) {
        SCOPED_TRACE(afterModalRun ? "after a modal run" : "installed");
        if (afterModalRun) {
            bar->setModal(true);
            bar->setModal(false);
        }
        EXPECT_FALSE(tp::HeadlessMenus::chooseStandardCommand(tp::kHICommandAbout));
        EXPECT_TRUE(tp::HeadlessMenus::chooseItem(menu, 1));  // the bar's own about item
    }
    // One for each pass, both from the bar's own item, since the platform's command was refused
    // each time.
    EXPECT_EQ(application.abouts, 2);

    controller->setMenuBar(nullptr);
    glue->removeHandlers();
    glue->release();
    controller->setApplication(nullptr);
}

}  // namespace
