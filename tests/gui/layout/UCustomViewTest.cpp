// Custom views: linking the settings, loading the stored choices when the
// view is first shown and storing them when it goes, the context-menu
// messages and secondary clicks, and switching layouts.
#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "gui/values/UValueProxy.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/WindowSystem.h"

using namespace customviewtest;
using namespace layouttest;

namespace {

// The views here run on settings looked up by name in the fixture's own description. What they
// store goes to a pool outside the fixture, so the names in use have to be forgotten around each
// test.
class CustomViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tw::platform::HeadlessWindowing::reset();
        controller = new UController;
        templates.add("A", 40, 20);
        templates.add("B", 30, 20);
        templates.add("C", 50, 20);
        forgetStored("ViewPlain");
        forgetStored("ViewLayouts");
    }
    void TearDown() override
    {
        // Views store their choices as they go, so the names are forgotten once more after the
        // test body. The key modifiers are static in UController and would otherwise stay held in
        // the next test.
        forgetStored("ViewPlain");
        forgetStored("ViewLayouts");
        for (const char* name : {"ViewLayoutsOne", "ViewLayoutsTwo", "ViewLayoutsThree"})
            forgetStored(name);
        UController::setKeyModifiers(0);
        controller->release();
        tw::platform::HeadlessWindowing::reset();
    }
    // The name doubles as the title. The style is a list of words, as in "extended default", and
    // decides what kind of settings the description makes.
    void addSettings(const char* name, const char* style, std::vector<UIDescription::CustomItemElement> items)
    {
        UIDescription::CustomSettingsElement element;
        element.name = name;
        element.title = name;
        element.style = style;
        element.items = std::move(items);
        description.get()->addCustomSettings(element);
    }
    // The tests release what they get here unless they hand it to a view.
    UCustomViewSettings* settingsNamed(const char* name) { return description.get()->getCustomSettings(name); }

    // Members are destroyed in reverse order, outer before templates and description. The views
    // point to outer, so a test has to release them before it ends.
    FreshDescription description;
    Templates templates;
    OuterController outer;
    UController* controller = nullptr;
};

}  // namespace

TEST_F(CustomViewTest, ViewLinksItselfAndTheOuterControllerToTheSettings)
{
    addSettings("ViewPlain", "vertical", {itemElement("A"), itemElement("B")});
    UCustomViewSettings* settings = settingsNamed("ViewPlain");
    // Constructing the view is enough to link it; there is no separate attach call.
    auto* view = new UCustomView(settings, &outer, URect(0, 0, 10, 10));
    EXPECT_EQ(settings->getView(), view);
    // The view is also a layouter, so the settings hold two pointers to one object. The cast takes
    // the view's pointer to its layouter base before the two are compared.
    EXPECT_EQ(settings->getLayouter(), static_cast<UViewLayouter*>(view));
    EXPECT_EQ(settings->getInnerController(), &outer);
    EXPECT_EQ(view->UViewLayouter::getStyle(), UViewLayouter::kEqualSize | UViewLayouter::kColumn);
    EXPECT_TRUE(view->getFlags() & UView::kSecondaryClicks);
    EXPECT_TRUE(view->isStateToLoad());
    EXPECT_EQ(view->countSubViews(), 0);  // nothing is built before a window shows it
    view->release();
    EXPECT_EQ(outer.references, 1);

    // Without settings the view is a plain view.
    auto* empty = new UCustomView(nullptr, &outer, URect(0, 0, 10, 10));
    FMessage message("UExpandViewAware");
    // Zero means not handled; a view with settings answers the same message with 1.
    EXPECT_EQ(empty->notify(&message), 0);
    empty->release();
}

