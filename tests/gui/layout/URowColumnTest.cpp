// Row/columns re-lay out on add, insert, remove and a child's re-placement;
// racks track their sections, store and restore them by id, cycle through
// them and forget a section that leaves; slots views follow their provider.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "archive/FAttributes.h"
#include "containers/CmBitSet.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UExpandView.h"
#include "gui/layout/URackView.h"
#include "gui/layout/USlotsView.h"
#include "gui/values/UIntValue.h"

using namespace layouttest;

namespace {

using Frames = std::vector<std::string>;

// A section with a ready content of the given height.
UExpandView* section(const char* id, int32 contentHeight = 50)
{
    // Collapsed, a section is 10 high. Expanded it adds the content, so the default 50 makes it
    // 60.
    auto* view = new UExpandView(URect(0, 0, 100, 10), 0, nullptr);
    view->setId(id);
    view->setContentView(sized(100, contentHeight));
    return view;
}

// A class of its own derived from the section: not tracked by a rack.
class SubSection : public UExpandView
{
    // Gives the class an identity of its own, which is what sets it apart from a plain UExpandView
    // although it inherits everything else.
    CM_CLASS(SubSection, UExpandView)

public:
    SubSection() : UExpandView(URect(0, 0, 10, 10), 0, nullptr) {}
};

// Declared through CM_CLASS above, so it has to be defined here. The result is a fresh section
// without any state of the original.
CmObject* SubSection::clone() const
{
    return new SubSection;
}

class ValueOwner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // Counts notices with code 1 and ignores other codes, so edits tells how often an edit was
    // reported.
    void update(CmObject*, int32 code) override { edits += code == 1 ? 1 : 0; }
    int edits = 0;
};

// Slots by a set of used indexes; each view is 20 high and named by its slot.
class FakeSlots : public ISlotProvider
{
public:
    explicit FakeSlots(int32 slotCount) : count(slotCount) {}
    int32 getSlotCount(int32) override { return count; }
    // Read from the set at each call. Changing used announces nothing, so a test has to follow it
    // with updateSlot() or the message.
    bool isSlotEmpty(int32 index, int32) override { return used.count(index) == 0; }
    UView* createSlotView(int32 index, int32) override
    {
        return new UView(URect(0, 0, 60, 20), std::to_string(index).c_str());
    }
    int32 count;
    std::set<int32> used;
};

// Joins the names in sub-view order. With single-digit indexes "012" shows both which slots are
// present and their sequence.
std::string slotNames(const UView& slots)
{
    std::string names;
    for (UView* view = slots.getFirstSubView(); view; view = slots.getNextSubView(view))
        names += view->getName().text();
    return names;
}

// The result tells whether the message was answered, not whether any slot changed.
bool sendUpdateSlot(USlotsView& slots, int32 index)
{
    FMessage message("Update Slot");
    message.setIntAttr("Index", index);
    return slots.notify(&message) == 1;
}

}  // namespace

TEST(URowColumnTest, RestacksOnAddInsertRemoveAndPlacement)
{
    auto* column = new URowColumn(URect(0, 0, 1, 1), UViewLayouter::kColumn);
    // The arguments are the horizontal margin, the vertical margin, the horizontal spacing and the
    // vertical spacing. In a column the last one, 3, separates the children.
    column->setMargins(1, 2, 0, 3);
    UView* a = sized(10, 10);
    column->addSubView(a);
    // The column fits itself around its child: 1 + 10 + 1 wide and 2 + 10 + 2 high.
    EXPECT_EQ(rectText(column->getFrame()), "0,0,12,14");
    UView* b = sized(20, 5);
    column->addSubView(b);
    // The second child starts one spacing below the first, 12 + 3 = 15. The widest child then sets
    // the width, 1 + 20 + 1 = 22.
    EXPECT_EQ(subViewFrames(*column), (Frames{"1,2,11,12", "1,15,21,20"}));
    EXPECT_EQ(rectText(column->getFrame()), "0,0,22,22");

    UView* first = sized(5, 5);
    EXPECT_TRUE(column->insertSubViewAt(first, 0));
    EXPECT_EQ(column->getFirstSubView(), first);
    EXPECT_EQ(subViewFrames(*column), (Frames{"1,2,6,7", "1,10,11,20", "1,23,21,28"}));
    UView* last = sized(5, 5);
    // Three children are present, so index 3 equals the count and is still accepted.
    EXPECT_TRUE(column->insertSubViewAt(last, 3));  // the last position: stays appended
    EXPECT_EQ(column->getLastSubView(), last);
    UView* middle = sized(5, 1);
    EXPECT_TRUE(column->insertSubViewBefore(middle, b));
    EXPECT_EQ(column->indexOfSubView(middle), 2);
    // The refusal leaves the order alone, as the list of frames below confirms.
    EXPECT_FALSE(column->insertSubViewAt(middle, 0));  // already a sub-view

    // A child that resizes itself through its parent restacks its followers.
    column->placeSubView(a, URect(0, 0, 10, 30), true);
    // Only the new size is kept. The origin (0, 0) passed in gives way to the stacked position (1,
    // 10), and the followers move on from the new bottom: 40 + 3 = 43, 44 + 3 = 47 and 52 + 3 =
    // 55.
    EXPECT_EQ(subViewFrames(*column), (Frames{"1,2,6,7", "1,10,11,40", "1,43,6,44", "1,47,21,52", "1,55,6,60"}));

    for (UView* gone : {first, middle, last})
    {
        // A removed child is left to the caller, who has to release it.
        column->removeSubView(gone);
        gone->release();
    }
    EXPECT_EQ(subViewFrames(*column), (Frames{"1,2,11,32", "1,35,21,40"}));
    EXPECT_EQ(rectText(column->getFrame()), "0,0,22,42");
    column->setUniformMargins(0, 0);
    // Without margins and spacing the children alone count: 20 wide and 30 + 5 = 35 high.
    EXPECT_EQ(rectText(column->getFrame()), "0,0,20,35");
    column->release();
}

