/*
 * Checks how a tree and its informer work together: the informer supplies names, children and
 * permissions for data objects, and passes entry changes on to its viewers. Constructing an
 * informer with a tree links the two and takes a reference on the tree. Tests then add entries for
 * model objects and either question the tree, which consults the informer, or report a change
 * through entryChanged and look at the notices and the new order. Stack objects are declared as
 * tree, informer, viewer, so that they are destroyed in the opposite order.
 */
#include <gtest/gtest.h>

#include "containers/CmLinkedList.h"
#include "editing/GSelection.h"
#include "editing/GTreeObjectsInformer.h"
#include "editing/GViewer.h"
#include "editing/TreeTestSupport.h"

namespace {

// A viewer stand-in: records every notice with the entry's transient flags.
struct RecordingViewer : CmObject
{
    CmObject* clone() const override { return nullptr; }
    void update(CmObject* changed, int32 message) override
    {
        // The cast is unchecked, so this viewer can only serve an informer that reports tree
        // entries as the changed object.
        auto* entry = static_cast<GTreeEntry*>(changed);
        // The flags are copied at the moment of the notice, because they are raised just around
        // it; reading the entry afterwards would show them cleared.
        notices.push_back({message, entry->getFlags() & (GTreeEntry::kPlaceChanging | GTreeEntry::kReloading)});
    }
    struct Notice
    {
        int32 message;
        int32 transient;
        bool operator==(const Notice&) const = default;
    };
    std::vector<Notice> notices;
};

}  // namespace

TEST(GTreeInformer, APlainInformerMakesANamedTreeWork)
{
    GTree tree("Top", nullptr, 0);
    GTreeInformer informer(&tree, 0);
    EXPECT_EQ(tree.getInformer(), &informer);
    GModel model("model");
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), &model, nullptr);
    EXPECT_FALSE(entry->hasFlag(GTreeEntry::kMayHaveEntries));  // canHaveChildren is false
    EXPECT_STREQ(tree.getEntryName(entry), "model");
    EXPECT_TRUE(tree.canInsert(tree.getRoot(), &model));
    EXPECT_TRUE(tree.canRemove(entry, false));
    GTreeEntry* named = tree.addEntry(tree.getRoot(), "named");
    EXPECT_TRUE(tree.canMove(entry, named));
    CmLinkedList objects;
    // The model lives on the stack, so the list must not take ownership of it.
    objects.setOwnership(CmContainer::kNotOwned);
    objects.add(&model);
    GTreeEntry* holder = tree.addEntry(tree.getRoot(), &model, nullptr);
    EXPECT_FALSE(tree.addObjects(holder, &objects));  // insertObjects refuses
}

TEST(GTreeInformer, TheNoDraggingFlagRefusesEveryMove)
{
    GTree tree("Top", nullptr, 0);
    GTreeInformer informer(&tree, GTreeInformer::kNoDragging);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(tree.getRoot(), "b");
    // With flags 0 the same kind of move is allowed; the flag alone makes the difference here.
    EXPECT_FALSE(tree.canMove(a, b));
}

TEST(GTreeInformer, ACombinedInformerWithoutMembersNeverLoads)
{
    GTree tree("Top", nullptr, 0);
    GTreeObjectsInformer informer(&tree, 0);
    GModel model("model");
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), &model, nullptr);
    // Without members the answer is 0, a final no, rather than the negative value that means
    // unknown.
    EXPECT_EQ(informer.hasChildren(&model, false), 0);
    EXPECT_TRUE(informer.isEntryVisible(entry));
    EXPECT_STREQ(informer.getName(&model), "model");
    // The flag says there may be children, yet the informer's final 0 settles the question without
    // a load.
    entry->setFlag(GTreeEntry::kMayHaveEntries, true);
    EXPECT_FALSE(tree.hasSubEntries(entry, false));
    EXPECT_FALSE(informer.addInformer(nullptr));
    auto* member = new TestInformer(nullptr);
    GModel* folder = member->folder("f", {"x"});
    EXPECT_TRUE(informer.addInformer(member));
    EXPECT_EQ(informer.hasChildren(folder, false), 0);  // the member does not know
    // The member's yes is enough for the combined informer, even though the count of children
    // above stays 0.
    EXPECT_TRUE(informer.canHaveChildren(folder, nullptr));
}

TEST(GTreeInformer, DestroyingTheInformerClearsTheTreesLink)
{
    auto* tree = new GTree("Top", nullptr, 0);
    GModel model("model");
    GTreeEntry* entry = tree->addEntry(tree->getRoot(), &model, nullptr);
    {
        GTreeInformer informer(tree, 0);
        EXPECT_STREQ(tree->getEntryName(entry), "model");
        // One reference from creating the tree and one held by the informer.
        EXPECT_EQ(tree->getRefCount(), 2);
    }
    EXPECT_EQ(tree->getInformer(), nullptr);
    // The tree outlives its informer. With the link cleared it has nobody to ask for the name of a
    // data object, so the name is null.
    EXPECT_EQ(tree->getEntryName(entry), nullptr);
    tree->release();
}