TEST_F(CustomViewTest, StoredChoicesAreLoadedWhenShownAndStoredWhenTheViewGoes)
{
    addSettings("ViewPlain", "", {itemElement("A"), itemElement("B"), itemElement("C")});
    {
        // Plants a stored state with B hidden. These settings are released before the view gets
        // its own, so the view can learn of the choice through the store alone.
        UCustomViewSettings* settings = settingsNamed("ViewPlain");
        settings->getItem(1)->setHidden(true);
        settings->saveState();
        settings->release();
    }
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settingsNamed("ViewPlain"), &outer, URect(0, 0, 10, 10));
    // Joining a parent that is already shown loads the stored choices and builds the items. The
    // hidden B leaves no gap: A takes 0 to 40 and C 40 to 90.
    root.addSubView(view);
    EXPECT_FALSE(view->isStateToLoad());
    EXPECT_EQ(subViewNames(*view), "A,C");
    EXPECT_EQ(subViewFrames(*view), (std::vector<std::string>{"0,0,40,20", "40,0,90,20"}));

    view->getSettings()->onMenuTag(2);  // B comes back
    root.removeSubView(view);
    view->release();

    UCustomViewSettings* reread = settingsNamed("ViewPlain");
    // New settings start as A,B,C anyway, so the loading is what counts: had the earlier entry
    // with B hidden survived, this would read A,-B,C.
    reread->loadState();
    EXPECT_EQ(itemOrder(*reread), "A,B,C");
    reread->release();
}

TEST_F(CustomViewTest, ViewThatNeverReachedAWindowLeavesTheStoredStateAlone)
{
    addSettings("ViewPlain", "", {itemElement("A"), itemElement("B")});
    UCustomViewSettings* stored = settingsNamed("ViewPlain");
    stored->getItem(0)->setHidden(true);
    stored->saveState();
    stored->release();

    auto* view = new UCustomView(settingsNamed("ViewPlain"), &outer, URect(0, 0, 10, 10));
    // Shows both items in settings that were never loaded. If the release stored them, they would
    // overwrite the entry with A hidden, so a view that has not loaded must not store either.
    view->getSettings()->showAll();
    view->release();

    UCustomViewSettings* reread = settingsNamed("ViewPlain");
    reread->loadState();
    EXPECT_EQ(itemOrder(*reread), "-A,B");
    reread->release();
}

TEST_F(CustomViewTest, ExtendedSettingsJoinTheWindowsContextMenuUnlessTheyOfferNone)
{
    struct Case
    {
        const char* style;
        int32 expectedEntries;
    };
    // Extended settings add one entry to the window's context menu and "nomenu" takes it away.
    // Plain settings add none and ask for secondary clicks themselves.
    for (const Case& test : {Case{"extended", 1}, Case{"extended nomenu", 0}, Case{"", 0}})
    {
        SCOPED_TRACE(test.style);
        // The three cases share one description, so the style goes into the name to keep their
        // settings apart.
        const std::string name = std::string("ViewMenu ") + test.style;
        addSettings(name.c_str(), test.style, {itemElement("A")});
        auto* view = new UCustomView(settingsNamed(name.c_str()), &outer, URect(0, 0, 10, 10));
        EXPECT_EQ((view->getFlags() & UView::kSecondaryClicks) != 0, std::string(test.style).empty());
        UContextMenu menu("Context", nullptr);
        FMessage message("ContextMenu");
        message.setObjectAttr("ContextMenu", &menu, 0);
        // The answer is 2 with or without an entry, so the menu's count is what tells the cases
        // apart.
        EXPECT_EQ(view->notify(&message), 2);
        EXPECT_EQ(menu.countItems(), test.expectedEntries);
        FMessage aware("UExpandViewAware");
        EXPECT_EQ(view->notify(&aware), 1);
        view->release();
    }
}

