// Edit-modifier categories and tables: the stored text of a combination
// both ways, actions in name order, restores that only change what the
// program registered, deep copies, the accessors the tools read, and the
// drag callback's two questions.
#include <gtest/gtest.h>

#include <string>

#include "archive/FAttributes.h"
#include "editing/GDragModifierCallback.h"
#include "editing/GEditModifiers.h"
#include "frame/UController.h"

namespace {

// Restores the held keys the controller reports.
struct HeldKeys
{
    // The held keys are saved before the body overwrites them, because the controller keeps one
    // set for the whole program and the destructor needs the old value.
    explicit HeldKeys(int32 modifiers) : saved(UController::getKeyModifiers())
    {
        UController::setKeyModifiers(modifiers);
    }
    // Runs at the end of the enclosing block, so each block in a test starts again from the keys
    // that were held before it.
    ~HeldKeys() { UController::setKeyModifiers(saved); }
    int32 saved;
};

// The caller gets the only reference: a test either releases the category itself or hands it to a
// pool. An empty action list gives a category with a name and no actions.
GEditModifiers* makeCategory(const char* name, std::initializer_list<std::pair<const char*, int32>> actions)
{
    auto* category = new GEditModifiers(name);
    for (const auto& [action, modifiers] : actions)
        category->setModifiers(action, modifiers);
    return category;
}

}  // namespace

TEST(GEditModifiersText, WritesAndReadsCombinations)
{
    struct Case
    {
        int32 modifiers;
        const char* written;
    };
    // The combination is a sum of bits: Shift 1, Option 2, Command 4, Control 8. The text does not
    // follow bit order, since Command is written before Option: 15 becomes
    // "Shift+Command+Option+Control".
    const Case cases[] = {
        {0, "none"},         {1, "Shift"},          {2, "Option"},
        {3, "Shift+Option"}, {5, "Shift+Command"}, {15, "Shift+Command+Option+Control"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GEditModifiers::modifiersToText(c.modifiers).text(), c.written) << c.modifiers;
        EXPECT_EQ(GEditModifiers::modifiersFromText(c.written), c.modifiers) << c.written;
    }
}

