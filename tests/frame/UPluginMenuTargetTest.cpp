// The menus as components see them: the item, menu and bar faces, the
// component's menu target, and what a component may hand in.
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "frame/IMenu.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UPluginMenuTarget.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/WindowSystem.h"

namespace {

// A component's target: answers menuCanSelect from a field and counts.
class ComponentTarget : public IMenuTarget
{
public:
    virtual ~ComponentTarget() = default;
    // Offers no other interface: the result is cleared and -1 returned, so the wrapper has to
    // manage with the IMenuTarget pointer it was given.
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        return -1;
    }
    // Counts without ever deleting, because the object lives on the stack. The test reads the
    // number to see who holds a reference.
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    int32 menuSelect(IMenuItem* item) override
    {
        chosen = item;
        return 0;
    }
    int32 menuCanSelect(IMenuItem*) override { return answer; }

    int32 references = 1;
    int32 answer = 0;
    // Kept for comparison only, without a reference.
    IMenuItem* chosen = nullptr;
};

// Another implementation of the item face, as a component might hand in:
// it answers the zero identifier with an address that is no item of ours.
class ForeignItem : public IMenuItem
{
public:
    virtual ~ForeignItem() = default;
    // Claims success for any identifier. Code that trusted the result 0 and cast the address to a
    // menu item would be working on junk.
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = &junk;
        return 0;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 getKind() override { return 0; }
    const char* getTitle() override { return "foreign"; }
    int32 setTitle(const char*) override { return 0; }
    IMenu* getParentMenu() override { return nullptr; }
    int32 getFlags() override { return 1; }
    int32 setFlags(int32) override { return 0; }
    int32 getTag() override { return 0; }
    int32 setTag(int32) override { return 0; }
    int32 setTarget(IMenuTarget*) override { return 0; }
    IMenuTarget* getTarget() override { return nullptr; }

    int64 junk = 0;
};

class UPluginMenuTargetTest : public ::testing::Test
{
protected:
    // Cleared before and after each test, since the windowing state is static and shared with
    // other tests in the same program.
    void SetUp() override { tw::platform::HeadlessWindowing::reset(); }
    void TearDown() override { tw::platform::HeadlessWindowing::reset(); }
};

TEST_F(UPluginMenuTargetTest, FacesByIdentifier)
{
    UMenu menu("Menu");
    void* face = nullptr;
    // Success adds a reference for the caller, so the count goes from 1 to 2 and each face
    // obtained must be released. The void pointer has to be cast to exactly the interface asked
    // for, because the faces of one object may lie at different addresses.
    ASSERT_EQ(menu.queryInterface(IMenuItem::iid.bytes(), &face), 0);
    EXPECT_EQ(face, menu.asIMenuItem());
    EXPECT_EQ(menu.getRefCount(), 2);
    static_cast<IMenuItem*>(face)->release();
    ASSERT_EQ(menu.queryInterface(IMenu2::iid.bytes(), &face), 0);
    static_cast<IMenu2*>(face)->release();
    EXPECT_NE(menu.queryInterface(IMenuBar::iid.bytes(), &face), 0);
    UMenuItem* item = menu.appendItem("Item", 3, nullptr, nullptr, 0);
    EXPECT_NE(item->queryInterface(IMenu::iid.bytes(), &face), 0);  // an item is no menu
    EXPECT_EQ(item->asIMenuItem()->getParentMenu(), menu.asIMenu());
    EXPECT_EQ(item->asIMenuItem()->getKind(), 0);
    // Kind 0 is a plain item and 1 a menu, so a component can tell them apart through the item
    // face.
    EXPECT_EQ(menu.asIMenuItem()->getKind(), 1);
}

TEST_F(UPluginMenuTargetTest, TheComponentsTargetDecides)
{
    ComponentTarget component;
    UMenu menu("Menu");
    UMenuItem* item = menu.appendItem("Item", 3, nullptr, nullptr, 0);
    IMenuItem* face = item->asIMenuItem();
    EXPECT_EQ(face->setTarget(&component), 0);
    // One reference is the component's own and one is held by the wrapper the face made.
    // getTarget() looks through that wrapper and returns the component's own pointer.
    EXPECT_EQ(component.references, 2);
    EXPECT_EQ(face->getTarget(), &component);
    struct Case
    {
        int32 answer;
        bool startsEnabled;
        bool enabled;
    };
    // Answer 0 enables the item and 1 disables it. With 3 the item stays as it was, which is why
    // that answer is tried from both states.
    for (const Case& c : {Case{0, false, true}, Case{3, false, false}, Case{3, true, true}, Case{1, true, false}}) {
        component.answer = c.answer;
        item->setEnabled(c.startsEnabled);
        menu.canSelect();
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.answer;
    }
    // The component gets the item's face, the same pointer it set its target through.
    item->select();
    EXPECT_EQ(component.chosen, face);
    EXPECT_EQ(face->setTarget(nullptr), 0);
    EXPECT_EQ(component.references, 1);  // the wrapper went with its reference
    EXPECT_EQ(face->getTarget(), nullptr);

    // A wrapper around no component answers -1 to both menu messages and calls nothing.
    UPluginMenuTarget empty(nullptr);
    FMessage select("MenuSelect");
    EXPECT_EQ(empty.notify(&select), -1);
    FMessage ask("MenuCanSelect");
    EXPECT_EQ(empty.notify(&ask), -1);
    UPluginMenuTarget wrapping(&component);
    // The last case above left the component's answer at 1, so this 0 is not the component's
    // verdict.
    EXPECT_EQ(wrapping.notify(&ask), 0);  // without an item
    FMessage other("Other");
    EXPECT_EQ(wrapping.notify(&other), 0);
    auto* copy = static_cast<UPluginMenuTarget*>(wrapping.clone());
    // The component's own reference, that of wrapping and that of the copy make 3.
    EXPECT_EQ(component.references, 3);  // the copy holds its own
    copy->release();
}

