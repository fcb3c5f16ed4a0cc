/*
 * Exercises preset pointers, which hold a counted reference to a target object, sit in a
 * process-wide list while they have one, and pass the target's change messages on to an owner. The
 * first group of tests takes single pointers through setting, replacing, cloning, archiving and
 * attribute storage; the second does the same for a multi-preset made of several pointers.
 * Reference counts show who still holds a target, and the listeners show who was told. Because the
 * list and the dependency registry are shared by the whole process, tests that give a pointer a
 * local owner clear or release that pointer before they drop the target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "archive/FAttributes.h"
#include "archive/FMultiPreset.h"
#include "archive/FNewArchive.h"
#include "archive/FPresetPointer.h"
#include "containers/CmArray.h"
#include "core/CmString.h"
#include "core/FDependencies.h"
#include "io/FMemoryStream.h"

namespace {

// An owner that records the updates it hears.
class Listener : public CmObject
{
public:
    // The subject is stored as a bare pointer without a reference, so an entry may only be
    // compared by address once its target could be gone.
    void update(CmObject* subject, int32 message) override { heard.push_back({subject, message}); }
    std::vector<std::pair<CmObject*, int32>> heard;
};

FPresetPointerList* targets()
{
    return FPresetPointerList::registry();
}

// Change notifications go through the process's dependency registry.
class FPresetPointerTest : public ::testing::Test
{
protected:
    // Bound while the fixture is built, so the registry exists before a test body sends its first
    // change.
    FDependencies& dependencies = *FDependencies::instance();
};

}  // namespace

TEST_F(FPresetPointerTest, APointerWithATargetIsRegisteredAndHoldsAReference)
{
    auto* target = new CmString("t");
    {
        FPresetPointer pointer(target, nullptr);
        EXPECT_TRUE(targets()->contains(&pointer));
        // One reference comes from new, the other from the pointer.
        EXPECT_EQ(2, target->getRefCount());
        // Clearing drops the reference and the list entry together, yet the pointer object stays
        // usable and can be given a target again.
        pointer.setObject(nullptr);
        EXPECT_FALSE(targets()->contains(&pointer));
        EXPECT_EQ(1, target->getRefCount());
        pointer.setObject(target);
        EXPECT_TRUE(targets()->contains(&pointer));
    }
    // The destructor cleared the target.
    EXPECT_EQ(1, target->getRefCount());
    target->release();
}

TEST_F(FPresetPointerTest, ChangesOfTheTargetReachTheOwnersUntilTheLastPointerLetsGo)
{
    auto* target = new CmString("t");
    Listener first;
    Listener second;
    // Declared after the listeners, so both pointers are destroyed before the owners they refer
    // to.
    FPresetPointer one(target, &first);
    FPresetPointer two(target, &second);
    target->changed(1);
    EXPECT_EQ(1u, first.heard.size());
    EXPECT_EQ(1u, second.heard.size());

    one.setObject(nullptr);
    // One pointer still holds the target, so it must stay watched: first remains at 1 while second
    // goes from 1 to 2.
    target->changed(1);
    EXPECT_EQ(1u, first.heard.size());
    EXPECT_EQ(2u, second.heard.size());

    two.setObject(nullptr);
    target->changed(1);
    EXPECT_EQ(2u, second.heard.size());
    target->release();
}

TEST_F(FPresetPointerTest, ReplaceObjectMovesEveryPointerAndTellsAllButTheExceptOwner)
{
    auto* oldTarget = new CmString("old");
    auto* newTarget = new CmString("new");
    Listener applying;
    Listener other;
    FPresetPointer mine(oldTarget, &applying);
    FPresetPointer theirs(oldTarget, &other);
    // Called on one pointer, but it moves every pointer that holds the old target. The second
    // argument names the owner that is left out of the notification.
    mine.replaceObject(newTarget, &applying);
    EXPECT_EQ(newTarget, mine.getObject());
    EXPECT_EQ(newTarget, theirs.getObject());
    EXPECT_EQ(1, oldTarget->getRefCount());
    // The test's own reference plus one for each of the two pointers; the old target falls from 3
    // back to 1 by the same move.
    EXPECT_EQ(3, newTarget->getRefCount());
    EXPECT_TRUE(applying.heard.empty());
    ASSERT_EQ(1u, other.heard.size());
    // The notification already carries the new target as its subject, so an owner never has to
    // look at the old one.
    EXPECT_EQ(newTarget, other.heard[0].first);
    EXPECT_EQ(1, other.heard[0].second);
    // The registry now follows the new target, no longer the old one.
    newTarget->changed(1);
    EXPECT_EQ(2u, other.heard.size());
    oldTarget->changed(1);
    EXPECT_EQ(2u, other.heard.size());
    mine.setObject(nullptr);
    theirs.setObject(nullptr);
    oldTarget->release();
    newTarget->release();
}

TEST_F(FPresetPointerTest, ReplacingWithNothingLeavesThePointersUnregistered)
{
    auto* target = new CmString("t");
    FPresetPointer pointer(target, nullptr);
    // Goes through the list itself rather than through a pointer. A null replacement leaves the
    // pointer in the same state as setObject(nullptr).
    targets()->replaceObject(target, nullptr, nullptr);
    EXPECT_EQ(nullptr, pointer.getObject());
    EXPECT_FALSE(targets()->contains(&pointer));
    EXPECT_EQ(1, target->getRefCount());
    target->release();
}

TEST_F(FPresetPointerTest, CloneIsRegisteredWithItsOwnReference)
{
    auto* target = new CmString("t");
    Listener owner;
    auto* pointer = new FPresetPointer(target, &owner);
    auto* copy = static_cast<FPresetPointer*>(pointer->clone());
    EXPECT_EQ(target, copy->getObject());
    EXPECT_EQ(&owner, copy->getOwner());
    // One reference each for the test, the original pointer and the clone.
    EXPECT_EQ(3, target->getRefCount());
    pointer->release();
    // The list holds pointers, not targets, so destroying the original must not remove the clone's
    // entry for the same target.
    EXPECT_TRUE(targets()->contains(copy));
    copy->release();
    EXPECT_EQ(1, target->getRefCount());
    target->release();
}

TEST_F(FPresetPointerTest, ArchiveAndAttributeFormsCarryTheTarget)
{
    FPresetPointer pointer(new CmString("payload"), nullptr);
    pointer.getObject()->release();  // the pointer keeps its own reference
    FMemoryStream stream;
    {
        FNewArchive out(&stream, true);
        EXPECT_TRUE(pointer.writeObjectTo(out));
    }
    // Writing left the position at the end, so reading has to start from a rewound stream.
    stream.seek(0, FStreamer::kSeekSet);
    FPresetPointer back;
    {
        FNewArchive in(&stream, false);
        EXPECT_TRUE(back.readObjectFrom(in, "CmString"));
    }
    ASSERT_NE(nullptr, back.getObject());
    // Reading builds a new object, so the text is compared and not the address.
    EXPECT_STREQ("payload", static_cast<CmString*>(back.getObject())->text());

    auto* set = new FAttributes;
    pointer.storeAttributes(*set);
    FPresetPointer restored;
    restored.restoreAttributes(*set);
    ASSERT_NE(nullptr, restored.getObject());
    EXPECT_STREQ("payload", static_cast<CmString*>(restored.getObject())->text());
    set->release();
}

// ---- multi-presets ----

class FMultiPresetTest : public FPresetPointerTest
{
protected:
    void SetUp() override
    {
        FPresetPointerTest::SetUp();
        // The extra references keep both strings alive for the test even after the multi-preset
        // has moved on to other objects; TearDown gives them back.
        first->addRef();
        second->addRef();
        multi->addPointer(first);
        multi->addPointer(second);
    }
    void TearDown() override
    {
        multi->release();
        first->release();
        second->release();
    }

    CmString* first = new CmString("one");
    CmString* second = new CmString("two");
    FMultiPreset* multi = new FMultiPreset;
};

TEST_F(FMultiPresetTest, ACopyHoldsClonesAndEqualsTheOriginal)
{
    auto* copy = static_cast<FMultiPreset*>(multi->clone());
    EXPECT_TRUE(copy->isCopy());
    ASSERT_EQ(2, copy->countObjects());
    // The copy holds its own objects: another address, but the same text.
    EXPECT_NE(first, copy->getObjectAt(0));
    EXPECT_STREQ("one", static_cast<CmString*>(copy->getObjectAt(0))->text());
    EXPECT_TRUE(multi->isEqual(copy));
    EXPECT_TRUE(copy->isEqual(multi));
    // Only the clone's second string changes, which shows that equality looks at the contents of
    // the targets.
    static_cast<CmString*>(copy->getObjectAt(1))->assign("changed");
    EXPECT_FALSE(multi->isEqual(copy));
    EXPECT_EQ(nullptr, multi->getObjectAt(2));
    copy->release();
}

// Asks the multi-preset which targets changed while its change is delivered.
class ChangeReader : public CmObject
{
public:
    void update(CmObject* subject, int32) override
    {
        // Asked from inside update because the set of changed targets is filled only while a
        // delivery runs. The cast relies on the reader being attached to nothing but a
        // multi-preset.
        CmArray changed;
        if (static_cast<FMultiPreset*>(subject)->getChangedObjects(changed))
            for (int32 i = 0; i < changed.getCount(); ++i)
                seen.push_back(changed.at(i));
    }
    std::vector<CmObject*> seen;
};

TEST_F(FMultiPresetTest, ChangedTargetsAreKnownDuringOneDelivery)
{
    ChangeReader reader;
    multi->addDependent(&reader);
    CmArray none;
    EXPECT_FALSE(multi->getChangedObjects(none));
    // Two changes of one target before the delivery end up as a single entry, and the untouched
    // first string does not appear.
    second->changed(1);
    second->changed(1);
    dependencies.deliverDeferredChanges();
    ASSERT_EQ(1u, reader.seen.size());
    EXPECT_EQ(second, reader.seen[0]);
    // Emptied once the delivery is done.
    CmArray after;
    EXPECT_FALSE(multi->getChangedObjects(after));
    // The reader is a local, while the multi-preset lives on until TearDown, so it must be
    // detached here.
    multi->removeDependent(&reader);
}

TEST_F(FMultiPresetTest, ReplaceObjectsAppliesACopyPartByPart)
{
    auto* copy = static_cast<FMultiPreset*>(multi->clone());
    Listener watcher;
    // Not part of the multi-preset; it merely shares the first target.
    FPresetPointer elsewhere(first, &watcher);
    multi->replaceObjects(copy, nullptr);
    EXPECT_EQ(copy->getObjectAt(0), multi->getObjectAt(0));
    EXPECT_EQ(copy->getObjectAt(1), multi->getObjectAt(1));
    // Another pointer to the old first target follows it too.
    EXPECT_EQ(copy->getObjectAt(0), elsewhere.getObject());
    ASSERT_EQ(1u, watcher.heard.size());

    // A source of another size, or a copy as receiver, changes nothing.
    FMultiPreset small;
    // The empty source has 0 objects against 2 in the receiver, so the sizes do not match.
    multi->replaceObjects(&small, nullptr);
    EXPECT_EQ(copy->getObjectAt(0), multi->getObjectAt(0));
    elsewhere.setObject(nullptr);
    copy->release();
}

TEST_F(FMultiPresetTest, ReplaceAtTakesOverTheNewObject)
{
    auto* replacement = new CmString("three");
    multi->replaceAt(1, replacement);
    EXPECT_EQ(replacement, multi->getObjectAt(1));
    // The count stays at 1 although the multi-preset now holds the object: the caller's reference
    // was handed over and must not be released here.
    EXPECT_EQ(1, replacement->getRefCount());
    // Index 5 lies past the two entries, so the list neither grows nor changes.
    multi->replaceAt(5, new CmString("ignored"));
    EXPECT_EQ(2, multi->countObjects());
}

TEST_F(FMultiPresetTest, FormsRoundTripACopy)
{
    auto* copy = static_cast<FMultiPreset*>(multi->clone());
    FMemoryStream stream;
    {
        FNewArchive out(&stream, true);
        ASSERT_TRUE(out.writeObject(copy));
    }
    stream.seek(0, FStreamer::kSeekSet);
    {
        FNewArchive in(&stream, false);
        CmObject* read = in.readObject("FMultiPreset");
        ASSERT_NE(nullptr, read);
        EXPECT_TRUE(static_cast<FMultiPreset*>(read)->isCopy());
        EXPECT_TRUE(read->isEqual(copy));
        read->release();
    }

    auto* set = new FAttributes;
    ASSERT_TRUE(multi->storeAttributes(*set));
    FMultiPreset restored;
    ASSERT_TRUE(restored.restoreAttributes(*set));
    EXPECT_FALSE(restored.isCopy());
    // The attributes lead back to the very same string, not to a clone, and the result is no copy
    // either.
    EXPECT_EQ(first, restored.getObjectAt(0));
    auto* empty = new FAttributes;
    EXPECT_FALSE(restored.restoreAttributes(*empty));
    empty->release();
    set->release();
    copy->release();
}