TEST_F(CustomViewTest, SecondaryClickShowsTheMenuOfTheInnermostCustomView)
{
    addSettings("ViewOuter", "", {itemElement("A"), itemElement("Inner")});
    addSettings("ViewInner", "", {itemElement("B"), itemElement("C")});
    UCustomView* inner = nullptr;
    // The outer view builds its second item through this function, which puts one custom view
    // inside another. The function writes to the local variable inner on each run, so it has to be
    // unregistered before the test ends.
    UIWizard::registerTemplate("Inner", [this, &inner](IController* c) -> UView* {
        inner = new UCustomView(settingsNamed("ViewInner"), c, URect(0, 0, 80, 20));
        inner->setName("Inner");
        return inner;
    });
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UCustomView(settingsNamed("ViewOuter"), &outer, URect(0, 0, 10, 10));
    root.addSubView(view);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(subViewNames(*inner), "B,C");

    // The pop-up's first entry is chosen: the menu of the view clicked in
    // loses its first item.
    controller->setMouseButtons(4, 4);
    // The answer is queued before the click because the pop-up runs inside onMouseDown.
    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 1);
    // A is 40 wide and the inner view follows from 40 to 120, so x = 50 falls into the inner view
    // although the click is given to the outer one.
    EXPECT_TRUE(view->onMouseDown(UPoint(50, 5)));
    EXPECT_EQ(itemOrder(*inner->getSettings()), "-B,C");
    EXPECT_EQ(itemOrder(*view->getSettings()), "A,Inner");

    // With Option and Command held the click is a plain one.
    UController::setKeyModifiers(0x6);
    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 1);
    // This point lies on A, and an answer is waiting that would hide A. The unchanged order shows
    // that no pop-up used it.
    view->onMouseDown(UPoint(10, 5));
    EXPECT_EQ(itemOrder(*view->getSettings()), "A,Inner");

    UController::setKeyModifiers(0);
    tw::platform::HeadlessMenus::answerNextPopup(nullptr, 1);
    EXPECT_TRUE(view->onMouseDown(UPoint(10, 5)));
    EXPECT_EQ(itemOrder(*view->getSettings()), "-A,Inner");
    controller->setMouseButtons(0, 0);
    UIWizard::registerTemplate("Inner", nullptr);
    root.removeSubView(view);
    view->release();
    // The views store their state when they go, so these entries can be forgotten only after the
    // release. TearDown does not cover the two names.
    forgetStored("ViewOuter");
    forgetStored("ViewInner");
}

TEST_F(CustomViewTest, LayoutsShowTheStoredThenTheDefaultThenTheFirstLayout)
{
    // A set of layouts is made of the settings whose names begin with its name: these three belong
    // to "ViewLayouts", "OtherSettings" does not, and a name that fits none gives null.
    addSettings("ViewLayoutsOne", "extended", {itemElement("A")});
    addSettings("ViewLayoutsTwo", "extended default", {itemElement("B")});
    addSettings("ViewLayoutsThree", "extended", {itemElement("C")});
    addSettings("OtherSettings", "extended", {itemElement("C")});

    UCustomViewLayouts* layouts = description.get()->getCustomLayouts("ViewLayouts");
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->countLayouts(), 3);
    EXPECT_EQ(description.get()->getCustomLayouts("NoSuchLayouts"), nullptr);

    // Nothing is stored yet, so the word "default" in the style decides for Two although it is not
    // the first. The caller releases the settings it gets.
    UCustomViewSettings* current = layouts->createCurrentSettings();
    EXPECT_STREQ(current->getName().text(), "ViewLayoutsTwo");
    EXPECT_EQ(current->getLayouts(), layouts);
    current->release();

    // The choice is stored as the name of the settings, not as a position, and goes before the
    // default.
    FDefaultPool::instance()->setString("ViewLayouts", "Layout", "ViewLayoutsThree");
    current = layouts->createCurrentSettings();
    EXPECT_STREQ(current->getName().text(), "ViewLayoutsThree");
    current->release();

    // A stored name that no longer exists falls back to the default.
    FDefaultPool::instance()->setString("ViewLayouts", "Layout", "Gone");
    current = layouts->createCurrentSettings();
    EXPECT_STREQ(current->getName().text(), "ViewLayoutsTwo");
    current->release();
    layouts->release();
}

