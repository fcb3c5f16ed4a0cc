// Extended custom view settings: group views built from the groups,
// visibility values and item conditions (hiding cascades), commands with
// shortcuts, the stored window position and floating items.
#include <gtest/gtest.h>

#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessenger.h"
#include "gui/WindowTestSupport.h"
#include "gui/graphics/UPoint.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UCustomGroupView.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "gui/layout/UFloatingItemController.h"
#include "gui/views/UBaseView.h"

using namespace customviewtest;
using namespace layouttest;

namespace {

class ExtCustomViewSettingsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        templates.add("A", 40, 20);
        templates.add("B", 30, 20);
        templates.add("C", 50, 20);
        templates.add("D", 60, 20);
    }
    void TearDown() override
    {
        // The stored state outlives the fixture, so what was saved under the names used by the
        // test is removed here.
        for (const std::string& name : stored)
            forgetStored(name.c_str());
        WindowFixture::TearDown();
    }
    // Registers an element under the name and returns the settings the description makes for it.
    // The title equals the name, and "Custom Test" is the category under which the commands are
    // found. The returned pointer is not owned by the caller.
    UExtCustomViewSettings* makeSettings(const char* name, const char* style,
                                         std::vector<UIDescription::CustomItemElement> items,
                                         std::vector<UIDescription::CustomGroupElement> groups = {})
    {
        stored.emplace_back(name);
        // State left from an earlier run would change which items are hidden, so it is dropped
        // before the settings exist.
        forgetStored(name);
        UIDescription::CustomSettingsElement element;
        element.name = name;
        element.title = name;
        element.style = style;
        element.category = "Custom Test";
        element.items = std::move(items);
        element.groups = std::move(groups);
        description.get()->addCustomSettings(element);
        UCustomViewSettings* settings = description.get()->getCustomSettings(name);
        // The cast below depends on this: the style word "extended" must yield the extended class.
        EXPECT_TRUE(settings && settings->isKindOf("UExtCustomViewSettings"));
        return static_cast<UExtCustomViewSettings*>(settings);
    }
    // An empty parent makes a top-level group; an empty style makes a row, since "vertical" is
    // what asks for a column.
    static UIDescription::CustomGroupElement groupElement(const char* name, const char* parent, const char* style = "")
    {
        UIDescription::CustomGroupElement element;
        element.name = name;
        element.parent = parent;
        element.style = style;
        return element;
    }
    static int32 visible(UExtCustomViewSettings& settings, const char* item)
    {
        UValue* value = settings.findValue((std::string("customview.visible.") + item).c_str());
        // -1 tells a missing value apart from 0, the value of an item that is not shown.
        return value ? value->getValue() : -1;
    }

    FreshDescription description;
    Templates templates;
    OuterController outer;
    std::vector<std::string> stored;
};

}  // namespace