// A held row or column lays out once at its last release, to the frames it
// would have had laying out at every change; a suspended one stays so.
TEST(URowColumnTest, AHeldLayoutRunsOnceAtTheLastRelease)
{
    // The styles cover a plain stack, equal sizes and wrapping. The heights 10, 5 and 30 already
    // exceed the starting 40 together, which gives the wrapping column a reason to break.
    for (const int32 style : {UViewLayouter::kColumn, UViewLayouter::kRow | UViewLayouter::kEqualSize,
                              UViewLayouter::kColumn | UViewLayouter::kWrap})
    {
        SCOPED_TRACE(style);
        auto* eager = new URowColumn(URect(0, 0, 40, 40), style);
        auto* held = new URowColumn(URect(0, 0, 40, 40), style);
        // Holds are counted, so two of them need two releases before the layout runs.
        held->holdLayout();
        held->holdLayout();
        for (URowColumn* stack : {eager, held})
        {
            // Margins and children change in both, but the held one must not react to either,
            // which leaves its children at their original frames.
            stack->setMargins(1, 2, 3, 4);
            for (const auto& size : {std::pair{10, 10}, std::pair{20, 5}, std::pair{5, 30}})
                stack->addSubView(sized(size.first, size.second));
        }
        EXPECT_EQ(subViewFrames(*held), (Frames{"0,0,10,10", "0,0,20,5", "0,0,5,30"}));
        held->releaseLayout();
        EXPECT_TRUE(held->isLayoutHeld());
        EXPECT_EQ(subViewFrames(*held), (Frames{"0,0,10,10", "0,0,20,5", "0,0,5,30"}));
        held->releaseLayout();
        EXPECT_FALSE(held->isLayoutHeld());
        // The comparison is with the eager twin instead of fixed numbers, so it holds for whatever
        // rule a style applies.
        EXPECT_EQ(subViewFrames(*held), subViewFrames(*eager));
        EXPECT_EQ(rectText(held->getFrame()), rectText(eager->getFrame()));
        eager->release();
        held->release();
    }

    URowColumn suspended(URect(0, 0, 1, 1), UViewLayouter::kColumn);
    // Suspension is separate from holding: the last release neither clears the flag nor lays out,
    // and both children stay on top of each other at the origin.
    suspended.suspended = true;
    suspended.holdLayout();
    suspended.addSubView(sized(10, 10));
    suspended.addSubView(sized(10, 10));
    suspended.releaseLayout();
    EXPECT_TRUE(suspended.suspended);
    EXPECT_EQ(subViewFrames(suspended), (Frames{"0,0,10,10", "0,0,10,10"}));
    // The hold count stops at zero. Going below it would leave the row out of step with the next
    // holdLayout().
    suspended.releaseLayout();  // one release too many changes nothing
    EXPECT_FALSE(suspended.isLayoutHeld());
}

TEST(URowColumnTest, CloneCopiesTheLayoutRecord)
{
    URowColumn row(URect(0, 0, 1, 1), UViewLayouter::kRow | UViewLayouter::kEqualSize);
    // Four different numbers, so a clone that mixed up the two spacings would show.
    row.setMargins(1, 2, 3, 4);
    row.cellSize = 7;
    auto* copy = static_cast<URowColumn*>(row.clone());
    EXPECT_EQ(copy->getStyle(), row.getStyle());
    EXPECT_EQ(copy->hSpacing, 3);
    EXPECT_EQ(copy->vSpacing, 4);
    EXPECT_EQ(copy->cellSize, 7);
    EXPECT_TRUE(copy->isKindOf("URowColumn"));
    copy->release();
}