TEST(GEditModifiersText, ReadsOtherPlatformsNamesAndNonsense)
{
    struct Case
    {
        const char* text;
        int32 modifiers;
    };
    // Alt reads as Option, Ctrl as Control and Meta as Command, so "Ctrl+Meta" is 8 + 4 = 12. The
    // order of the names does not matter when reading. Empty, unknown and null text give 0, the
    // same value as "none".
    const Case cases[] = {
        {"Alt", 2},  {"Ctrl+Meta", 12}, {"Shift+Alt", 3}, {"", 0},
        {"garbage", 0}, {"Control+Shift", 9}, {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GEditModifiers::modifiersFromText(c.text), c.modifiers) << (c.text ? c.text : "(null)");
}

TEST(GEditModifiersTest, ActionsStayInNameOrder)
{
    // The actions are given out of name order on purpose of the checks below: Zoom goes in first
    // and must end up at index 2.
    GEditModifiers* category = makeCategory("Tools", {{"Zoom", 4}, {"Add", 1}, {"Move", 0}});
    ASSERT_EQ(category->countActions(), 3);
    EXPECT_STREQ(category->getActionName(0), "Add");
    EXPECT_STREQ(category->getActionName(1), "Move");
    EXPECT_STREQ(category->getActionName(2), "Zoom");
    EXPECT_EQ(category->getModifiersAt(2), 4);
    EXPECT_EQ(category->getModifiers("Zoom"), 4);

    // Setting goes by name and overwrites, so the count stays at 3, while setModifiersAt below
    // goes by position, where index 0 is "Add".
    EXPECT_TRUE(category->setModifiers("Zoom", 8));
    EXPECT_EQ(category->countActions(), 3) << "setting an action again replaces it";
    EXPECT_TRUE(category->setModifiersAt(0, 2));
    EXPECT_EQ(category->getModifiers("Add"), 2);

    // Positions outside 0 to 2 give a null name, the combination 0 and a refused set. A 0 from
    // getModifiersAt is therefore ambiguous: "Move" at index 1 also has 0.
    EXPECT_EQ(category->getActionName(3), nullptr);
    EXPECT_EQ(category->getActionName(-1), nullptr);
    EXPECT_EQ(category->getModifiersAt(3), 0);
    EXPECT_FALSE(category->setModifiersAt(3, 1));
    EXPECT_EQ(category->getModifiers("Missing"), 0);
    EXPECT_FALSE(category->setModifiers(nullptr, 1));

    // Unlike setModifiers, addEntry refuses a name that is already listed, so Zoom keeps the 8 set
    // above instead of taking 1.
    EXPECT_FALSE(category->addEntry("Zoom", 1)) << "an action already there keeps its combination";
    EXPECT_EQ(category->getModifiers("Zoom"), 8);
    category->release();
}

TEST(GEditModifiersTest, AnEmptyCategoryAnswersNothing)
{
    GEditModifiers category("Empty");
    EXPECT_EQ(category.countActions(), 0);
    EXPECT_EQ(category.getActionName(0), nullptr);
    EXPECT_EQ(category.getModifiers("Copy"), 0);
}

TEST(GEditModifiersTest, RestoreChangesOnlyRegisteredActions)
{
    GEditModifiers* category = makeCategory("Tools", {{"Add", 1}, {"Move", 2}, {"Zoom", 4}});
    auto* stored = new FAttributes;
    stored->setString("Add", "Shift+Command");
    stored->setString("Fly", "Control");  // never registered
    // "Move" has no stored text and keeps its combination.
    stored->setString("Zoom", "none");
    // "none" is a stored value and turns Zoom from 4 to 0, whereas the absent text for "Move"
    // leaves its 2 alone. Neither the gap nor the unknown "Fly" makes the restore fail.
    EXPECT_TRUE(category->restoreAttributes(*stored));
    EXPECT_EQ(category->getModifiers("Add"), 5);
    EXPECT_EQ(category->getModifiers("Move"), 2);
    EXPECT_EQ(category->getModifiers("Zoom"), 0);
    EXPECT_EQ(category->countActions(), 3);
    stored->release();

    auto* written = new FAttributes;
    // Written into fresh attributes, so the texts come from the category's combinations and not
    // from what was stored before: Move's untouched 2 comes out as "Option".
    EXPECT_TRUE(category->storeAttributes(*written));
    EXPECT_STREQ(written->getString("Add"), "Shift+Command");
    EXPECT_STREQ(written->getString("Move"), "Option");
    EXPECT_STREQ(written->getString("Zoom"), "none");
    written->release();
    category->release();
}

TEST(GEditModifierPoolTest, RoundTripKeepsOnlyRegisteredCategories)
{
    // The two pools overlap in one category and one action only: "Drag & Drop" with "Copy".
    // "Ghost" exists just in the source, "Size Objects" just in the target.
    GEditModifierPool source;
    source.addCategory(makeCategory("Drag & Drop", {{"Copy", 8}, {"Shared Copy", 9}}));
    source.addCategory(makeCategory("Ghost", {{"Haunt", 1}}));
    auto* stored = new FAttributes;
    EXPECT_TRUE(source.storeAttributes(*stored));

    GEditModifierPool target;
    target.addCategory(makeCategory("Drag & Drop", {{"Copy", 2}, {"Constraint Direction", 4}}));
    target.addCategory(makeCategory("Size Objects", {{"Disable Snapping", 1}}));
    // Copy changes from 2 to the stored 8. "Shared Copy" is stored but not registered in the
    // target, so it is dropped, and "Constraint Direction" has no stored text and stays 4.
    EXPECT_TRUE(target.restoreAttributes(*stored));
    stored->release();

    ASSERT_EQ(target.countCategories(), 2) << "stored data never adds categories";
    EXPECT_EQ(target.findCategory("Ghost"), nullptr);
    GEditModifiers* drag = target.findCategory("Drag & Drop");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->getModifiers("Copy"), 8);
    EXPECT_EQ(drag->getModifiers("Constraint Direction"), 4) << "no stored text: kept";
    EXPECT_EQ(drag->countActions(), 2) << "stored data never adds actions";
    // A whole category without stored data keeps its combinations, just as a single action does.
    EXPECT_EQ(target.findCategory("Size Objects")->getModifiers("Disable Snapping"), 1);
}

