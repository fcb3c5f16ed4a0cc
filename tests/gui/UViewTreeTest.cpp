/*
 * Checks how a view keeps its sub-views: who holds the references, what insertion, removal,
 * reordering, showing and hiding report, how searches walk the tree, and how a view state is
 * stored and read back. The probes write attach, detach and restore lines to a shared log, while
 * the test root collects the rectangles it was asked to redraw. Both fixtures clear the log after
 * their set-up, so a test sees what it caused itself. Adding a view hands a reference to the
 * parent and removing it hands that reference back, which decides who releases what in a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/ViewTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A view class of its own, for the searches by class name.
class BoxView : public UView
{
    // Gives the class its own name for isA and the class searches, and declares clone, which
    // therefore needs the definition below. An exact search for UView passes over the boxes but
    // finds the probes.
    CM_CLASS(BoxView, UView)

public:
    BoxView(const URect& frameRect, const char* viewName) : UView(frameRect, viewName) {}
};

CmObject* BoxView::clone() const
{
    // No test clones a box, so null is enough here; cloning is checked on plain views.
    return nullptr;
}

// static_cast checks nothing, so the list must hold views and nothing else.
Lines namesOf(const CmContainer& list)
{
    Lines names;
    for (int32 i = 0; i < list.getCount(); i++)
        names.push_back(static_cast<UView*>(list.at(i))->getName().text());
    return names;
}

// Walks with getNextSubView instead of an index, so the names come back to front and a wrong
// neighbour would show up here too.
Lines subViewNames(const UView* view)
{
    Lines names;
    for (UView* v = view->getFirstSubView(); v; v = view->getNextSubView(v))
        names.push_back(v->getName().text());
    return names;
}

// Records the change messages an object sends its dependents.
struct ChangeRecorder : CmObject
{
    CmObject* clone() const override { return nullptr; }
    // Keeps the message numbers in the order of arrival; the sender is not looked at.
    void update(CmObject*, int32 message) override { messages.push_back(message); }
    std::vector<int32> messages;
};

// A shown root of 400 × 300 with three sub-views a, b, c (back to front).
struct TreeFixture
{
    TreeFixture()
    {
        root = new TestRoot(URect(0, 0, 400, 300), &log);
        a = new ProbeView(URect(10, 10, 110, 60), "a", &log);
        b = new ProbeView(URect(20, 20, 120, 70), "b", &log);
        c = new ProbeView(URect(30, 30, 130, 80), "c", &log);
        root->addSubView(a);
        root->addSubView(b);
        root->addSubView(c);
        // Adding to a shown root has already attached the three probes and asked for redraws. With
        // both records emptied, a test can compare whole lists.
        log.clear();
        root->invalidated.clear();
    }
    // Destroys the sub-views along with the root. A view that a test has taken out is no longer
    // among them and has to be released by that test.
    ~TreeFixture() { root->release(); }
    TreeFixture(const TreeFixture&) = delete;
    TreeFixture& operator=(const TreeFixture&) = delete;

    ViewLog log;
    TestRoot* root;
    ProbeView* a;
    ProbeView* b;
    ProbeView* c;
};

TEST(UViewTree, ConstructionSetsBoundsAndTheShownFlag)
{
    UView plain;
    EXPECT_EQ(plain.getFlags(), uint32(UView::kShown));
    EXPECT_EQ(plain.getFrame(), URect(0, 0, 0, 0));
    EXPECT_EQ(plain.getParent(), nullptr);
    EXPECT_EQ(plain.getFirstSubView(), nullptr);

    UView* view = new UView(URect(10, 20, 110, 70), "panel");
    // The bounds start at 0, 0 with the size of the frame: 110 - 10 by 70 - 20.
    EXPECT_EQ(view->getBounds(), URect(0, 0, 100, 50));
    EXPECT_STREQ(view->getName().text(), "panel");
    EXPECT_TRUE(view->isShown());
    EXPECT_FALSE(view->isVisible());  // not in a visible tree yet
    EXPECT_TRUE(view->isKindOf("UView"));
    EXPECT_TRUE(view->isKindOf("CmObject"));
    // isKindOf accepts the base classes as well, isA wants the exact class.
    EXPECT_FALSE(view->isA("CmObject"));
    view->release();
}

// Creation gives a count of 1 and addRef makes it 2. addSubView takes over one of the two without
// adding its own, and removeSubView gives it back without releasing it, so the count stays at 2.
// The parent's destructor then brings it down to 1, and that one is the test's to release.
TEST(UViewTree, TheParentHoldsOneReferenceAndRemovalHandsItBack)
{
    ViewLog log;
    UView* parent = new UView(URect(0, 0, 100, 100));
    UView* child = new UView(URect(0, 0, 10, 10));
    child->addRef();  // the test's own
    ASSERT_TRUE(parent->addSubView(child));
    EXPECT_EQ(child->getRefCount(), 2);
    EXPECT_EQ(child->getParent(), parent);

    ASSERT_TRUE(parent->removeSubView(child));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getRefCount(), 2);  // nothing released: the caller has it back

    parent->addSubView(child);  // one of the two references passes again
    parent->release();  // the destructor drops the parent's reference
    EXPECT_EQ(child->getRefCount(), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

// a and c get an extra reference so that they can be looked at and released after the call. b has
// none and is destroyed by it, so f.b must not be used any more.
TEST(UViewTree, RemoveAllSubViewsDropsEveryReference)
{
    TreeFixture f;
    f.a->addRef();
    f.c->addRef();
    f.root->removeAllSubViews();
    EXPECT_EQ(f.root->getFirstSubView(), nullptr);
    EXPECT_EQ(f.a->getRefCount(), 1);
    EXPECT_EQ(f.a->getParent(), nullptr);
    EXPECT_EQ(f.log, (ViewLog{"a detached", "b detached", "c detached"}));
    f.a->release();
    f.c->release();
}

// The root is hidden before the view is added. The view still joins the list and loses its border,
// but no attach line and no redraw request may follow.
TEST(UViewTree, InsertingIntoAnInvisibleTreeNeitherAttachesNorInvalidates)
{
    ViewLog log;
    TestRoot* root = new TestRoot(URect(0, 0, 100, 100), &log);
    root->hide();
    root->invalidated.clear();
    log.clear();
    auto* view = new ProbeView(URect(5, 5, 25, 25), "v", &log);
    view->setBounds(URect(2, 2, 18, 18));  // a border that insertion resets
    ASSERT_TRUE(root->addSubView(view));
    EXPECT_EQ(view->getParent(), root);
    // 20 × 20 is the size of the frame, 25 - 5 both ways; the border set before insertion is gone.
    EXPECT_EQ(view->getBounds(), URect(0, 0, 20, 20));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root->invalidated.empty());
    root->release();
}

// The group is put together, and one of its sub-views hidden, while it is still outside the root.
// Attaching therefore happens in one go on insertion and passes over hidden. The one redraw
// request is the group's frame, which covers its sub-views.
TEST(UViewTree, InsertingIntoAVisibleTreeAttachesDownThroughShownSubViews)
{
    TreeFixture f;
    auto* group = new ProbeView(URect(50, 50, 150, 150), "group", &f.log);
    auto* shown = new ProbeView(URect(0, 0, 10, 10), "shown", &f.log);
    auto* hidden = new ProbeView(URect(0, 0, 10, 10), "hidden", &f.log);
    group->addSubView(shown);
    group->addSubView(hidden);
    hidden->hide();
    // Positions count from the back, so 1 puts the group between a and b.
    ASSERT_TRUE(f.root->insertSubView(1, group));
    EXPECT_EQ(f.log, (ViewLog{"group attached", "shown attached"}));
    EXPECT_EQ(f.root->invalidated, (Lines{"50,50,150,150"}));
    EXPECT_EQ(subViewNames(f.root), (Lines{"a", "group", "b", "c"}));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

TEST(UViewTree, InsertionRefusesWhatWouldBreakOwnership)
{
    TreeFixture f;
    EXPECT_FALSE(f.root->addSubView(nullptr));
    EXPECT_FALSE(f.root->addSubView(f.a));  // already in a tree
    EXPECT_FALSE(f.a->addSubView(f.a));     // itself
    // The root has no parent, so a check for an existing parent would let it through. Without the
    // ancestor check the tree would become a ring.
    EXPECT_FALSE(f.a->addSubView(f.root));  // its own ancestor
    auto* loose = new UView(URect(0, 0, 5, 5));
    EXPECT_FALSE(f.root->insertSubView(7, loose));  // past the end
    EXPECT_FALSE(f.root->insertSubView(-1, loose));
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(subViewNames(f.root), (Lines{"a", "b", "c"}));
    loose->release();  // still the caller's
}

// True does not mean that something was removed: a view that has a sub-view list answers true for
// one that is not in it. A caller must not take ownership on the result alone, since foreign still
// belongs to other.
TEST(UViewTree, RemovingAForeignViewChangesNothing)
{
    TreeFixture f;
    UView* other = new UView(URect(0, 0, 50, 50));
    UView* foreign = new UView(URect(0, 0, 5, 5));
    other->addSubView(foreign);
    EXPECT_TRUE(f.root->removeSubView(foreign));
    EXPECT_EQ(foreign->getParent(), other);
    EXPECT_EQ(other->getFirstSubView(), foreign);
    UView* loose = new UView;
    EXPECT_TRUE(f.root->removeSubView(loose));
    EXPECT_FALSE(loose->removeSubView(f.a));  // no list at all
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.root->invalidated.empty());
    loose->release();
    other->release();
}

// The redraw request is the frame that b had in the root. b now belongs to the caller and not to
// the fixture's tree, hence the release at the end.
TEST(UViewTree, RemovingFromAVisibleTreeDetachesAndInvalidates)
{
    TreeFixture f;
    ASSERT_TRUE(f.root->removeSubView(f.b));
    EXPECT_EQ(f.log, (ViewLog{"b detached"}));
    EXPECT_EQ(f.root->invalidated, (Lines{"20,20,120,70"}));
    EXPECT_EQ(subViewNames(f.root), (Lines{"a", "c"}));
    f.b->release();
}

TEST(UViewTree, BringToFrontAndSendToBackReorderWithoutRedraw)
{
    TreeFixture f;
    EXPECT_TRUE(f.root->bringSubViewToFront(f.a));
    EXPECT_EQ(subViewNames(f.root), (Lines{"b", "c", "a"}));
    // All three frames contain 40, 40, so the hit follows from the order alone; before the move c
    // was the front-most.
    EXPECT_EQ(f.root->findSubViewAt(UPoint(40, 40), false), f.a);  // hit first now
    EXPECT_TRUE(f.root->sendSubViewToBack(f.c));
    EXPECT_EQ(subViewNames(f.root), (Lines{"c", "b", "a"}));
    UView loose;
    // As with removal, true does not say that the view was found. loose is on the stack and must
    // not end up in the root's list.
    EXPECT_TRUE(f.root->bringSubViewToFront(&loose));  // absent: nothing moves
    EXPECT_EQ(subViewNames(f.root), (Lines{"c", "b", "a"}));
    EXPECT_FALSE(loose.bringSubViewToFront(f.a));
    EXPECT_TRUE(f.root->invalidated.empty());
}

TEST(UViewTree, NeighboursIndexesAndIterators)
{
    TreeFixture f;
    EXPECT_EQ(f.root->getFirstSubView(), f.a);
    EXPECT_EQ(f.root->getLastSubView(), f.c);
    EXPECT_EQ(f.root->getNextSubView(f.a), f.b);
    EXPECT_EQ(f.root->getNextSubView(f.c), nullptr);
    EXPECT_EQ(f.root->getPreviousSubView(f.b), f.a);
    EXPECT_EQ(f.root->getPreviousSubView(f.a), nullptr);
    // Null stands both for the end of the list and for a view that is not in it, as with the root
    // asked about itself. indexOfSubView tells the two apart, because it gives -1 only for the
    // missing one.
    EXPECT_EQ(f.root->getNextSubView(f.root), nullptr);
    EXPECT_EQ(f.root->indexOfSubView(f.c), 2);
    EXPECT_EQ(f.root->indexOfSubView(f.root), -1);
    // A view without sub-views has no neighbours to give.
    EXPECT_EQ(f.a->getNextSubView(f.b), nullptr);
    EXPECT_EQ(f.a->getPreviousSubView(f.b), nullptr);
    EXPECT_EQ(f.a->indexOfSubView(f.b), -1);
    // A view without sub-views gives no iterator at all, so a caller has to check for null before
    // walking. An iterator it does get is the caller's to delete.
    EXPECT_EQ(f.a->newSubViewIterator(), nullptr);
    CmIterator* walk = f.root->newSubViewIterator();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->next(), f.a);
    delete walk;
}

// One branch runs root, a, box, inner, leaf; late stands alone under c.
TEST(UViewTree, AncestryAndClassSearches)
{
    TreeFixture f;
    auto* box = new BoxView(URect(0, 0, 50, 50), "box");
    auto* inner = new BoxView(URect(0, 0, 10, 10), "inner");
    auto* leaf = new UView(URect(0, 0, 5, 5), "leaf");
    auto* late = new BoxView(URect(0, 0, 10, 10), "late");
    f.a->addSubView(box);
    box->addSubView(inner);
    inner->addSubView(leaf);
    f.c->addSubView(late);

    EXPECT_TRUE(f.root->isAncestorOf(leaf));
    EXPECT_FALSE(leaf->isAncestorOf(f.root));
    EXPECT_FALSE(f.b->isAncestorOf(leaf));
    EXPECT_TRUE(leaf->isDescendantOf(f.a));
    EXPECT_FALSE(leaf->isDescendantOf(leaf));
    // The depth counts the parents: inner, box, a and the root make 4.
    EXPECT_EQ(leaf->getDepth(), 4);
    EXPECT_EQ(f.root->getDepth(), 0);
    EXPECT_EQ(leaf->findAncestorOfClass("BoxView"), inner);
    EXPECT_EQ(leaf->findAncestorOfClass("UView"), f.a);  // isA: the boxes are not "UView"s
    // The search starts at the parent, so inner does not find itself.
    EXPECT_EQ(inner->findAncestorOfClass("BoxView"), box);

    CmLinkedList deep;
    f.root->findSubViewsOfClass("BoxView", deep, true);
    // Depth first: a view is listed before its sub-views, and a whole branch before the next
    // sibling.
    EXPECT_EQ(namesOf(deep), (Lines{"box", "inner", "late"}));
    CmLinkedList flat;
    f.a->findSubViewsOfClass("BoxView", flat, false);
    EXPECT_EQ(namesOf(flat), (Lines{"box"}));
    CmLinkedList all;
    f.root->findSubViewsOfClass("UView", all, true);
    // Unlike the ancestor search, this one accepts derived classes, so the boxes are listed for
    // UView too.
    EXPECT_EQ(namesOf(all), (Lines{"a", "box", "inner", "leaf", "b", "c", "late"}));
}

TEST(UViewTree, PredicateSearches)
{
    TreeFixture f;
    auto* leaf = new UView(URect(0, 0, 5, 5), "leaf");
    f.b->addSubView(leaf);
    // isView compares a view with the argument, so the search tells whether leaf is in the tree.
    // With false it looks at the direct sub-views of the root, and leaf lies one level deeper,
    // under b.
    EXPECT_EQ(f.root->findSubView(UView::isView, leaf, true), leaf);
    EXPECT_EQ(f.root->findSubView(UView::isView, leaf, false), nullptr);
    EXPECT_EQ(f.root->findSubView(nullptr, leaf, true), nullptr);

    // Compares the first letter only; the argument points to a single char, not to a string with
    // an end.
    auto named = [](UView* view, void* text) {
        return view->getName().text()[0] == *static_cast<const char*>(text);
    };
    auto notLeaf = [](UView* view, void*) { return std::string(view->getName().text()) != "leaf"; };
    EXPECT_EQ(f.root->firstSubViewThat(notLeaf, nullptr), f.a);
    EXPECT_EQ(f.root->lastSubViewThat(notLeaf, nullptr), f.c);
    // The walk starts beside the given view and never returns that view itself, so it gives null
    // after c and, backwards, before a.
    EXPECT_EQ(f.root->nextSubViewThat(notLeaf, nullptr, f.a), f.b);
    EXPECT_EQ(f.root->nextSubViewThat(notLeaf, nullptr, f.c), nullptr);
    EXPECT_EQ(f.root->previousSubViewThat(notLeaf, nullptr, f.c), f.b);
    EXPECT_EQ(f.root->previousSubViewThat(notLeaf, nullptr, f.a), nullptr);
    char b = 'b';
    EXPECT_EQ(f.root->firstSubViewThat(named, &b), f.b);
    EXPECT_EQ(f.root->firstSubViewThat(UView::isView, leaf), nullptr);  // direct sub-views only
}

// The second call of each pair finds the view already in the wanted state and must add neither a
// log line nor a redraw request. Hiding asks for a redraw as well, because what lay behind the
// view has to appear.
TEST(UViewTree, ShowAndHideAttachDetachAndInvalidateOnce)
{
    TreeFixture f;
    EXPECT_TRUE(f.b->hide());
    EXPECT_FALSE(f.b->isShown());
    EXPECT_TRUE(f.b->hide());  // again: nothing more happens
    EXPECT_EQ(f.log, (ViewLog{"b detached"}));
    EXPECT_EQ(f.root->invalidated, (Lines{"20,20,120,70"}));
    f.log.clear();
    f.root->invalidated.clear();
    EXPECT_TRUE(f.b->show());
    EXPECT_TRUE(f.b->show());
    EXPECT_EQ(f.log, (ViewLog{"b attached"}));
    EXPECT_EQ(f.root->invalidated, (Lines{"20,20,120,70"}));
    EXPECT_TRUE(f.b->isVisible());
}

// a starts enabled, so the first call is no change. Of the two calls that disable it, the first
// alone asks for a redraw of its frame.
TEST(UViewTree, EnablingInvalidatesOnlyOnAChange)
{
    TreeFixture f;
    f.a->setEnabled(true);
    EXPECT_TRUE(f.root->invalidated.empty());
    f.a->setEnabled(false);
    EXPECT_FALSE(f.a->isEnabled());
    EXPECT_EQ(f.root->invalidated, (Lines{"10,10,110,60"}));
    f.a->setEnabled(false);
    EXPECT_EQ(f.root->invalidated.size(), 1u);
}

TEST(UViewTree, FlagSettersAndSizeModes)
{
    UView view(URect(0, 0, 10, 10));
    view.setFocusable(true);
    EXPECT_TRUE(view.isFocusable());
    // kFocusable is no part of the size mode, so getSizeMode must not return it even though it was
    // passed in.
    view.setSizeMode(UView::kAttachLeft | UView::kAttachRight | UView::kFocusable);
    EXPECT_EQ(view.getSizeMode(), uint32(UView::kAttachLeft | UView::kAttachRight));
    EXPECT_TRUE(view.isFocusable());  // other bits stay
    view.setSizeMode(UView::kAttachAll);
    EXPECT_EQ(view.getSizeMode(), 0xf00u);
    view.suspendSubViewLayout(true);
    view.setSizeNotify(true);
    // 0x60 covers the two flags just set; comparing with the whole mask fails if either is
    // missing.
    EXPECT_EQ(view.getFlags() & 0x60u, 0x60u);
    view.setToolTip("tip");
    EXPECT_TRUE(view.hasToolTip());
    FString text;
    view.getToolTip(text);
    EXPECT_STREQ(text.text(), "tip");
    view.setToolTip(nullptr);
    EXPECT_FALSE(view.hasToolTip());
    // A null name is allowed and reads back as an empty string, while a null tool tip removes the
    // tip.
    view.setName(nullptr);
    EXPECT_STREQ(view.getName().text(), "");
}

// When its last reference goes, the view has the focus, tracks the mouse and owns the cursor, so
// the controller would be left with a dangling pointer in three places. controller and recorder
// are declared first because they must still be alive when the destructor reaches them.
TEST(UViewTree, TheDestructorMakesTheControllerForgetTheViewAndTellsDependents)
{
    UController controller;
    ChangeRecorder recorder;
    auto* view = new UView(URect(0, 0, 10, 10));
    view->addDependent(&recorder);
    controller.setFocusView(view);
    controller.setMouseTracking(view, true);
    controller.setCursor(UCursor::getCursor(3), view);
    ASSERT_EQ(UController::getFocusView(), view);
    view->release();
    EXPECT_EQ(UController::getFocusView(), nullptr);
    EXPECT_FALSE(controller.isMouseTracking(view));
    EXPECT_EQ(controller.getCursorOwner(), nullptr);
    // Exactly one message: setting the focus, the mouse tracking and the cursor told the
    // dependents nothing.
    EXPECT_EQ(recorder.messages, (std::vector<int32>{2}));
}

// The bounds 1, 1, 1, 1 differ from the 0, 0, 2, 2 that the frame alone would give, so a copy that
// worked them out anew would fail here. The copy comes with one reference of its own, which the
// test releases.
TEST(UViewTree, CloneCopiesTheViewsOwnStateOnly)
{
    UView plain(URect(1, 2, 3, 4), "plain");
    plain.setFocusable(true);
    plain.setBounds(URect(1, 1, 1, 1));
    auto* copy = static_cast<UView*>(plain.clone());
    EXPECT_EQ(copy->getFrame(), URect(1, 2, 3, 4));
    EXPECT_EQ(copy->getBounds(), URect(1, 1, 1, 1));
    EXPECT_EQ(copy->getFlags(), plain.getFlags());
    EXPECT_STREQ(copy->getName().text(), "plain");
    EXPECT_EQ(copy->getRefCount(), 1);
    copy->release();

    // A sub-view can have only one parent, so the copy cannot share it and starts without
    // sub-views.
    UView withTree(URect(0, 0, 10, 10));
    withTree.addSubView(new UView(URect(0, 0, 1, 1)));
    auto* treeCopy = static_cast<UView*>(withTree.clone());
    EXPECT_EQ(treeCopy->getFirstSubView(), nullptr);
    EXPECT_EQ(treeCopy->getParent(), nullptr);
    treeCopy->release();
    withTree.removeAllSubViews();
}

// ---- the view state archive ---------------------------------------------------

// A root of 200 × 100 holding: p1 (persistent, attached on all sides), a
// container g with p2 (persistent, attached right only) and p3 (persistent),
// and q (not persistent). Breadth first, the flagged views are p1, p2, p3.
struct StateFixture
{
    // p1 is tied to all sides and grows with the root, p2 keeps its width and moves with the right
    // edge, and p3 stays where it is. g is not flagged but holds flagged views, so a walk has to
    // look into it all the same.
    StateFixture()
    {
        root = new TestRoot(URect(0, 0, 200, 100), &log);
        p1 = new ProbeView(URect(10, 10, 190, 40), "p1", &log);
        p1->setSizeMode(UView::kAttachAll);
        p1->setPersistent();
        g = new ProbeView(URect(0, 50, 200, 100), "g", &log);
        g->setSizeMode(UView::kAttachAll);
        p2 = new ProbeView(URect(150, 0, 190, 20), "p2", &log);
        p2->setSizeMode(UView::kAttachRight);
        p2->setPersistent();
        p3 = new ProbeView(URect(10, 0, 40, 20), "p3", &log);
        p3->setPersistent();
        q = new ProbeView(URect(0, 0, 5, 5), "q", &log);
        root->addSubView(p1);
        root->addSubView(g);
        root->addSubView(q);
        g->addSubView(p2);
        g->addSubView(p3);
        log.clear();
    }
    ~StateFixture() { root->release(); }
    // The persistent views p1, p2 and p3 hold 1, 2 and 3.
    void numberPersistentViews()
    {
        // Three different numbers, so that a state handed to the wrong view shows.
        p1->value = 1;
        p2->value = 2;
        p3->value = 3;
    }
    StateFixture(const StateFixture&) = delete;
    StateFixture& operator=(const StateFixture&) = delete;

    // A restore line ends in the width the view had at that moment, which shows for which size the
    // tree was laid out while the state was read.
    Lines restores() const
    {
        Lines lines;
        for (const std::string& line : log)
            if (line.find("restore") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    ViewLog log;
    TestRoot* root;
    ProbeView* p1;
    ProbeView* g;
    ProbeView* p2;
    ProbeView* p3;
    ProbeView* q;
};

// Builds the kind of set a probe stores, with its number under the key "Value". The callers pass
// it straight to appendSubAttributes and keep no pointer to it.
FAttributes* subViewSet(int64 value)
{
    auto* set = new FAttributes;
    set->setInt("Value", value);
    return set;
}

TEST(UViewState, StoresTheFrameAndTheFlaggedViewsBreadthFirst)
{
    StateFixture f;
    f.numberPersistentViews();
    FAttributes state;
    ASSERT_TRUE(f.root->storeViewState(state));
    URect stored;
    ASSERT_TRUE(state.restoreObject("FrameRect", &stored));
    EXPECT_EQ(stored, URect(0, 0, 200, 100));
    // The rectangle is kept as a nested set under its key, with its right edge as "R".
    FAttributes* frameSet = state.getMember("FrameRect");
    ASSERT_NE(frameSet, nullptr);
    EXPECT_EQ(frameSet->getInt64("R"), 200);
    ASSERT_EQ(state.countList("SubViews"), 3);
    std::vector<int64> values;
    // Each call gives the next set with a reference for the caller, hence the release below; null
    // ends the list.
    while (FAttributes* set = state.nextSubAttributes("SubViews"))
    {
        values.push_back(set->getInt64("Value"));
        set->release();
    }
    EXPECT_EQ(values, (std::vector<int64>{1, 2, 3}));

    FAttributes empty;
    ProbeView leaf(URect(0, 0, 5, 5), "leaf", nullptr);
    EXPECT_TRUE(leaf.storeViewState(empty));
    EXPECT_FALSE(empty.contains("FrameRect"));  // no sub-views: nothing stored
}

TEST(UViewState, RestoresAtTheStoredSizeThenReappliesThePresentOne)
{
    StateFixture f;
    f.numberPersistentViews();
    FAttributes state;
    f.root->storeViewState(state);
    // With all three at 0, the numbers checked after the restore can come only from the archive.
    f.p1->value = f.p2->value = f.p3->value = 0;

    // The root grows by 60 and 30. The right edge of p1 goes from 190 to 250 and its lower edge
    // from 40 to 70, while p2 moves from 150 to 210 and stays 40 wide.
    f.root->setFrame(URect(0, 0, 260, 130), false);  // the window grew meanwhile
    EXPECT_EQ(f.p1->getFrame(), URect(10, 10, 250, 70));
    EXPECT_EQ(f.p2->getFrame(), URect(210, 0, 250, 20));
    f.log.clear();
    // If p1 read its state at the present size, its log line would say 240 instead of 180.
    ASSERT_TRUE(f.root->restoreViewState(state));
    // Each view read its state while laid out for the stored size (p1 was
    // 180 wide then) and follows the present size afterwards.
    EXPECT_EQ(f.restores(), (Lines{"p1 restore 180", "p2 restore 40", "p3 restore 30"}));
    EXPECT_EQ(f.p1->value, 1);
    EXPECT_EQ(f.p2->value, 2);
    EXPECT_EQ(f.p3->value, 3);
    EXPECT_EQ(f.root->getFrame(), URect(0, 0, 260, 130));
    EXPECT_EQ(f.p1->getFrame(), URect(10, 10, 250, 70));
    EXPECT_EQ(f.p2->getFrame(), URect(210, 0, 250, 20));

    // The same archive restores again: its read position was left at the start.
    f.p2->value = 0;
    ASSERT_TRUE(f.root->restoreViewState(state));
    EXPECT_EQ(f.p2->value, 2);
}

// One set for three flagged views: p1 uses it up, and the log shows that p2 and p3 are then not
// asked to restore at all. The 33 in p3 would be lost if a missing set counted as a zero.
TEST(UViewState, ARunOutSubViewsListNeverHandsLaterViewsAnotherViewsState)
{
    StateFixture f;
    f.p3->value = 33;
    FAttributes state;
    // storeObject takes a pointer to a non-const object, hence the cast.
    state.storeObject("FrameRect", const_cast<URect*>(&f.root->getFrame()));
    state.appendSubAttributes("SubViews", subViewSet(1));
    ASSERT_TRUE(f.root->restoreViewState(state));
    EXPECT_EQ(f.p1->value, 1);
    EXPECT_EQ(f.p2->value, 0);   // not p1's set again
    EXPECT_EQ(f.p3->value, 33);  // kept its own state
    EXPECT_EQ(f.restores(), (Lines{"p1 restore 180"}));
}

TEST(UViewState, SubViewsListsThatDoNotMatchTheTreeGiveADefinedResult)
{
    struct Case
    {
        const char* what;
        int count;              // sets appended, values 1, 2, ...
        bool intsInstead;       // "SubViews" holds integers, not sets
        std::vector<int32> expected;  // p1, p2, p3 afterwards
    };
    const std::vector<Case> cases = {
        {"none", 0, false, {7, 7, 7}},
        {"shorter", 2, false, {1, 2, 7}},
        {"exact", 3, false, {1, 2, 3}},
        {"longer", 5, false, {1, 2, 3}},
        {"wrong kind", 0, true, {7, 7, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StateFixture f;
        // 7 marks a view that was not restored, since the sets carry the numbers 1 to 5.
        f.p1->value = f.p2->value = f.p3->value = 7;
        FAttributes state;
        state.storeObject("FrameRect", const_cast<URect*>(&f.root->getFrame()));
        for (int i = 1; i <= c.count; i++)
            state.appendSubAttributes("SubViews", subViewSet(i));
        // A list of the wrong kind counts like an empty one: the call still succeeds and the views
        // keep their 7.
        if (c.intsInstead)
            state.appendInt("SubViews", 5);
        EXPECT_TRUE(f.root->restoreViewState(state));
        EXPECT_EQ((std::vector<int32>{f.p1->value, f.p2->value, f.p3->value}), c.expected);
        // Twice in a row gives the same: the list is read from its start.
        f.p1->value = f.p2->value = f.p3->value = 7;
        // In the longer case three of the five sets were used. Reading on from there would give 4
        // and 5 instead of 1 and 2.
        EXPECT_TRUE(f.root->restoreViewState(state));
        EXPECT_EQ((std::vector<int32>{f.p1->value, f.p2->value, f.p3->value}), c.expected);
    }
}

TEST(UViewState, MissingOrDamagedFrameRect)
{
    StateFixture f;
    FAttributes none;
    none.appendSubAttributes("SubViews", subViewSet(1));
    // Without a "FrameRect" the call fails and p1 keeps its 0, although the list holds a set for
    // it.
    EXPECT_FALSE(f.root->restoreViewState(none));
    EXPECT_EQ(f.p1->value, 0);

    // An inverted or absurd stored frame is not applied; the states are
    // restored at the present size.
    for (const URect& damaged : {URect(0, 0, -50, 100), URect(0, 0, 2000000000, 100)})
    {
        FAttributes state;
        URect copy(damaged);
        state.storeObject("FrameRect", &copy);
        state.appendSubAttributes("SubViews", subViewSet(5));
        // Both rounds share one fixture, so the lines of the first must go before the second is
        // compared.
        f.log.clear();
        EXPECT_TRUE(f.root->restoreViewState(state));
        EXPECT_EQ(f.restores(), (Lines{"p1 restore 180"}));
        EXPECT_EQ(f.root->getFrame(), URect(0, 0, 200, 100));
        EXPECT_EQ(f.p1->getFrame(), URect(10, 10, 190, 40));
    }

    ProbeView leaf(URect(0, 0, 5, 5), "leaf", nullptr);
    // The same archive made the root answer false above. A view without sub-views answers true, so
    // the missing "FrameRect" does not count for it.
    EXPECT_TRUE(leaf.restoreViewState(none));  // no sub-views: nothing to do
}

}  // namespace
