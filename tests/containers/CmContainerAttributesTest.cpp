#include "containers/CmContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "containers/CmArray.h"
#include "containers/CmHashTable.h"
#include "containers/CmLinkedList.h"
#include "containers/TestElement.h"
#include "core/CmString.h"

namespace {

std::vector<std::string> textsOf(const CmContainer& container)
{
    std::vector<std::string> texts;
    std::unique_ptr<CmIterator> walk(container.newIterator());
    while (!walk->isDone())
        texts.push_back(static_cast<CmString*>(walk->next())->text());
    return texts;
}

}  // namespace

TEST(CmContainerAttributesTest, StoresTheModeOnlyWhenNotZeroAndTheElementsInOrder)
{
    for (const TestOwnership::Mode& mode : TestOwnership::kModes) {
        SCOPED_TRACE(mode.mode);
        auto* first = new TestElement(1);
        auto* second = new TestElement(2);
        CmArray array;
        array.setOwnership(mode.mode);
        array.add(first);
        array.add(second);
        FAttributes set;
        EXPECT_TRUE(array.storeAttributes(set));
        EXPECT_EQ(set.contains("ownership"), mode.mode != CmContainer::kNotOwned);
        EXPECT_EQ(set.getInt64("ownership"), mode.mode);
        ASSERT_EQ(set.countList("obj"), 2);
        CmObject* stored = set.nextObject("obj");
        EXPECT_EQ(stored, first);
        stored->release();
        // The list only points at the elements.
        EXPECT_EQ(first->getRefCount(), mode.countWhileHeld);
        if (mode.mode != CmContainer::kOwned) {
            array.removeAll();
            TestOwnership::releaseEach({first, second});
        }
    }
}

// Restoring adds the elements the tree hands over; each comes with a
// reference, which the container keeps in modes 1 and 2 and gives back in
// mode 0, so every count ends where the container's mode says.
TEST(CmContainerAttributesTest, RestoringKeepsExactlyTheReferencesTheModeCallsFor)
{
    for (const TestOwnership::Mode& mode : TestOwnership::kModes) {
        SCOPED_TRACE(mode.mode);
        auto* element = new TestElement(7);
        FAttributes set;
        if (mode.mode != CmContainer::kNotOwned)
            set.setInt("ownership", mode.mode);
        set.appendObject("obj", element, true);  // the tree owns it: count 1
        {
            CmLinkedList list;
            EXPECT_TRUE(list.restoreAttributes(set));
            EXPECT_EQ(list.getOwnership(), mode.mode);
            EXPECT_EQ(keysOf(list), std::vector<int>{7});
            EXPECT_EQ(element->getRefCount(), mode.mode == CmContainer::kNotOwned ? 1 : 2);
            if (mode.mode == CmContainer::kNotOwned)
                list.removeAll();
        }
        EXPECT_EQ(element->getRefCount(), 1);  // the tree's own, whatever the mode
    }
}

TEST(CmContainerAttributesTest, ATreeWithoutOwnershipRestoresModeZeroAndAddsToWhatIsHeld)
{
    TestElement held(1);
    TestElement stored(2);
    FAttributes set;
    set.appendObject("obj", &stored, false);
    CmArray array;
    array.add(&held);
    EXPECT_TRUE(array.restoreAttributes(set));
    EXPECT_EQ(array.getOwnership(), CmContainer::kNotOwned);
    EXPECT_EQ(keysOf(array), (std::vector<int>{1, 2}));
    EXPECT_EQ(stored.getRefCount(), 1);
    EXPECT_EQ(set.countList("obj"), 1);
    CmObject* again = set.nextObject("obj");  // the list is back at its start
    EXPECT_EQ(again, &stored);
    again->release();

    FAttributes empty;
    CmArray none;
    EXPECT_TRUE(none.restoreAttributes(empty));
    EXPECT_TRUE(none.isEmpty());

    // A mode no container knows reads as 0: the reference handed over goes back.
    set.setInt("ownership", 7);
    CmArray unknown;
    EXPECT_TRUE(unknown.restoreAttributes(set));
    EXPECT_EQ(unknown.getOwnership(), CmContainer::kNotOwned);
    EXPECT_EQ(stored.getRefCount(), 1);
}

// Through a self-contained tree the elements come back as new objects built
// from their attributes; in mode 0 only the tree's snapshots hold them.
TEST(CmContainerAttributesTest, SelfContainedTreesRestoreNewElements)
{
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kOwned, CmContainer::kShared}) {
        SCOPED_TRACE(mode);
        CmArray source;
        source.setOwnership(CmContainer::kOwned);
        source.add(new CmString("alpha"));
        source.add(new CmString("beta"));
        source.setOwnership(mode);
        FAttributes set;
        ASSERT_TRUE(source.storeAttributes(set));
        ASSERT_TRUE(set.makeSelfContained());
        source.setOwnership(CmContainer::kOwned);  // let the originals go
        source.removeAll();

        CmHashTable table(4);
        ASSERT_TRUE(table.restoreAttributes(set));
        EXPECT_EQ(table.getCount(), 2);
        CmString alpha("alpha");
        auto* found = static_cast<CmString*>(table.findEqual(&alpha));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getRefCount(), mode == CmContainer::kNotOwned ? 1 : 2);
        if (mode == CmContainer::kNotOwned)
            table.removeAll();
    }
}

TEST(CmContainerAttributesTest, AnElementThatCannotBeBuiltIsSkippedNotTheRest)
{
    FAttributes set;
    set.setInt("ownership", CmContainer::kOwned);
    set.appendObject("obj", new CmString("first"), true);
    set.appendObject("obj", new FXmlInstance(1, new FAttributes, "NoSuchClassAnywhere"), true);
    set.appendObject("obj", new CmString("last"), true);
    CmArray array;
    EXPECT_TRUE(array.restoreAttributes(set));
    EXPECT_EQ(textsOf(array), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(array.at(1)->getRefCount(), 2);  // the tree's and the owning array's
}
