// The tree viewer's selection: entries stored in selection order, iterated
// as what they stand for.
#include <gtest/gtest.h>

#include <vector>

#include "core/FDependencies.h"
#include "core/GModel.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"

namespace {

// Counts the notices the owner hears.
class Owner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // Counts message 1 alone; other messages leave the number as it is.
    void update(CmObject*, int32 message) override { notices += message == 1 ? 1 : 0; }
    int32 notices = 0;
};

// Maps every data object to one stand-in object.
class MappingInformer : public GTreeInformer
{
public:
    MappingInformer(GTree* tree, CmObject* standIn) : GTreeInformer(tree, 0), standIn(standIn) {}
    CmObject* getSelectionObject(CmObject*) override { return standIn; }
    CmObject* standIn;
};

class GTreeSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Flags 0 mean that entries refer to their data objects without holding a reference, so
        // the model must outlive the tree.
        tree = new GTree("Root", nullptr, 0);
        plain = tree->addEntry(tree->getRoot(), "plain");
        withData = tree->addEntry(tree->getRoot(), model, nullptr);
    }
    void TearDown() override
    {
        // Notices still waiting are delivered while tree and model exist; after the releases they
        // could refer to destroyed objects. The tree then goes before the model its entry points
        // to.
        FDependencies::instance()->deliverDeferredChanges();
        tree->release();
        model->release();
    }
    static std::vector<CmObject*> iterate(CmContainer& container)
    {
        std::vector<CmObject*> out;
        // The iterator is a heap object that belongs to the caller, and its next returns null at
        // the end.
        CmIterator* it = container.newIterator();
        while (CmObject* object = it->next())
            out.push_back(object);
        delete it;
        return out;
    }

    GModel* model = new GModel("model");
    GTree* tree = nullptr;
    GTreeEntry* plain = nullptr;
    GTreeEntry* withData = nullptr;
};

TEST_F(GTreeSelectionTest, AnEntrySelectedTwiceIsKeptOnce)
{
    GTreeSelection selection;
    EXPECT_TRUE(selection.add(plain));
    // A duplicate and a null are both turned down with false and leave the count at 1.
    EXPECT_FALSE(selection.add(plain));
    EXPECT_FALSE(selection.add(nullptr));
    EXPECT_EQ(selection.getCount(), 1);
    EXPECT_TRUE(selection.remove(plain));
    EXPECT_FALSE(selection.remove(plain));
    EXPECT_EQ(selection.getCount(), 0);
}

TEST_F(GTreeSelectionTest, ContainsAnEntryByItselfAndByItsDataObject)
{
    GTreeSelection selection;
    selection.add(withData);
    EXPECT_TRUE(selection.containsEqual(withData));
    // The selection stores the entry, yet asking for its data object succeeds as well.
    EXPECT_TRUE(selection.containsEqual(model));
    EXPECT_FALSE(selection.containsEqual(plain));
    EXPECT_FALSE(selection.containsEqual(nullptr));
}

TEST_F(GTreeSelectionTest, IterationYieldsDataObjectsOrTheEntriesThemselves)
{
    GTreeSelection selection;
    selection.add(plain);
    selection.add(withData);
    // An entry without a data object stands for itself; the other one is replaced by its model.
    EXPECT_EQ(iterate(selection), (std::vector<CmObject*>{plain, model}));
    // This second kind of iterator yields the stored entries unchanged, in the order they were
    // selected.
    CmIterator* items = selection.newItemIterator();
    EXPECT_EQ(items->next(), plain);
    EXPECT_EQ(items->next(), withData);
    delete items;
}

TEST_F(GTreeSelectionTest, TheInformersMappingChangesWhatIsIteratedNotWhatIsStored)
{
    auto* standIn = new GModel("stand-in");
    auto* informer = new MappingInformer(tree, standIn);
    {
        // The block ends the viewer's life before the informer it uses is released.
        GTreeViewer viewer(URect(0, 0, 100, 100), informer, 0);
        GTreeSelection* selection = viewer.getTreeSelection();
        ASSERT_NE(selection, nullptr);
        selection->add(withData);
        EXPECT_EQ(iterate(*selection), (std::vector<CmObject*>{standIn}));
        EXPECT_EQ(selection->getFirstEntry(), withData);
    }
    informer->release();
    standIn->release();
}

TEST_F(GTreeSelectionTest, NoticesReachTheOwnerOnceAndNotForEmptyingAnEmptySelection)
{
    Owner owner;
    GTreeSelection selection(&owner);
    selection.removeAll();
    // Change notices may be deferred, so they are delivered before the count is read; otherwise 0
    // would prove nothing.
    FDependencies::instance()->deliverDeferredChanges();
    EXPECT_EQ(owner.notices, 0);
    // While inactive the selection collects changes silently. The two additions lead to a single
    // notice when it is made active again.
    selection.setActive(false);
    selection.add(plain);
    selection.add(withData);
    selection.setActive(true);
    EXPECT_EQ(owner.notices, 1) << "resuming notifies once";
}

}  // namespace
