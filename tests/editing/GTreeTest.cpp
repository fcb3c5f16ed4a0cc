/*
 * Tests the tree itself: adding, sorting, finding, moving and removing entries, loading children
 * on demand, and who holds the data objects. Most tests build a tree on the stack, fill it by
 * addEntry and compare the names or ids of the children with a list. Where data objects are
 * involved, a TestInformer makes them, names them, supplies their children and counts the requests
 * for children. Behaviour that depends on flags is covered by tables of cases, each run on a new
 * tree so that ids, flags and request counts start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "containers/CmLinkedList.h"
#include "editing/TreeTestSupport.h"

namespace {

struct NotOwningList : CmLinkedList
{
    // Lists passed to the tree merely name entries the tree already holds, so they must not
    // release them.
    NotOwningList() { setOwnership(kNotOwned); }
};

// Gives the ids in sibling order. As ids grow with each added entry, they reveal the order of
// insertion even among entries with equal names.
std::vector<int32> childIds(GTreeEntry* parent)
{
    std::vector<int32> ids;
    for (GTreeEntry* sub = parent->getFirstSubEntry(); sub; sub = sub->getNextSibling())
        ids.push_back(sub->getId());
    return ids;
}

}  // namespace

TEST(GTree, ANewTreeHasARootWithTheDefaultFlags)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* root = tree.getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getFlags(), 0x260);
    // The root's parent is the tree object and not null, so code that climbs by getParent meets
    // the tree after the root.
    EXPECT_EQ(root->getParent(), &tree);
    EXPECT_EQ(root->getTree(), &tree);
    EXPECT_EQ(root->getDepth(), 0);
    EXPECT_STREQ(tree.getEntryName(root), "Top");
    // Making the root leaves the last id at 0, so the first entry added gets 1.
    EXPECT_EQ(tree.getLastId(), 0);
}

TEST(GTree, EntriesHoldTheirDataObjectsAsTheTreeFlagsSay)
{
    struct Case
    {
        uint32 treeFlags;
        int32 countWhileHeld;
        uint16 entryBits;
    };
    // The expected counts leave out the test's extra reference, hence the + 1 below. With flags 0
    // the entry adds none (1 + 1 = 2); with kSharesData it adds its own (2 + 1 = 3), and combining
    // it with kOwnsData changes nothing.
    for (const Case& c : {Case{0, 1, 0}, Case{GTree::kSharesData, 2, GTreeEntry::kHoldsData},
                          Case{GTree::kSharesData | GTree::kOwnsData, 2, GTreeEntry::kHoldsData}})
    {
        auto* model = new GModel("m");
        model->addRef();  // the test's own reference survives the tree
        {
            GTree tree("Top", nullptr, c.treeFlags);
            GTreeEntry* entry = tree.addEntry(tree.getRoot(), model, nullptr);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(model->getRefCount(), c.countWhileHeld + 1) << c.treeFlags;
            EXPECT_EQ(entry->getFlags() & GTreeEntry::kHoldsData, c.entryBits);
        }
        // In all three cases the tree gives back exactly what it took: the creation reference and
        // the extra one remain, and the two releases drop them.
        EXPECT_EQ(model->getRefCount(), 2) << c.treeFlags;
        model->release();
        model->release();
    }
    // With 0x1 alone the entry takes over the caller's reference.
    auto* owned = new GModel("owned");
    // The second reference lets the model survive the tree. The entry takes over one of the two
    // without raising the count, so it stays 2 and falls to 1 with the tree.
    owned->addRef();
    {
        GTree tree("Top", nullptr, GTree::kOwnsData);
        tree.addEntry(tree.getRoot(), owned, nullptr);
        EXPECT_EQ(owned->getRefCount(), 2);
    }
    EXPECT_EQ(owned->getRefCount(), 1);
    owned->release();
}

TEST(GTree, IdsKeepIncreasingAndAreNeverReused)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(tree.getRoot(), "b");
    EXPECT_EQ(a->getId(), 1);
    EXPECT_EQ(b->getId(), 2);
    EXPECT_TRUE(tree.removeEntry(b));
    GTreeEntry* c = tree.addEntry(tree.getRoot(), "c");
    // The id 2 became free with the removal of b, yet the next entry gets 3, so an old id cannot
    // come to mean a different entry.
    EXPECT_EQ(c->getId(), 3);
    EXPECT_EQ(tree.findEntryById(3), c);
    EXPECT_EQ(tree.findEntryById(2), nullptr);
    EXPECT_NE(tree.getFlags() & GTree::kModified, 0u);
}

TEST(GTree, AddEntryAtAnIndexAndRefusesOneBeyondTheEnd)
{
    GTree tree("Top", nullptr, 0);
    tree.addEntry(tree.getRoot(), "a");
    tree.addEntry(tree.getRoot(), "c");
    EXPECT_NE(tree.addEntry(tree.getRoot(), "b", 1), nullptr);
    // An index equal to the number of children, here 3, appends; 9 lies beyond the end and is
    // refused.
    EXPECT_NE(tree.addEntry(tree.getRoot(), "d", 3), nullptr);
    EXPECT_EQ(tree.addEntry(tree.getRoot(), "x", 9), nullptr);
    EXPECT_EQ(childNames(&tree, tree.getRoot()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(tree.getLastId(), 5);  // the refused entry still drew an id
}

TEST(GTree, SortedInsertionFollowsTheTreeRules)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> names;  // "+" prefix: a folder, "!" not movable
        bool descending;
        std::vector<std::string> expected;
    };
    // The rows show the order of the criteria: entries that cannot be moved come first, then plain
    // entries before folders, then names, with an empty name at the end. A descending sort turns
    // the names around within each group but leaves folders last, so a, b, c, d with folders a and
    // c gives d, b, c, a.
    const Case cases[] = {
        {"names", {"b", "c", "a"}, false, {"a", "b", "c"}},
        {"folders last", {"+a", "b", "+c", "d"}, false, {"b", "d", "a", "c"}},
        {"unmovable first", {"a", "!b", "c"}, false, {"b", "a", "c"}},
        {"descending names", {"a", "c", "b"}, true, {"c", "b", "a"}},
        {"descending keeps folders last", {"+a", "b", "+c", "d"}, true, {"d", "b", "c", "a"}},
        {"empty name last", {"", "a"}, false, {"a", ""}},
    };
    for (const Case& c : cases)
    {
        GTree tree("Top", nullptr, GTree::kSorted);
        GTreeEntry* root = tree.getRoot();
        // A negative sort key stands for descending order, and it must be set before the first
        // insertion for every entry to be placed by it.
        if (c.descending)
            root->setSortKey(-1);
        for (const std::string& label : c.names)
        {
            std::string name = label;
            // Built by hand because addEntry would place the entry at once, before the flags and
            // name that decide its position are set.
            auto* entry = new GTreeEntry(&tree, nullptr, root, nullptr);
            entry->setFlag(GTreeEntry::kMayHaveEntries, false);
            if (!name.empty() && name[0] == '+')
            {
                entry->setFlag(GTreeEntry::kMayHaveEntries, true);
                name.erase(0, 1);
            }
            if (!name.empty() && name[0] == '!')
            {
                entry->setFlag(GTreeEntry::kMovable, false);
                name.erase(0, 1);
            }
            entry->setName(name.c_str());
            ASSERT_TRUE(tree.insertEntry(root, entry)) << c.what;
        }
        EXPECT_EQ(childNames(&tree, root), c.expected) << c.what;
    }
}

TEST(GTree, AnEntryEqualToItsSiblingsLandsAfterAllOfThem)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    GTreeEntry* root = tree.getRoot();
    for (const char* name : {"same", "z", "same", "a", "same"})
        tree.addEntry(root, name);
    // Ids are drawn in the order of the loop: 1, 3 and 5 for the equal names, 2 for z and 4 for a.
    // The equal ones keep the order in which they were added.
    EXPECT_EQ(childIds(root), (std::vector<int32>{4, 1, 3, 5, 2}));
}

TEST(GTree, FortyEntriesSortStablyAndMoreByTheArraySort)
{
    // The two counts lie on either side of a change of method: up to 40 children the sort keeps
    // equal entries in order, while with 41 only the order of the names is checked.
    for (int32 count : {40, 41})
    {
        GTree tree("Top", nullptr, 0);
        GTreeEntry* root = tree.getRoot();
        for (int32 i = 0; i < count; ++i)
            tree.addEntry(root, i % 2 ? "b" : "a")->setFlag(GTreeEntry::kMayHaveEntries, false);
        // Set after the entries were added, so they stand in alternating order a, b, a, b until
        // the call to sort.
        root->setFlag(GTreeEntry::kSorted, true);
        tree.sort();
        std::vector<std::string> names = childNames(&tree, root);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << count;
        if (count == 40)
        {
            // Equal entries keep their former order.
            std::vector<int32> ids = childIds(root);
            // Names alternate and ids start at 1, so the twenty a entries have the ids 1, 3, up to
            // 39 and the b entries 2, 4, up to 40. If both halves still rise, equal entries have
            // not been swapped.
            EXPECT_TRUE(std::is_sorted(ids.begin(), ids.begin() + 20));
            EXPECT_TRUE(std::is_sorted(ids.begin() + 20, ids.end()));
        }
    }
}

TEST(GTree, ManyEntriesOfDataObjectsSortAsTheInformerSaysInBothDirections)
{
    GTree* tree = new GTree("Top", nullptr, 0);
    auto* informer = new TestInformer(tree);
    // The informer's reference now keeps the tree alive on its own, and releasing the informer at
    // the end lets go of the tree too.
    tree->release();
    GTreeEntry* root = tree->getRoot();
    char name[8];
    for (int32 i = 0; i < 60; ++i)
    {
        // As 37 and 60 have no common factor, i * 37 % 60 meets each number from 0 to 59 once, in
        // a scrambled order: m00, m37, m14 and so on.
        std::snprintf(name, sizeof(name), "m%02d", (i * 37) % 60);
        tree->addEntry(root, informer->make(name), nullptr)->setFlag(GTreeEntry::kMayHaveEntries, false);
    }
    root->setFlag(GTreeEntry::kSorted, true);
    // Sorting the same children first up and then down also checks that an already sorted list can
    // be turned around.
    for (const int16 key : {int16(1), int16(-1)})
    {
        root->setSortKey(key);
        root->sortSubEntries(tree);
        std::vector<std::string> names = childNames(tree, root);
        ASSERT_EQ(names.size(), 60u);
        if (key > 0)
            EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        else
            EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
    }
    informer->release();
}

TEST(GTree, ReversingNegatesTheSortKeyAndTheOrder)
{
    GTree tree("Top", nullptr, GTree::kSorted);
    GTreeEntry* root = tree.getRoot();
    root->setSortKey(1);
    for (const char* name : {"b", "a", "c"})
        tree.addEntry(root, name);
    root->reverseSubEntries();
    // The key changes sign along with the order, so later insertions follow the new direction: bb
    // then lands between c and b instead of breaking the order.
    EXPECT_EQ(root->getSortKey(), -1);
    EXPECT_EQ(root->getSortColumn(), 0);
    EXPECT_EQ(childNames(&tree, root), (std::vector<std::string>{"c", "b", "a"}));
    tree.addEntry(root, "bb");
    EXPECT_EQ(childNames(&tree, root), (std::vector<std::string>{"c", "bb", "b", "a"}));
}

TEST(GTree, SetNameIsRefusedForAnEntryWithADataObject)
{
    GTree tree("Top", nullptr, 0);
    GModel model("m");
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), &model, nullptr);
    // An entry with a data object takes its display name from the informer, so a name of its own
    // is refused and stays null.
    EXPECT_FALSE(entry->setName("x"));
    EXPECT_EQ(entry->getName(), nullptr);
    GTreeEntry* named = tree.addEntry(tree.getRoot(), "n");
    EXPECT_TRUE(named->setName("renamed"));
    EXPECT_STREQ(named->getName(), "renamed");
    // Without an informer a data object has no display name.
    EXPECT_EQ(tree.getEntryName(entry), nullptr);
}

TEST(GTree, FindEntryByPath)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(a, "b");
    // Without a start entry the path must begin with the root's name; with one, as in the third
    // call, it is relative to that entry and leaves its name out.
    EXPECT_EQ(tree.findEntryByPath("Top", '/', nullptr, false), tree.getRoot());
    EXPECT_EQ(tree.findEntryByPath("Top/a/b", '/', nullptr, false), b);
    EXPECT_EQ(tree.findEntryByPath("b", '/', a, false), b);
    EXPECT_EQ(tree.findEntryByPath("Top/x", '/', nullptr, false), nullptr);
    EXPECT_EQ(tree.findEntryByPath("Other/a", '/', nullptr, false), nullptr);
    EXPECT_EQ(tree.findEntryByPath("", '/', nullptr, false), nullptr);
    FString path;
    EXPECT_TRUE(tree.getPath(b, path, '/', nullptr));
    // getPath omits the entry it starts from, which is the root when none is given. The result a/b
    // therefore lacks the leading Top that findEntryByPath expects when called without a start
    // entry.
    EXPECT_STREQ(path.text(), "a/b");
    EXPECT_TRUE(tree.getPath(b, path, ':', a));
    EXPECT_STREQ(path.text(), "b");
}

TEST(GTree, RemovingEntriesOfTwoParentsRemovesNothing)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(tree.getRoot(), "b");
    GTreeEntry* a1 = tree.addEntry(a, "a1");
    NotOwningList list;
    list.add(b);
    list.add(a1);
    // The two entries have different parents, so the whole call is refused; b stays as well, and
    // all four entries (Top, a, b, a1) are still counted.
    EXPECT_FALSE(tree.removeEntriesDirect(&list));
    EXPECT_EQ(tree.countEntries(GTreeIterator::kEveryEntry), 4);
    NotOwningList siblings;
    siblings.add(a);
    siblings.add(b);
    EXPECT_TRUE(tree.removeEntriesDirect(&siblings));
    // Removing a takes a1 along with it, so the root alone is left.
    EXPECT_EQ(tree.countEntries(GTreeIterator::kEveryEntry), 1);
    EXPECT_EQ(tree.getRoot()->getSubEntries(), nullptr);  // the emptied list is gone
}

TEST(GTree, TheRootIsNeverRemoved)
{
    GTree tree("Top", nullptr, 0);
    EXPECT_FALSE(tree.removeEntry(tree.getRoot()));
    EXPECT_FALSE(tree.removeEntry(nullptr));
    EXPECT_FALSE(tree.canRemove(tree.getRoot(), false));
}

TEST(GTree, MovesKeepTheTreeWhole)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* a = tree.addEntry(tree.getRoot(), "a");
    GTreeEntry* b = tree.addEntry(tree.getRoot(), "b");
    GTreeEntry* a1 = tree.addEntry(a, "a1");
    // The target lies inside the branch to be moved. Linking a below its own child would cut the
    // branch off from the root and form a loop, so both the query and the move itself say no.
    EXPECT_FALSE(tree.canMove(a, a1));
    EXPECT_FALSE(tree.moveEntry(a, a1));  // below itself
    EXPECT_FALSE(tree.moveEntry(a, a));
    EXPECT_EQ(a1->getParent(), a);
    EXPECT_TRUE(tree.canMove(a1, b));
    EXPECT_TRUE(tree.moveEntry(a1, b));
    EXPECT_EQ(a1->getParent(), b);
    EXPECT_FALSE(a->hasSubEntries());
    EXPECT_EQ(walkNames(&tree, GTreeIterator::kEveryEntry),
              (std::vector<std::string>{"Top", ".a", ".b", "..a1"}));
    // Clearing this flag on the target closes it to moves and insertions alike.
    a->setFlag(GTreeEntry::kAcceptsEntries, false);
    EXPECT_FALSE(tree.canMove(b, a));
    EXPECT_FALSE(tree.canInsert(a, nullptr));
}

TEST(GTree, LazyLoadingAsksTheInformerOnce)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> children;
        bool refuse;
        bool expands;
        uint16 loadedBit;
        int32 requestsAfterTwo;
    };
    // The last number counts requests after two attempts to expand. An answer, even an empty one,
    // marks the entry as loaded, so the second attempt does not ask again. A refusal leaves it
    // unloaded, so the second attempt asks once more, giving 2.
    const Case cases[] = {
        {"children", {"x", "y"}, false, true, GTreeEntry::kLoaded, 1},
        {"empty answer", {}, false, false, GTreeEntry::kLoaded, 1},
        {"refused", {"x"}, true, false, 0, 2},
    };
    for (const Case& c : cases)
    {
        GTree tree("Top", nullptr, 0);
        TestInformer informer(&tree);
        GModel* folder = informer.folder("f", c.children);
        informer.refuseLoading = c.refuse;
        GTreeEntry* entry = tree.addEntry(tree.getRoot(), folder, nullptr);
        // The result tells whether the entry is open afterwards; one that loads no children stays
        // closed and yields false.
        EXPECT_EQ(tree.setExpanded(entry, true), c.expands) << c.what;
        EXPECT_EQ(tree.setExpanded(entry, true), c.expands) << c.what;
        EXPECT_EQ(entry->hasFlag(GTreeEntry::kExpanded), c.expands) << c.what;
        EXPECT_EQ(entry->getFlags() & GTreeEntry::kLoaded, c.loadedBit) << c.what;
        EXPECT_EQ(informer.requests, c.requestsAfterTwo) << c.what;
    }
}

TEST(GTree, LoadedObjectsFollowTheResultFlags)
{
    struct Case
    {
        uint32 treeFlags;
        int32 resultFlags;
        bool sorted;
        std::vector<std::string> order;
    };
    // Result flag 0x1 reverses the tree's own setting: a sorted tree leaves this entry unsorted,
    // and an unsorted tree sorts it. Flag 0x2 marks the entry as sorted but keeps the order of
    // delivery, c, a, b, so the informer has to deliver the objects in their proper order itself.
    const Case cases[] = {
        {GTree::kSorted, 0, true, {"a", "b", "c"}},
        {GTree::kSorted, 0x2, true, {"c", "a", "b"}},
        {GTree::kSorted, 0x1, false, {"c", "a", "b"}},
        {0, 0x1, true, {"a", "b", "c"}},
        {0, 0, false, {"c", "a", "b"}},
    };
    for (const Case& c : cases)
    {
        GTree tree("Top", nullptr, c.treeFlags);
        TestInformer informer(&tree);
        informer.subFlags = c.resultFlags;
        GModel* folder = informer.folder("f", {"c", "a", "b"});
        GTreeEntry* entry = tree.addEntry(tree.getRoot(), folder, nullptr, 0);
        ASSERT_TRUE(tree.loadSubEntries(entry));
        EXPECT_EQ(entry->hasFlag(GTreeEntry::kSorted), c.sorted) << c.treeFlags << " " << c.resultFlags;
        EXPECT_EQ(childNames(&tree, entry), c.order) << c.treeFlags << " " << c.resultFlags;
    }
}

TEST(GTree, ExpandingEverythingLoadsTheLazyTreeAndCollapsingKeepsTheRootOpen)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* inner = informer.folder("inner", {"leaf"});
    GModel* outer = informer.folder("outer", {});
    // Only outer is added to the tree below; inner and leaf appear through two successive loads.
    informer.folders[outer].push_back(inner);
    tree.addEntry(tree.getRoot(), outer, nullptr);
    // Each level has to be loaded before the next can be expanded, so one call has to work its way
    // down to the leaf.
    EXPECT_TRUE(tree.setAllExpanded(true));
    EXPECT_EQ(walkNames(&tree, GTreeIterator::kEveryEntry | GTreeIterator::kExpandedOnly),
              (std::vector<std::string>{"Top", ".outer", "..inner", "...leaf"}));
    tree.setAllExpanded(false);
    // Collapsing everything leaves the root open, otherwise the walk through expanded entries
    // would show Top alone and not outer.
    EXPECT_TRUE(tree.getRoot()->hasFlag(GTreeEntry::kExpanded));
    EXPECT_EQ(walkNames(&tree, GTreeIterator::kEveryEntry | GTreeIterator::kExpandedOnly),
              (std::vector<std::string>{"Top", ".outer"}));
    tree.unloadAll();
    // Unloading drops what the informer supplied, inner and leaf, but keeps outer, which was added
    // by hand. Loading everything again brings the count back to 4.
    EXPECT_EQ(tree.countEntries(GTreeIterator::kEveryEntry), 2);
    tree.loadAll();
    EXPECT_EQ(tree.countEntries(GTreeIterator::kEveryEntry), 4);
}

TEST(GTree, HasSubEntriesTrustsAFinalInformerAnswer)
{
    struct Informer : TestInformer
    {
        using TestInformer::TestInformer;
        int32 hasChildren(CmObject*, bool) override { return answer; }
        // A negative answer means the informer does not know, which makes the tree load the
        // children to find out; 0 means there are none.
        int32 answer = -1;
    };
    GTree tree("Top", nullptr, 0);
    Informer informer(&tree);
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), informer.folder("f", {"x"}), nullptr);
    informer.answer = 0;
    EXPECT_FALSE(tree.hasSubEntries(entry, false));
    // The final 0 was accepted without a load, although the folder does have a child.
    EXPECT_EQ(informer.requests, 0);
    informer.answer = -1;
    EXPECT_TRUE(tree.hasSubEntries(entry, false));
    // With the answer unknown the tree had to load, and this one request also serves the next
    // question, since the entry is then loaded.
    EXPECT_EQ(informer.requests, 1);
    EXPECT_FALSE(tree.hasSubEntries(entry, true));  // the leaf is no folder
}

TEST(GTree, QueriesWalkEveryEntry)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* one = informer.make("one");
    GModel* two = informer.make("two");
    GTreeEntry* a = tree.addEntry(tree.getRoot(), one, nullptr);
    GTreeEntry* b = tree.addEntry(a, two, nullptr);
    // Has the same name as the second model but is a different object, so the search below must
    // compare objects and not names.
    GModel twin("two");
    EXPECT_EQ(tree.findEntry(two), b);
    EXPECT_EQ(tree.findEntry(&twin), nullptr);
    // Positions count from the root at 0 and go down before going on to siblings: Top 0, the first
    // model's entry 1, the second's 2. Position 3 is past the end and gives null.
    EXPECT_EQ(tree.indexOf(b, GTreeIterator::kEveryEntry), 2);
    EXPECT_EQ(tree.indexOfObject(two, GTreeIterator::kEveryEntry), 2);
    EXPECT_EQ(tree.getObjectAt(1, GTreeIterator::kEveryEntry), one);
    EXPECT_EQ(tree.getEntryAt(3, GTreeIterator::kEveryEntry), nullptr);
    // The root has no data object, so of the three entries two are counted.
    EXPECT_EQ(tree.countEntries(GTreeIterator::kDataOnly | GTreeIterator::kDeep), 2);
    EXPECT_EQ(a->getChildCount(true), 1);
    EXPECT_EQ(tree.getRoot()->getChildCount(true), 2);
    EXPECT_EQ(tree.getRoot()->countDataObjects(true), 2);
    EXPECT_TRUE(tree.getRoot()->isAncestorOf(b, true));
    // With false only direct children count, and this entry is a grandchild of the root.
    EXPECT_FALSE(tree.getRoot()->isAncestorOf(b, false));
    EXPECT_EQ(a->findSubEntry(two), b);
    EXPECT_TRUE(tree.removeObject(two));
    // The second call finds nothing left to remove and reports false.
    EXPECT_FALSE(tree.removeObject(two));
}

TEST(GTree, ClonesAreRefused)
{
    GTree tree("Top", nullptr, 0);
    GContainerTree containers;
    TestInformer informer(&tree);
    // Trees, entries and informers refer to one another, and clone answers null for each of them,
    // so callers have to be ready for a null result.
    EXPECT_EQ(tree.clone(), nullptr);
    EXPECT_EQ(containers.clone(), nullptr);
    EXPECT_EQ(tree.getRoot()->clone(), nullptr);
    EXPECT_EQ(informer.clone(), nullptr);
}

TEST(GTree, TakeEntriesMovesTheRootOver)
{
    GTree source("Source", nullptr, GTree::kSorted);
    source.addEntry(source.getRoot(), "a");
    GTree target("Target", nullptr, 0);
    // The target's own root gives way to the source's, and the source is left without one. Parent
    // link, sorted flag and last id come along too; had the id stayed at 0, the next entry would
    // get 1, which the moved entry already has.
    target.takeEntries(&source);
    EXPECT_EQ(source.getRoot(), nullptr);
    EXPECT_STREQ(target.getEntryName(target.getRoot()), "Source");
    EXPECT_EQ(target.getRoot()->getParent(), &target);
    EXPECT_EQ(target.getFlags() & GTree::kSorted, uint32(GTree::kSorted));
    EXPECT_EQ(target.getLastId(), 1);
}