// "Top" is the one group with an empty parent, so its view becomes the single sub view. "Side"
// nests in it, and "Lost", whose parent does not exist, is placed in it as well instead of being
// dropped.
TEST_F(ExtCustomViewSettingsTest, GroupsBecomeNestedRowsAndColumnsUnderOneRoot)
{
    UExtCustomViewSettings* settings =
        makeSettings("ExtGroups", "extended",
                     {itemElement("A", "", "", "Top"), itemElement("B", "", "", "Side"),
                      itemElement("C", "hidden", "", "Side"), itemElement("D", "", "", "Nowhere")},
                     {groupElement("Top", "", "vertical"), groupElement("Side", "Top"),
                      groupElement("Lost", "NoSuchParent")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);

    ASSERT_EQ(view->countSubViews(), 1);
    UView* top = view->getFirstSubView();
    ASSERT_TRUE(top->isKindOf("UCustomGroupView"));
    EXPECT_EQ(static_cast<UCustomGroupView*>(top)->getGroup(), settings->findGroup("Top"));
    EXPECT_TRUE(static_cast<UCustomGroupView*>(top)->isColumn());
    // A at the top, then the row of the group "Side" (B only: C is
    // hidden), then the group whose parent is missing.
    ASSERT_EQ(top->countSubViews(), 3);
    EXPECT_STREQ(top->getFirstSubView()->getName().text(), "A");
    UView* side = top->getNextSubView(top->getFirstSubView());
    EXPECT_EQ(subViewNames(*side), "B");
    // Last because the groups follow in the order of their elements, after the item that sits
    // directly in "Top".
    EXPECT_EQ(top->getLastSubView(), settings->findGroup("Lost")->groupView);

    EXPECT_EQ(visible(*settings, "A"), 1);
    EXPECT_EQ(visible(*settings, "C"), 0);
    // D names no group: it gets no view.
    EXPECT_EQ(visible(*settings, "D"), 0);
    // The tag marks the value as a visibility value among the values the settings listen to.
    EXPECT_EQ(settings->findValue("customview.visible.A")->getTag(), UExtCustomViewSettings::kVisibleValueTag);

    // Showing C adds it to the existing row behind B; the row itself is not rebuilt, since the
    // same pointer is still used.
    settings->setItemVisible(settings->findItem("C"), true);
    EXPECT_EQ(subViewNames(*side), "B,C");
    EXPECT_EQ(visible(*settings, "C"), 1);
    settings->setItemVisible(settings->findItem("B"), false);
    EXPECT_EQ(subViewNames(*side), "C");
    // Hidden items do not count: B stands before C in the group, but it is hidden, so the result
    // is 0.
    EXPECT_EQ(settings->countVisibleBefore(static_cast<UExtCustomSettingsItem*>(settings->findItem("C"))), 0);
    root.removeSubView(view);
    view->release();
}

// Neither group is top level: "One" names a missing parent and "Two" names "One". A group called
// "root" is added to hold "One", while "Two" keeps its place inside "One".
TEST_F(ExtCustomViewSettingsTest, WithoutATopLevelGroupARootHoldsTheGroups)
{
    UExtCustomViewSettings* settings =
        makeSettings("ExtRootless", "extended", {itemElement("A", "", "", "One"), itemElement("B", "", "", "Two")},
                     {groupElement("One", "Missing"), groupElement("Two", "One")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    UCustomSettingsGroup* added = settings->findGroup("root");
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->groupView, nullptr);
    EXPECT_EQ(view->getFirstSubView(), added->groupView);
    // The added root is attached on all sides, so it follows the size of the custom view.
    EXPECT_EQ(added->groupView->getSizeMode(), uint32(UView::kAttachAll));
    UView* one = settings->findGroup("One")->groupView;
    EXPECT_EQ(one->getParent(), added->groupView);
    EXPECT_EQ(settings->findGroup("Two")->groupView->getParent(), one);
    root.removeSubView(view);
    view->release();
}

// B needs A and C needs its absence. All three are shown at first, because conditions are applied
// when an item changes and not when the groups are built.
TEST_F(ExtCustomViewSettingsTest, HidingAnItemHidesTheItemsWhoseConditionNeedsIt)
{
    UExtCustomViewSettings* settings = makeSettings(
        "ExtConditions", "extended",
        {itemElement("A", "", "", "G"), itemElement("B", "", "A", "G"), itemElement("C", "", "NOT A", "G")},
        {groupElement("G", "")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    UView* group = view->getFirstSubView();
    // Groups show what is not hidden, whatever the conditions.
    EXPECT_EQ(subViewNames(*group), "A,B,C");

    // Hiding A takes B along, since B's condition no longer holds. C's condition holds now, and it
    // stays.
    settings->setItemVisible(settings->findItem("A"), false);
    EXPECT_EQ(itemOrder(*settings), "-A,-B,C");
    EXPECT_EQ(subViewNames(*group), "C");
    // Showing A again does not bring B back.
    settings->setItemVisible(settings->findItem("A"), true);
    EXPECT_EQ(itemOrder(*settings), "A,-B,C");
    EXPECT_EQ(subViewNames(*group), "A,C");
    // A condition that names an item is answered by that item's visibility, so B gives false while
    // it is hidden. Other names, such as "Elsewhere", are passed to the outer controller.
    EXPECT_TRUE(settings->checkCondition("A"));
    EXPECT_FALSE(settings->checkCondition("B"));
    outer.conditions["Elsewhere"] = true;
    EXPECT_TRUE(settings->checkCondition("Elsewhere"));
    root.removeSubView(view);
    view->release();
}

// An edit changes the value at once but hides or shows the item through a message. The item, and
// with it the control that may be in the middle of the edit, is left alone until the messages are
// processed.
TEST_F(ExtCustomViewSettingsTest, EditingAVisibilityValueShowsOrHidesTheItemAfterTheEdit)
{
    UExtCustomViewSettings* settings =
        makeSettings("ExtValues", "extended", {itemElement("A", "", "", "G"), itemElement("B", "", "", "G")},
                     {groupElement("G", "")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    UValue* value = settings->findValue("customview.visible.B");
    ASSERT_NE(value, nullptr);
    value->edit(0);
    EXPECT_FALSE(settings->findItem("B")->isHidden());  // not during the edit
    // Delivers the postponed change; without this call the item would still be visible in the next
    // check.
    FMessenger::instance()->processMessages();
    EXPECT_TRUE(settings->findItem("B")->isHidden());
    EXPECT_EQ(value->getValue(), 0);
    value->edit(1);
    FMessenger::instance()->processMessages();
    EXPECT_FALSE(settings->findItem("B")->isHidden());
    EXPECT_EQ(subViewNames(*view->getFirstSubView()), "A,B");
    root.removeSubView(view);
    view->release();
}

TEST_F(ExtCustomViewSettingsTest, VariantValuesSwitchAndCannotBeTurnedOff)
{
    // There are no groups here, so the view holds the shown variant directly.
    UExtCustomViewSettings* settings =
        makeSettings("ExtVariants", "extended", {itemElement("A", "variant"), itemElement("B", "variant")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    EXPECT_EQ(subViewNames(*view), "A");
    UValue* first = settings->findValue("customview.visible.A");
    UValue* second = settings->findValue("customview.visible.B");
    EXPECT_EQ(first->getValue(), 1);
    // Turning off the current variant would leave nothing to show, so the value goes straight back
    // to 1, before messages are processed.
    first->edit(0);
    EXPECT_EQ(first->getValue(), 1);
    // Choosing B is the way to leave A: once the message is delivered, B replaces A in the view
    // and A's value drops to 0.
    second->edit(1);
    FMessenger::instance()->processMessages();
    EXPECT_EQ(subViewNames(*view), "B");
    EXPECT_EQ(first->getValue(), 0);
    EXPECT_EQ(second->getValue(), 1);
    root.removeSubView(view);
    view->release();
}

TEST_F(ExtCustomViewSettingsTest, ItemsBecomeCommandsWithShortcuts)
{
    UIDescription::CustomItemElement itemA = itemElement("A", "", "", "G");
    itemA.command = "Toggle A";
    itemA.shortcut = "F";
    // B starts hidden and has a condition that the outer controller does not fulfil, so its
    // command exists but cannot show it.
    UIDescription::CustomItemElement itemB = itemElement("B", "hidden", "NeverHolds", "G");
    itemB.command = "Toggle B";
    UExtCustomViewSettings* settings =
        makeSettings("ExtCommands", "extended commands", {itemA, itemB}, {groupElement("G", "")});
    // The command is already there before a view exists; making the settings is enough to register
    // it.
    GCommand* command = GCommandManager::instance()->findCommand("Custom Test", "Toggle A");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->countDefaultKeys(), 1);
    UKeyCode key;
    // The shortcut is looked up only when bindKey returns 1, so the check is skipped when the key
    // could not be bound that way.
    if (GCommandManager::instance()->bindKey("Custom Test", "Toggle A", command->getDefaultKey(0)) == 1)
    {
        EXPECT_TRUE(settings->getItemShortcut(settings->findItem("A"), key));
    }

    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);

    // Calls notify directly with an action made from the category and name, so the result is the
    // settings' own answer to the message.
    auto ask = [settings](const char* id, const char* category, const char* name) {
        auto* action = new GAction(category, name);
        FMessage message(id);
        message.setObjectAttr("Action", action, 1);
        return settings->notify(&message);
    };
    EXPECT_EQ(ask("CanInterpret", "Custom Test", "Toggle A"), 1);
    // The category has to match as well as the name: the next line asks for an existing command
    // name under "Other" and gets 0.
    EXPECT_EQ(ask("CanInterpret", "Custom Test", "Toggle B"), 0);  // hidden and unavailable
    EXPECT_EQ(ask("CanInterpret", "Other", "Toggle A"), 0);
    EXPECT_EQ(ask("CanInterpret", "Custom Test", "Nobody"), 0);
    FMessage noAction("Interpret");
    // -1 reports a message without an action, unlike 0, which means that the action was understood
    // but cannot be carried out.
    EXPECT_EQ(settings->notify(&noAction), -1);
    // The command toggles, so A, which was visible, is hidden. This happens inside the call, with
    // no messages to process.
    EXPECT_EQ(ask("Interpret", "Custom Test", "Toggle A"), 1);
    EXPECT_TRUE(settings->findItem("A")->isHidden());
    // The command is accepted with 1, yet B stays hidden because its condition does not hold.
    EXPECT_EQ(ask("Interpret", "Custom Test", "Toggle B"), 1);
    EXPECT_TRUE(settings->findItem("B")->isHidden());
    root.removeSubView(view);
    view->release();
    // The command manager is one shared instance, so a key bound above would otherwise stay in
    // place for later tests.
    GCommandManager::instance()->removeKeyCommandsOf("Custom Test", "Toggle A");
}

TEST_F(ExtCustomViewSettingsTest, TheWindowPositionIsStoredAndRestored)
{
    auto* window = addWindow<DocWindow>(1, URect(120, 140, 520, 440));
    UExtCustomViewSettings* settings =
        makeSettings("ExtPosition", "extended", {itemElement("A", "", "", "G")}, {groupElement("G", "")});
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    // The view must be in the window before saveState, since the position stored is that of the
    // window around it.
    window->addSubView(view);
    window->setPosition(UPoint(200, 210));
    settings->saveState();
    // Moves the window away from the saved position, so that 200, 210 below can come from
    // loadState alone.
    window->setPosition(UPoint(50, 60));
    EXPECT_TRUE(settings->loadState());
    UPoint position;
    window->getPosition(position);
    EXPECT_EQ(position.h, 200);
    EXPECT_EQ(position.v, 210);
    forgetStored("ExtPosition");
    // With nothing stored under the name, loadState reports false.
    EXPECT_FALSE(settings->loadState());
    // The view belongs to the window here, so closing the window is all the clean-up this test
    // does.
    window->close();
}

TEST_F(ExtCustomViewSettingsTest, FloatingItemsOpenInWindowsOfTheirOwn)
{
    UIWizard::registerTemplate("Meter", [](IController*) -> UView* {
        return new UBaseView(URect(30, 40, 130, 90), 0, nullptr);
    });
    // The "Probe" builder captures this local by reference, so the template has to be unregistered
    // before the test returns.
    bool floatingAnswer = false;
    UIWizard::registerTemplate("Probe", [&floatingAnswer](IController* c) -> UView* {
        floatingAnswer = c->checkCondition("isFloatingItem");
        return new UView(URect(0, 0, 20, 20), "Probe");
    });
    UExtCustomViewSettings* settings = makeSettings(
        "Mixer", "extended", {itemElement("Meter", "floating"), itemElement("Probe", "", "", "G")},
        {groupElement("G", "")});
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    EXPECT_FALSE(floatingAnswer);  // inside the view the outer controller answers

    // The item's view pointer follows the window: it is set while the window is open and null
    // after the window has closed.
    auto* meter = static_cast<UExtCustomSettingsItem*>(settings->findItem("Meter"));
    ASSERT_NE(meter->view, nullptr);
    UWindow* window = static_cast<UWindow*>(meter->view->getWindow());
    ASSERT_NE(window, nullptr);
    // The key joins the settings' name, the item's name and "Floating" with backslashes, so two
    // floating items of the same settings keep separate states.
    EXPECT_STREQ(window->getStateKey().text(), "Mixer\\Meter\\Floating");
    EXPECT_EQ(window->getStyle() & 0x2000u, 0x2000u);
    EXPECT_EQ(visible(*settings, "Meter"), 1);
    ASSERT_NE(window->getController(), nullptr);
    // The window has a controller of its own that answers this condition with true, and through it
    // the floating controller can be reached by name.
    EXPECT_TRUE(window->getController()->checkCondition("isFloatingItem"));
    IController* floating = window->getController()->getController("floating");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(static_cast<UFloatingWindowController*>(floating)->getWindow(), window);

    // Closing the window by hand hides the item.
    window->close();
    EXPECT_EQ(meter->view, nullptr);
    EXPECT_TRUE(meter->isHidden());
    EXPECT_EQ(visible(*settings, "Meter"), 0);

    // Showing the item again builds a new view in a new window; the one closed above is not used
    // again.
    settings->setItemVisible(meter, true);
    ASSERT_NE(meter->view, nullptr);
    UWindow* reopened = static_cast<UWindow*>(meter->view->getWindow());
    // The extra reference keeps the window object valid after it has closed, so the test can still
    // look at it below. It is given back with decRef.
    reopened->incRef();
    // The settings die with the view: the window is asked to close.
    root.removeSubView(view);
    view->release();
    // The request to close travels as a message, so the window is still open until this call has
    // run.
    FMessenger::instance()->processMessages();
    EXPECT_TRUE(reopened->isKindOf("UWindow"));
    EXPECT_EQ(desktop->findWindowByController(nullptr), nullptr);
    reopened->decRef();
    // The registry is shared, and the fixture's own templates do not include these two, so the
    // test removes them itself.
    UIWizard::registerTemplate("Meter", nullptr);
    UIWizard::registerTemplate("Probe", nullptr);
}