TEST(GTreeInformer, AChangedNameMovesTheEntryAndTheViewersSeeItMove)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    TestInformer informer(&tree);
    RecordingViewer viewer;
    informer.addViewer(&viewer);
    GModel* a = informer.make("a");
    GModel* b = informer.make("b");
    tree.addEntry(tree.getRoot(), a, nullptr);
    tree.addEntry(tree.getRoot(), b, nullptr);
    // Renaming a to c means its entry belongs behind b; entryChanged has to do the move.
    a->setName("c");
    EXPECT_TRUE(informer.entryChanged(a, true, false));
    EXPECT_EQ(childNames(&tree, tree.getRoot()), (std::vector<std::string>{"b", "c"}));
    ASSERT_EQ(viewer.notices.size(), 1u);
    // The one notice arrives with the place-changing flag raised, so a viewer can tell a move from
    // a plain redraw. The next check shows that the flag is gone once the call returns.
    EXPECT_EQ(viewer.notices[0], (RecordingViewer::Notice{GTreeInformer::kRedrawNotice, GTreeEntry::kPlaceChanging}));
    EXPECT_FALSE(tree.findEntry(a)->hasFlag(GTreeEntry::kPlaceChanging));
    // A change that keeps the place is announced without the flag.
    viewer.notices.clear();
    informer.entryChanged(a, false, false);
    EXPECT_EQ(viewer.notices, (std::vector<RecordingViewer::Notice>{{0, 0}}));
    // An object without an entry in the tree, like a null one, yields false.
    GModel stranger("x");
    EXPECT_FALSE(informer.entryChanged(&stranger, true, true));
    EXPECT_FALSE(informer.entryChanged(nullptr, true, true));
    // The viewer is destroyed before the informer, so it has to be taken off the informer's list
    // first.
    informer.removeViewer(&viewer);
}

TEST(GTreeInformer, ReloadingALoadedEntryAnnouncesItFirst)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    RecordingViewer viewer;
    informer.addViewer(&viewer);
    GModel* folder = informer.folder("f", {"x"});
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), folder, nullptr);
    tree.setExpanded(entry, true);
    // The tree does not notice this addition; the entry, loaded when it was expanded, keeps
    // showing x alone until it is reloaded.
    informer.folders[folder].push_back(informer.make("y"));
    EXPECT_TRUE(informer.entryChanged(entry, false, true));
    // The first notice comes before the children are replaced, with the reloading flag raised; the
    // second reports the new size after the flag is cleared.
    EXPECT_EQ(viewer.notices, (std::vector<RecordingViewer::Notice>{{0, GTreeEntry::kReloading},
                                                                    {GTreeInformer::kSizeNotice, 0}}));
    EXPECT_EQ(childNames(&tree, entry), (std::vector<std::string>{"x", "y"}));
    // The reload replaces the children but keeps the entry open.
    EXPECT_TRUE(entry->hasFlag(GTreeEntry::kExpanded));
    informer.removeViewer(&viewer);
}

TEST(GTreeInformer, TheDefaultOrderPutsFoldersFirstAndFoldsCase)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    TestInformer informer(&tree);
    for (GModel* model : {informer.make("b"), informer.make("C"), informer.folder("z", {}), informer.make("a")})
        tree.addEntry(tree.getRoot(), model, nullptr);
    // The folder z leads although its name sorts last, and C follows b because case is ignored; by
    // character code it would precede a. Without an informer, a sorted tree puts folders last
    // instead.
    EXPECT_EQ(childNames(&tree, tree.getRoot()), (std::vector<std::string>{"z", "a", "b", "C"}));
}

TEST(GTreeInformer, FindObjectOfKindLooksUpwards)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* top = informer.make("top");
    GTreeEntry* outer = tree.addEntry(tree.getRoot(), top, nullptr);
    GTreeEntry* inner = tree.addEntry(outer, "plain");
    // The inner entry has no data object, so the search climbs to the outer one and returns its
    // model.
    EXPECT_EQ(informer.findObjectOfKind(inner, "GModel"), top);
    // The tree itself is not found, although it is the parent of the root: the search looks at the
    // data objects of entries.
    EXPECT_EQ(informer.findObjectOfKind(inner, "GTree"), nullptr);
    EXPECT_EQ(informer.findObjectOfKind(nullptr, "GModel"), nullptr);
}

TEST(GTreeInformer, SelectedObjectsComeFromTheViewersSelections)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* one = informer.make("one");
    GModel* two = informer.make("two");
    GTreeEntry* first = tree.addEntry(tree.getRoot(), one, nullptr);
    GTreeEntry* second = tree.addEntry(tree.getRoot(), two, nullptr);
    GViewer a(URect(0, 0, 10, 10), nullptr);
    GViewer b(URect(0, 0, 10, 10), nullptr);
    informer.addViewer(&a);
    informer.addViewer(&b);
    a.getSelection()->add(first);
    b.getSelection()->add(first);
    b.getSelection()->add(second);

    CmLinkedList found;
    found.setOwnership(CmContainer::kNotOwned);
    // A null viewer means the selections of both viewers are gathered. They hold three items, but
    // the first entry is selected in both, so two objects result.
    EXPECT_TRUE(informer.getSelectedObjects(&found, true, nullptr));
    EXPECT_EQ(found.getCount(), 2);  // each once
    EXPECT_EQ(found.at(0), one);
    // The result tells whether something was added, and both objects are already in the list.
    EXPECT_FALSE(informer.getSelectedObjects(&found, true, nullptr));  // nothing new
    CmLinkedList entries;
    entries.setOwnership(CmContainer::kNotOwned);
    // Passing false collects the entries instead of their data objects, here from one viewer
    // alone.
    EXPECT_TRUE(informer.getSelectedObjects(&entries, false, &a));
    EXPECT_EQ(entries.getCount(), 1);
    EXPECT_EQ(entries.at(0), first);
    // The list already holds the first entry, so the tree adds just the second and the count
    // becomes 2.
    EXPECT_TRUE(tree.getSelectedEntries(&entries));
    EXPECT_EQ(entries.getCount(), 2);
    informer.removeViewer(&a);
    informer.removeViewer(&b);
}