TEST_F(UPluginMenuTargetTest, TheMenuFace)
{
    UMenu menu("Menu");
    IMenu* face = menu.asIMenu();
    EXPECT_EQ(face->insertItem(nullptr, -1), 0);  // a separator
    EXPECT_TRUE(menu.getItem(0)->isSeparator());
    auto* item = new UCommandMenuItem("New", 9, nullptr, nullptr, 0);
    // Goes in front of the separator, which moves to index 1.
    EXPECT_EQ(face->insertItem(item->asIMenuItem(), 0), 0);  // the menu takes the reference
    EXPECT_EQ(face->getItem(0), item->asIMenuItem());
    EXPECT_EQ(face->findItemByTag(9), item->asIMenuItem());
    EXPECT_EQ(face->getItemCount(), 2);
    // There are no sub-menus here, so the deep count and deep index agree with the flat ones.
    EXPECT_EQ(face->countItemsDeep(), 2);
    EXPECT_EQ(face->getItemAtDeepIndex(0), item->asIMenuItem());
    EXPECT_EQ(face->getDeepIndexOf(item->asIMenuItem()), 0);
    // Position -1 appends. The command's name, not its category, becomes the title.
    IMenuItem* command = face->insertCommand("UPluginMenuTargetTest", "Run", -1);
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->getTitle(), "Run");

    ForeignItem foreign;
    // A foreign item is refused with 2, as is a null item on removal. Lookups report failure in
    // their own way: -1 for an index, null for an item.
    EXPECT_EQ(face->insertItem(&foreign, 0), 2);
    EXPECT_EQ(face->removeItem(&foreign), 2);
    EXPECT_EQ(face->getDeepIndexOf(&foreign), -1);
    EXPECT_EQ(face->removeItem(nullptr), 2);
    EXPECT_EQ(face->getItem(99), nullptr);
    EXPECT_EQ(face->removeItem(item->asIMenuItem()), 0);
    // Three items were in the menu: the separator, "New" and "Run". The refused calls changed
    // nothing, so removing "New" leaves two.
    EXPECT_EQ(face->getItemCount(), 2);
    EXPECT_EQ(face->removeAllItems(), 0);
    EXPECT_EQ(face->getItemCount(), 0);

    IMenu2* popup = menu.asIMenu2();
    int32 tag = 0;
    EXPECT_EQ(popup->popup(10, 10, -1, &tag, UMenu::kNoPreselect), 1);  // empty: nothing chosen

    IMenuBar* bar = nullptr;
    UMenuBar owner;
    ASSERT_EQ(owner.queryInterface(IMenuBar::iid.bytes(), reinterpret_cast<void**>(&bar)), 0);
    // The bar's face refuses with 1, where the menu's face answered 2.
    EXPECT_EQ(bar->addMenu(reinterpret_cast<IMenu*>(&foreign)), 1);
    EXPECT_EQ(bar->removeMenu(reinterpret_cast<IMenu*>(&foreign)), 1);
    bar->release();
}

TEST_F(UPluginMenuTargetTest, ItemFlagsThroughTheFace)
{
    UMenu menu("Menu");
    IMenuItem* face = menu.appendItem("Item", 1, nullptr, nullptr, 0)->asIMenuItem();
    EXPECT_EQ(face->getFlags(), 1);
    // The flags are replaced, not added to: after 1 and then 2 the face reports 2, not 3.
    EXPECT_EQ(face->setFlags(2), 0);
    EXPECT_EQ(face->getFlags(), 2);
    EXPECT_EQ(face->setTag(5), 0);
    EXPECT_EQ(face->getTag(), 5);
    EXPECT_EQ(face->setTitle("Renamed"), 0);
    EXPECT_STREQ(face->getTitle(), "Renamed");
    // A menu has no target: the face answers 0 and changes nothing.
    ComponentTarget component;
    EXPECT_EQ(menu.asIMenuItem()->setTarget(&component), 0);
    // Still the component's own reference alone, so no wrapper was made for the refused target.
    EXPECT_EQ(component.references, 1);
}

}  // namespace
