/*
 * Exercises how a context menu collects its entries, when it refuses to show and how it reports a
 * picked action. Popping up sends a "ContextMenu" message to the given view and then to the views
 * around it, and each one may add entries to the menu carried in the message. The headless menus
 * must be told beforehand which entry the next pop-up picks, with 0 for none. A picked action goes
 * to the object named in the menu's constructor as an "Interpret" message.
 */
#include <gtest/gtest.h>

#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UContextMenu.h"
#include "platform/window/MenuWindows.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// A view that adds its entries to a context menu and answers as told.
class ContributingView : public UView
{
public:
    ContributingView(const URect& frame, const char* prefix, int32 answer)
        : UView(frame, prefix), prefix(prefix), answer(answer)
    {
    }
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("ContextMenu"))
            return 0;
        auto* menu = static_cast<UContextMenu*>(message->getObjectAttr("ContextMenu"));
        menu->appendItem((prefix + " 1").c_str(), 1, nullptr, nullptr, 0);
        menu->appendItem((prefix + " 2").c_str(), 2, nullptr, nullptr, 0);
        // An answer of 0 lets the collecting go on to the next view, while -1 cancels the whole
        // menu, even though entries were just added.
        return answer;
    }
    std::string prefix;
    int32 answer;
};

std::vector<std::string> shownTitles(const UMenu& menu)
{
    std::vector<std::string> titles;
    // Skips null and hidden items, so the list holds what a user would see, separators included.
    for (int32 i = 0; i < menu.getItemCount(); ++i)
        if (UMenuItem* item = menu.getItem(i); item && !item->isHidden())
            titles.emplace_back(item->getTitle());
    return titles;
}

}  // namespace

class UContextMenuTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    DocWindow* window = nullptr;
};

TEST_F(UContextMenuTest, EachViewsEntriesAreSetOffBySeparators)
{
    auto* outer = new ContributingView(URect(0, 0, 200, 150), "Outer", 0);
    auto* inner = new ContributingView(URect(10, 10, 100, 100), "Inner", 0);
    outer->addSubView(inner);
    window->addSubView(outer);
    UContextMenu menu("Popup Menu", window);
    tp::HeadlessMenus::answerNextPopup(nullptr, 0);
    // The inner view is asked first, so its entries lead. The result says that a menu was shown,
    // not that something was picked: the prepared answer here is 0.
    EXPECT_TRUE(menu.popup(inner, true));
    EXPECT_EQ(shownTitles(menu.getItems()),
              (std::vector<std::string>{"Inner 1", "Inner 2", "~-~", "Outer 1", "Outer 2"}));
}

TEST_F(UContextMenuTest, MinusOneCancelsAndAnEmptyMenuShowsNothing)
{
    auto* cancelling = new ContributingView(URect(0, 0, 100, 100), "Inner", -1);
    window->addSubView(cancelling);
    UContextMenu menu("Popup Menu", window);
    // An entry put in beforehand shows that -1 cancels a menu that already has something to offer.
    menu.appendItem("Caller's", 5, nullptr, nullptr, 0);
    EXPECT_FALSE(menu.popup(cancelling, true));

    auto* plain = new UView(URect(0, 100, 100, 150), "plain");
    window->addSubView(plain);
    UContextMenu empty("Popup Menu", window);
    EXPECT_FALSE(empty.popup(plain, true));
}

TEST_F(UContextMenuTest, APickedActionIsInterpretedOnceAndOnlyItsOwnTagCounts)
{
    struct Interpreter : public CmObject
    {
        CmObject* clone() const override { return nullptr; }
        int32 notify(FMessage* message) override
        {
            if (message->is("Interpret"))
                actions.push_back(message->getObjectAttr("Action"));
            return 1;
        }
        std::vector<CmObject*> actions;
    } interpreter;
    auto* action = new Owner;
    UContextMenu menu("Popup Menu", &interpreter);
    ASSERT_NE(menu.appendAction(action, "Do it"), nullptr);
    // One reference is the test's and the other the menu's. A null action adds no entry and takes
    // no reference.
    EXPECT_EQ(action->getRefCount(), 2);
    EXPECT_EQ(menu.appendAction(nullptr, "Nothing"), nullptr);
    tp::HeadlessMenus::answerNextPopup(nullptr, 1);
    EXPECT_TRUE(menu.popup(nullptr, true));
    ASSERT_EQ(interpreter.actions.size(), 1u);
    EXPECT_EQ(interpreter.actions[0], action);

    FMessage select("MenuSelect");
    // Cut down to 16 bits, 65536 would become 0, a different tag; comparing the whole number keeps
    // it from matching an action.
    select.setIntAttr("Tag", 65536);
    EXPECT_EQ(menu.notify(&select), 0) << "the whole tag: 65536 is no action";
    EXPECT_EQ(interpreter.actions.size(), 1u);
    action->release();
}