TEST_F(CustomViewTest, SwitchingLayoutsRetargetsTheVisibilityProxies)
{
    addSettings("ViewLayoutsOne", "extended", {itemElement("A"), itemElement("B")});
    addSettings("ViewLayoutsTwo", "extended", {itemElement("C")});
    addSettings("ViewLayoutsThree", "extended", {itemElement("A", "hidden")});

    ShownRoot root(URect(0, 0, 500, 500));
    // Nothing is stored and no layout is marked as default, so the first one is shown. The layouts
    // belong to the view from here on, and the test does not release them.
    auto* view = new UExtCustomView(description.get()->getCustomLayouts("ViewLayouts"), &outer, URect(0, 0, 10, 10));
    UCustomViewLayouts* layouts = view->getLayouts();
    root.addSubView(view);
    ASSERT_NE(view->getSettings(), nullptr);
    EXPECT_STREQ(view->getSettings()->getName().text(), "ViewLayoutsOne");

    // The value's name is a fixed prefix with the item's name behind it. Asking again gives the
    // same proxy, so whoever holds it can keep it while the target changes with the layout. An
    // unknown or empty item name gives null.
    UValue* visibleA = layouts->findValue("customview.visible.A");
    ASSERT_NE(visibleA, nullptr);
    EXPECT_TRUE(visibleA->isKindOf("UValueProxy"));
    EXPECT_EQ(layouts->findValue("customview.visible.A"), visibleA);
    EXPECT_EQ(layouts->findValue("customview.visible.Nothing"), nullptr);
    EXPECT_EQ(layouts->findValue("customview.visible."), nullptr);
    auto* proxy = static_cast<UValueProxy*>(visibleA);
    UCustomSettingsItem* itemA = view->getSettings()->findItem("A");
    // The cast holds because the style is "extended", which gives items with a visible value of
    // their own.
    EXPECT_EQ(proxy->getTarget(), &static_cast<UExtCustomSettingsItem*>(itemA)->getVisibleValue());

    UMenu* menu = layouts->buildLayoutMenu();
    EXPECT_TRUE(menu->getItem(0)->isChecked());
    EXPECT_FALSE(menu->getItem(1)->isChecked());
    menu->release();

    // The layout shown already: nothing happens.
    UCustomViewSettings* before = view->getSettings();
    layouts->selectLayout(layouts->getLayout(0));
    EXPECT_EQ(view->getSettings(), before);

    // The layouts come in the resources' name order: One, Three, Two.
    FMessage choose("MenuSelect");
    // Layout tags count from 0, unlike item tags, which start at 1, so 2 means the third layout.
    choose.setIntAttr("Tag", 2);
    EXPECT_EQ(layouts->notify(&choose), 1);
    EXPECT_STREQ(view->getSettings()->getName().text(), "ViewLayoutsTwo");
    EXPECT_EQ(proxy->getTarget(), nullptr);  // this layout has no A

    // In this layout A is hidden but present, so the same proxy gets a target again. A is looked
    // up anew because the earlier item belonged to the settings that were replaced.
    layouts->selectLayout(layouts->getLayout(1));
    UCustomSettingsItem* nextA = view->getSettings()->findItem("A");
    EXPECT_EQ(proxy->getTarget(), &static_cast<UExtCustomSettingsItem*>(nextA)->getVisibleValue());
    FMessage beyond("MenuSelect");
    // No layout has the tag 9. The message still counts as handled, and the name stored at the end
    // shows that the choice stayed.
    beyond.setIntAttr("Tag", 9);
    EXPECT_EQ(layouts->notify(&beyond), 1);

    root.removeSubView(view);
    view->release();
    // Read from the pool directly, since the layouts pointer came from the view that has just been
    // released.
    EXPECT_STREQ(FDefaultPool::instance()->getString("ViewLayouts", "Layout"), "ViewLayoutsThree");
}