TEST(GEditModifierPoolTest, CopiesAreDeepAndKeepOrder)
{
    GEditModifierPool original;
    // "B" is added before "A" so that insertion order and name order differ: a pool keeps its
    // categories as added, while a category sorts its actions.
    original.addCategory(makeCategory("B", {{"One", 1}}));
    original.addCategory(makeCategory("A", {{"Two", 2}}));
    // The clone comes back as a base pointer with a reference that the test has to release, while
    // the original lives on the stack.
    auto* copy = static_cast<GEditModifierPool*>(original.clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->countCategories(), 2);
    EXPECT_STREQ(copy->getCategoryAt(0)->getName(), "B");
    EXPECT_STREQ(copy->getCategoryAt(1)->getName(), "A");
    EXPECT_NE(copy->getCategoryAt(0), original.getCategoryAt(0));
    // Different addresses alone would not show a deep copy; changing "One" to 8 in the copy and
    // still reading 1 in the original shows that the actions are not shared either.
    copy->getCategoryAt(0)->setModifiers("One", 8);
    EXPECT_EQ(original.getCategoryAt(0)->getModifiers("One"), 1);
    EXPECT_EQ(copy->getCategoryAt(2), nullptr);
    copy->release();
}

TEST(GEditModifierPoolTest, FindsTheFirstCategoryOfAName)
{
    GEditModifierPool pool;
    GEditModifiers* first = makeCategory("Tools", {});
    pool.addCategory(first);
    // addCategory accepts a second category of the same name, and the lookup then stops at the
    // first. addGroup below refuses it, so the count remains 2.
    pool.addCategory(makeCategory("Tools", {}));
    EXPECT_EQ(pool.findCategory("Tools"), first);
    EXPECT_EQ(pool.findCategory(nullptr), nullptr);
    EXPECT_FALSE(pool.addCategory(nullptr));
    EXPECT_FALSE(pool.addGroup(makeCategory("Tools", {}))) << "the older form refuses a second of a name";
    EXPECT_EQ(pool.countCategories(), 2);
}

// One suite, in order: the defaults hold only until "Drag & Drop" exists.
TEST(GEditModifierAccessorsTest, DragDefaultsWithoutTheCategory)
{
    // The program-wide pool outlives a single test, so a category registered earlier would replace
    // the defaults checked here. Skipping keeps the result independent of which tests ran before.
    if (GEditModifierPool::instance().findCategory("Drag & Drop"))
        GTEST_SKIP() << "the program-wide table already has \"Drag & Drop\"";
    // Without the category the accessors fall back to Option (2), Shift+Option (3) and Command
    // (4).
    EXPECT_EQ(GEditModifierPool::getCopyModifiers(), 2);
    EXPECT_EQ(GEditModifierPool::getSharedCopyModifiers(), 3);
    EXPECT_EQ(GEditModifierPool::getConstraintModifiers(), 4);
    // The callback is made for the caller, who frees it with delete and not with release.
    GDragModifierCallback* callback = GDragModifierCallback::createFromPool();
    EXPECT_TRUE(callback->isCopy(2));
    EXPECT_TRUE(callback->isConstrained(4));
    delete callback;
}