TEST(URackViewTest, StoresAndRestoresExpandStatesById)
{
    auto* rack = new URackView(URect(0, 0, 100, 1), nullptr);
    UExpandView* a = section("a");
    UExpandView* b = section("b");
    rack->addSubView(a);
    rack->addSubView(b);
    a->setExpanded(true);
    // The first section is now 10 + 50 = 60 high, so the second occupies 60 to 70.
    EXPECT_EQ(rectText(b->getFrame()), "0,60,100,70");  // the rack restacked
    EXPECT_EQ(rectText(rack->getFrame()), "0,0,100,70");

    FAttributes stored;
    EXPECT_TRUE(rack->storeAttributes(stored));
    int64 state = -1;
    // Each section is stored under its own id, as 1 for expanded and 0 for collapsed.
    EXPECT_TRUE(stored.getInt("a", state));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(stored.getInt("b", state));
    EXPECT_EQ(state, 0);

    b->setExpanded(true);
    FAttributes onlyA;
    // A value other than the stored 0 and 1 still counts as expanded.
    onlyA.setInt("a", 2);
    EXPECT_TRUE(rack->restoreAttributes(onlyA));  // b is missing: it collapses
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(b->isExpanded());
    // A null target or source is refused with false in both directions.
    EXPECT_FALSE(rack->storeExpandStates(nullptr));
    EXPECT_FALSE(rack->restoreExpandStates(nullptr));
    rack->release();
}

TEST(URackViewTest, CyclesExclusivelyThroughItsSections)
{
    auto* rack = new URackView(URect(0, 0, 100, 1), nullptr);
    for (const char* id : {"0", "1", "2"})
        rack->addSubView(section(id));
    // Writes one digit per tracked section, the first section leftmost, so "001" means that only
    // the last one is open.
    const auto open = [rack] {
        std::string text;
        for (int32 i = 0; i < rack->countExpandViews(); i++)
            text += rack->getExpandView(i)->isExpanded() ? "1" : "0";
        return text;
    };
    EXPECT_TRUE(rack->isAllCollapsed());
    // Stepping closes the open section and opens its neighbour, wrapping round at both ends. With
    // nothing open there is no neighbour, and going back starts from the end.
    rack->expandPrevious();  // nothing open: the last
    EXPECT_EQ(open(), "001");
    rack->expandNext();  // wraps to the first
    EXPECT_EQ(open(), "100");
    rack->expandPrevious();
    EXPECT_EQ(open(), "001");
    rack->expandNext();
    EXPECT_EQ(open(), "100");
    rack->expandNext();
    EXPECT_EQ(open(), "010");
    EXPECT_EQ(rack->getFirstExpandedIndex(), 1);

    CmBitSet bits(3);
    bits.set(0);
    bits.set(2);
    // The bits are taken as they are: several sections may be open at once, unlike with the
    // stepping calls.
    rack->setExpandStates(bits);
    EXPECT_EQ(open(), "101");
    rack->setAllExpanded(false);
    EXPECT_EQ(open(), "000");
    rack->expandFirst();
    EXPECT_EQ(open(), "100");
    // The last argument asks for exclusiveness: true closes the others, while false below adds
    // section "0" to the open ones.
    EXPECT_TRUE(rack->setExpanded("2", true, true));
    EXPECT_EQ(open(), "001");
    EXPECT_TRUE(rack->setExpanded("0", true, false));
    EXPECT_EQ(open(), "101");
    EXPECT_TRUE(rack->isExpanded("2"));
    EXPECT_FALSE(rack->isExpanded("none"));
    EXPECT_FALSE(rack->setExpanded("none", true, false));
    // Collapsing leaves the other sections alone, so "101" turns into "001" and not into "000".
    rack->expandExclusive(rack->getExpandView(0), false);  // collapses that one only
    EXPECT_EQ(open(), "001");
    // A null section changes nothing, not even the sections that are open.
    rack->expandExclusive(nullptr, true);
    EXPECT_EQ(open(), "001");
    rack->release();
}

