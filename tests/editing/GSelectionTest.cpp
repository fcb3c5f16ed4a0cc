/*
 * Checks that a selection list holds each object once, by identity and without a reference, and
 * when it tells others about changes. Observers record the message numbers they receive. While a
 * dependent is registered, changes wait in the shared FDependencies instance until deliver runs;
 * without one the owner hears each change at once. Local dependents are removed again before they
 * go out of scope, so the list is not left pointing at them.
 */
#include <gtest/gtest.h>

#include "core/FDependencies.h"
#include "core/GModel.h"
#include "editing/GSelection.h"

namespace {

struct CountingObserver : CmObject
{
    CmObject* clone() const override { return nullptr; }
    void update(CmObject*, int32 message) override { notices.push_back(message); }
    std::vector<int32> notices;
};

class GSelectionTest : public ::testing::Test
{
protected:
    void deliver() { FDependencies::instance()->deliverDeferredChanges(nullptr); }

    // Declared before the selection: members are destroyed in reverse order, so the owner outlives
    // the list that points to it.
    CountingObserver owner;
    GSelectionList selection{&owner};
    GModel a{"a"};
    GModel b{"b"};
};

}  // namespace

TEST_F(GSelectionTest, AddsEachObjectOnceAndNeverNull)
{
    EXPECT_TRUE(selection.add(&a));
    EXPECT_FALSE(selection.add(&a));
    EXPECT_FALSE(selection.add(nullptr));
    EXPECT_TRUE(selection.add(&b));
    EXPECT_EQ(selection.getCount(), 2);
    EXPECT_EQ(selection.at(0), &a);
    EXPECT_EQ(a.getRefCount(), 1);  // objects are not referenced
    EXPECT_EQ(selection.getSelectionKind(), 1);
}

TEST_F(GSelectionTest, RemovingWorksByIdentityAndRemoveAtIsRefused)
{
    // Has the same name as a but is another object, so a comparison by name would wrongly remove
    // a.
    GModel twin("a");
    selection.add(&a);
    EXPECT_FALSE(selection.remove(&twin));
    EXPECT_FALSE(selection.removeAt(0));
    EXPECT_EQ(selection.getCount(), 1);
    EXPECT_TRUE(selection.remove(&a));
    EXPECT_TRUE(selection.isEmpty());
}

TEST_F(GSelectionTest, ChangesInOnePassReachTheOwnerOnce)
{
    CountingObserver dependent;
    selection.addDependent(&dependent);
    selection.add(&a);
    selection.add(&b);
    selection.remove(&a);
    // Three changes are waiting here. Delivery merges them into one notice, for the owner as well
    // as for the dependent.
    EXPECT_TRUE(owner.notices.empty());
    deliver();
    EXPECT_EQ(owner.notices, (std::vector<int32>{1}));
    EXPECT_EQ(dependent.notices, (std::vector<int32>{1}));
    selection.removeDependent(&dependent);
    // Without dependents nothing is queued: the owner hears each change.
    selection.add(&a);
    EXPECT_EQ(owner.notices.size(), 2u);
}

TEST_F(GSelectionTest, ResumingNotifiesOnceAtOnceAndSuspendedChangesQueueNothing)
{
    selection.setActive(false);
    selection.removeAll();
    selection.add(&a);
    deliver();
    EXPECT_TRUE(owner.notices.empty());
    selection.setActive(true);
    EXPECT_EQ(owner.notices, (std::vector<int32>{1}));
    selection.setActive(true);  // already active: nothing
    EXPECT_EQ(owner.notices.size(), 1u);
    CountingObserver dependent;
    selection.addDependent(&dependent);
    selection.setActive(false);
    selection.setActive(true);
    // Nothing was changed between suspending and resuming: resuming itself notifies, and does so
    // without a deliver call even though a dependent is registered.
    EXPECT_EQ(dependent.notices, (std::vector<int32>{1}));
    EXPECT_EQ(owner.notices.size(), 2u);
    selection.removeDependent(&dependent);
}

TEST_F(GSelectionTest, ASelectionWithoutOwnerNotifiesOnlyItsDependents)
{
    GSelectionList alone;
    CountingObserver dependent;
    alone.addDependent(&dependent);
    EXPECT_TRUE(alone.add(&a));
    deliver();
    EXPECT_EQ(dependent.notices, (std::vector<int32>{1}));
    alone.removeDependent(&dependent);
}

TEST_F(GSelectionTest, AClonedListHasTheSameObjectsAndOwner)
{
    selection.add(&a);
    selection.add(&b);
    auto* copy = static_cast<GSelectionList*>(selection.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCount(), 2);
    EXPECT_EQ(copy->getOwner(), &owner);
    EXPECT_TRUE(copy->containsEqual(&b));
    copy->release();
}