TEST(GEditModifierAccessorsTest, RegisteredDragCombinationsAnswer)
{
    if (!GEditModifierPool::instance().findCategory("Drag & Drop"))
        GEditModifierPool::registerDragModifiers(8, 9, 1);
    GEditModifiers* drag = GEditModifierPool::instance().findCategory("Drag & Drop");
    ASSERT_NE(drag, nullptr);
    // The category may already have been there with other combinations, in which case nothing was
    // registered above. Setting all three again makes the expected values hold either way.
    drag->setModifiers("Copy", 8);
    drag->setModifiers("Shared Copy", 9);
    drag->setModifiers("Constraint Direction", 1);
    EXPECT_EQ(GEditModifierPool::getCopyModifiers(), 8);
    EXPECT_EQ(GEditModifierPool::getSharedCopyModifiers(), 9);
    EXPECT_EQ(GEditModifierPool::getConstraintModifiers(), 1);
    GDragModifierCallback* callback = GDragModifierCallback::createFromPool();
    EXPECT_EQ(callback->getCopyModifiers(), 8);
    EXPECT_EQ(callback->getSharedCopyModifiers(), 9);
    EXPECT_EQ(callback->getConstraintModifiers(), 1);
    delete callback;
}

TEST(GEditModifierAccessorsTest, SelectToolModifiersMatchTheHeldKeys)
{
    // Both entries stay in the program-wide pool after the test, so their names must not be ones
    // that another test or tool relies on.
    EXPECT_TRUE(GEditModifierPool::setSelectToolModifier("Accessor Test Lasso", 4));
    EXPECT_TRUE(GEditModifierPool::setSelectToolModifier("Accessor Test Off", 0));
    GEditModifiers* category = GEditModifierPool::instance().findCategory("Select Tool");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->getModifiers("Accessor Test Lasso"), 4);
    {
        HeldKeys held(4);
        EXPECT_TRUE(GEditModifierPool::isSelectToolModifier("Accessor Test Lasso"));
    }
    {
        // 5 is Command plus Shift. The tool check wants the held keys to equal the combination, so
        // an extra key makes it fail.
        HeldKeys held(5);
        EXPECT_FALSE(GEditModifierPool::isSelectToolModifier("Accessor Test Lasso")) << "more keys held";
    }
    {
        // Held keys and combination are both 0 here and still do not match. An unknown action also
        // reads as 0, so it is refused by the same rule.
        HeldKeys held(0);
        EXPECT_FALSE(GEditModifierPool::isSelectToolModifier("Accessor Test Off")) << "0 never matches";
        EXPECT_FALSE(GEditModifierPool::isSelectToolModifier("Accessor Test Unknown"));
    }
}

TEST(GDragModifierCallbackTest, CopyIsExactAndConstraintASubset)
{
    GDragModifierCallback callback;
    callback.setCopyModifiers(2);
    callback.setSharedCopyModifiers(3);
    callback.setConstraintModifiers(4);
    struct Case
    {
        int32 held;
        bool copy;
        bool constrained;
    };
    // Copying needs exactly 2 or 3, the plain or the shared combination: 6 and 10 contain Option
    // but are not copies. The constraint needs only its bit 4 among the held keys, so 6 and 7 are
    // constrained and 10, which is 8 + 2, is not.
    const Case cases[] = {
        {0, false, false}, {2, true, false},  {3, true, false},  {4, false, true},
        {6, false, true},  {7, false, true},  {10, false, false}, {1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callback.isCopy(c.held), c.copy) << c.held;
        EXPECT_EQ(callback.isConstrained(c.held), c.constrained) << c.held;
    }
}

TEST(GDragModifierCallbackTest, UnassignedCombinationsNeverMatch)
{
    // No combination is set on this callback. With 0 held an unset combination would equal the
    // keys, and with 15 held it would be a subset of them, so both ways of matching have to rule
    // it out.
    GDragModifierCallback callback;
    EXPECT_FALSE(callback.isCopy(0));
    EXPECT_FALSE(callback.isConstrained(0));
    EXPECT_FALSE(callback.isConstrained(15));
}