TEST(URackViewTest, TellsItsValueAndTracksOnlyPlainSections)
{
    ValueOwner owner;
    auto* value = new UIntValue(0, 10);
    value->setController(&owner, 0);
    // Starts away from 0, so that the change expected below can be seen. Setting it here reports
    // no edit to the owner.
    value->setValue(5);
    auto* rack = new URackView(URect(0, 0, 100, 1), value);
    rack->addSubView(new SubSection);
    rack->addSubView(new UView(URect(0, 0, 5, 5)));
    UExpandView* tracked = section("t");
    rack->addSubView(tracked);
    // All three are sub-views of the rack, but only the plain section is tracked.
    EXPECT_EQ(rack->countExpandViews(), 1);
    EXPECT_EQ(owner.edits, 0);
    tracked->setExpanded(true);
    // The tracked section has index 0 among the sections, although it is the third sub-view. The
    // owner hears of the change as a single edit.
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_EQ(owner.edits, 1);

    FMessage aware("UExpandViewAware");
    EXPECT_EQ(rack->notify(&aware), 1);
    FMessage other("Something");
    EXPECT_EQ(rack->notify(&other), 0);
    rack->release();
    // The test still has its reference from creating the value, so it releases the value after the
    // rack that uses it.
    value->release();
}

TEST(URackViewTest, ForgetsASectionThatLeaves)
{
    auto* rack = new URackView(URect(0, 0, 100, 1), nullptr);
    UExpandView* kept = section("kept");
    UExpandView* leaving = section("leaving");
    rack->addSubView(kept);
    rack->addSubView(leaving);
    rack->removeSubView(leaving);
    leaving->release();  // destroyed: the rack must not reach it again
    EXPECT_EQ(rack->countExpandViews(), 1);
    // Both calls go through the tracked sections, so a pointer left behind from the released one
    // would be followed here.
    rack->setAllExpanded(true);
    rack->expandNext();
    EXPECT_EQ(rack->findExpandView("leaving"), nullptr);
    auto* copy = static_cast<URackView*>(rack->clone());
    // The sections belong to the original rack. A copied list would point at views that the copy
    // does not contain.
    EXPECT_EQ(copy->countExpandViews(), 0);  // it holds none of them
    copy->release();
    rack->removeAllSubViews();
    EXPECT_EQ(rack->countExpandViews(), 0);
    // With no sections there is no index to wrap to, and the call has to return without touching
    // anything.
    rack->expandNext();
    rack->release();
}

TEST(USlotsViewTest, ShowsTheUsedSlotsAndOneFreeSlot)
{
    FakeSlots provider(5);
    provider.used = {0, 1};
    auto* holder = new UView(URect(0, 0, 10, 10));
    auto* slots = new USlotsView(URect(0, 0, 60, 1), 7, &provider);
    holder->addSubView(slots);
    // Slots 0 and 1 are in use, and slot 2 is the free one offered after them.
    EXPECT_EQ(slotNames(*slots), "012");

    provider.used.insert(2);
    // Slot 2 fills up, so slot 3 appears as the new free one.
    EXPECT_TRUE(sendUpdateSlot(*slots, 2));
    EXPECT_EQ(slotNames(*slots), "0123");
    // Four slots of 20 make 80, and the holder has grown with them.
    EXPECT_EQ(rectText(holder->getFrame()), "0,0,60,80");  // the parent follows
    provider.used.erase(2);
    EXPECT_TRUE(slots->updateSlot(2));
    EXPECT_EQ(slotNames(*slots), "012");
    provider.used.erase(1);
    EXPECT_TRUE(slots->updateSlot(1));
    // Only slot 0 is used now, and slot 1 turns from a used slot into the free one.
    EXPECT_EQ(slotNames(*slots), "01");
    EXPECT_EQ(rectText(holder->getFrame()), "0,0,60,40");

    provider.used.insert(4);  // the last slot: no free slot follows it
    EXPECT_TRUE(slots->updateSlot(4));
    // Everything up to the highest used slot is shown, empty gaps included, so slots 1 to 3 appear
    // merely because slot 4 is used.
    EXPECT_EQ(slotNames(*slots), "01234");

    EXPECT_FALSE(slots->updateSlot(-1));
    EXPECT_FALSE(slots->updateSlot(5));
    // The message counts as handled even for an index out of range, where the direct call returns
    // false.
    EXPECT_TRUE(sendUpdateSlot(*slots, 5));  // answered, nothing changed
    EXPECT_EQ(slotNames(*slots), "01234");
    holder->release();
}

TEST(USlotsViewTest, AllEmptyShowsOnlyTheFirstSlot)
{
    FakeSlots provider(3);
    auto* slots = new USlotsView(URect(0, 0, 60, 1), 0, &provider);
    // The constructor already builds the slots. With none in use, the free one is slot 0.
    EXPECT_EQ(slotNames(*slots), "0");
    provider.used.insert(0);
    EXPECT_TRUE(slots->updateSlot(0));
    EXPECT_EQ(slotNames(*slots), "01");
    slots->release();

    FakeSlots none(0);
    auto* empty = new USlotsView(URect(0, 0, 60, 1), 0, &none);
    // Without slots there is not even a free one to offer, and index 0 is out of range.
    EXPECT_EQ(empty->countSubViews(), 0);
    EXPECT_FALSE(empty->updateSlot(0));
    empty->release();
}
