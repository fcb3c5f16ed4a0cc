// The layout record's arrangements, one table of containers: stacking with
// margins, spacing and cell size, empty children, equal size, distribute,
// clip, wrap, and sums that would overflow 32 bits.
#include <gtest/gtest.h>

#include <climits>

#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/URowColumn.h"

using namespace layouttest;

namespace {

constexpr int32 kStar = UViewLayouter::kUnlimited;

// One row of the table: the container, its children and the frames expected after a single layout.
// The rows are filled by position, so a new or moved field has to be matched in all of them.
struct LayoutCase
{
    const char* name;
    // A style without kRow stacks downward, as the distribute-a-column row shows by passing
    // kDistribute alone.
    int32 style;
    int32 hMargin, vMargin, hSpacing, vSpacing;
    // With -1 the next child starts after the previous child's own extent. A size of 15 replaces
    // that extent in the advance only: with margin 4 and spacing 2 the second child starts at 4 +
    // 15 + 2 = 21, while the first stays 10 wide.
    int32 cellSize;
    // The left and top survive a layout. The right and bottom are replaced by the fitted size,
    // except under kDistribute, kClip and kWrap, where the given size is an input and stays.
    URect container;
    // Only the width and height of these frames count, unless a child is empty in either
    // direction: then its position is kept too.
    std::vector<URect> children;
    // Each entry is left,top,right,bottom, with a trailing h for a hidden child. A child hidden by
    // clipping still gets its place in the stack.
    std::vector<std::string> expected;
    std::string expectedContainer;
};

// Some rows turn on rounding or order. Distributing 100 over three children cuts at 33, 66 and
// 100, so the last one takes the spare pixel. A wrapping row fills downward first: at height 30 a
// second child of 20 does not fit below the first and opens a new column. In the huge row the
// second child starts at 2147483642 + 1 and its right edge stops at 2147483647; the margin of -5
// is added after that, which gives the container 2147483642.
const LayoutCase kLayoutCases[] = {
    {"row with margins and spacing", UViewLayouter::kRow, 4, 3, 2, 0, -1, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 20, 8)}, {"4,3,14,8", "16,3,36,11"}, "0,0,40,14"},
    {"row with a cell size", UViewLayouter::kRow, 4, 3, 2, 0, 15, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 20, 8)}, {"4,3,14,8", "21,3,41,11"}, "0,0,45,14"},
    {"an empty child keeps its frame and counts for nothing", UViewLayouter::kRow, 4, 3, 2, 0, -1,
     URect(5, 6, 7, 8), {URect(0, 0, 10, 5), URect(7, 7, 7, 30), URect(0, 0, 20, 8)},
     {"4,3,14,8", "7,7,7,30", "16,3,36,11"}, "5,6,45,20"},
    {"equal size gives an empty child the common bottom", UViewLayouter::kRow | UViewLayouter::kEqualSize, 4, 3,
     2, 0, -1, URect(0, 0, 1, 1), {URect(0, 0, 10, 5), URect(7, 7, 7, 7), URect(0, 0, 20, 8)},
     {"4,3,14,11", "7,7,7,11", "16,3,36,11"}, "0,0,40,14"},
    {"children all empty: the container is the margins", UViewLayouter::kRow, 4, 3, 2, 0, -1,
     URect(10, 10, 90, 90), {URect(1, 1, 1, 5), URect(2, 2, 9, 2)}, {"1,1,1,5", "2,2,9,2"}, "10,10,14,13"},
    {"equal size in a row", UViewLayouter::kRow | UViewLayouter::kEqualSize, 0, 0, 0, 0, -1, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 20, 8)}, {"0,0,10,8", "10,0,30,8"}, "0,0,30,8"},
    {"equal size in a column", UViewLayouter::kColumn | UViewLayouter::kEqualSize, 0, 0, 0, 1, -1,
     URect(0, 0, 1, 1), {URect(0, 0, 10, 5), URect(0, 0, 20, 8)}, {"0,0,20,5", "0,6,20,14"}, "0,0,20,14"},
    {"distribute a row", UViewLayouter::kRow | UViewLayouter::kDistribute, 0, 0, 0, 0, -1, URect(0, 0, 100, 20),
     {URect(0, 0, 5, 5), URect(0, 0, 5, 5), URect(0, 0, 5, 5)}, {"0,0,33,20", "33,0,66,20", "66,0,100,20"},
     "0,0,100,20"},
    {"distribute a column inside margins", UViewLayouter::kDistribute, 2, 4, 0, 0, -1, URect(0, 0, 50, 28),
     {URect(0, 0, 5, 5), URect(0, 0, 5, 5)}, {"2,4,48,14", "2,14,48,24"}, "0,0,50,28"},
    {"clip a row", UViewLayouter::kRow | UViewLayouter::kClip, 0, 0, 0, 0, -1, URect(0, 0, 50, 10),
     {URect(0, 0, 30, 5), URect(0, 0, 15, 5), URect(0, 0, 15, 5)}, {"0,0,30,5", "30,0,45,5", "45,0,60,5h"},
     "0,0,50,10"},
    {"clip keeps a wide first child", UViewLayouter::kRow | UViewLayouter::kClip, 0, 0, 0, 0, -1,
     URect(0, 0, 50, 10), {URect(0, 0, 60, 5), URect(0, 0, 10, 5)}, {"0,0,60,5", "60,0,70,5h"}, "0,0,50,10"},
    {"clipfirst hides it too", UViewLayouter::kRow | UViewLayouter::kClip | UViewLayouter::kClipFirst, 0, 0, 0, 0,
     -1, URect(0, 0, 50, 10), {URect(0, 0, 60, 5), URect(0, 0, 10, 5)}, {"0,0,60,5h", "60,0,70,5h"},
     "0,0,50,10"},
    {"wrap a row into columns", UViewLayouter::kRow | UViewLayouter::kWrap, 0, 0, 0, 0, -1, URect(0, 0, 100, 30),
     {URect(0, 0, 10, 20), URect(0, 0, 10, 20), URect(0, 0, 10, 20)}, {"0,0,10,20", "10,0,20,20", "20,0,30,20"},
     "0,0,100,30"},
    {"wrap a column into rows", UViewLayouter::kColumn | UViewLayouter::kWrap, 0, 0, 0, 0, -1,
     URect(0, 0, 25, 100), {URect(0, 0, 10, 10), URect(0, 0, 10, 10), URect(0, 0, 10, 10)},
     {"0,0,10,10", "10,0,20,10", "0,10,10,20"}, "0,0,25,100"},
    // Sums past 32 bits stop at the largest position instead of wrapping
    // round to negative ones.
    {"a star spacing saturates", UViewLayouter::kRow, 0, 0, kStar, 0, -1, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 10, 5)}, {"0,0,10,5", "2147483647,0,2147483647,5"}, "0,0,2147483647,5"},
    {"star margins saturate", UViewLayouter::kColumn, kStar, kStar, kStar, kStar, kStar, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 10, 5)},
     {"2147483647,2147483647,2147483647,2147483647", "2147483647,2147483647,2147483647,2147483647"},
     "0,0,2147483647,2147483647"},
    {"huge children", UViewLayouter::kRow, -5, 0, 1, 0, -1, URect(0, 0, 1, 1),
     {URect(0, 0, INT_MAX, 5), URect(-2, 0, INT_MAX - 2, 5)}, {"-5,0,2147483642,5", "2147483643,0,2147483647,5"},
     "0,0,2147483642,5"},
    {"negative margins and spacing", UViewLayouter::kColumn, -3, -2, 0, -4, -1, URect(0, 0, 1, 1),
     {URect(0, 0, 10, 5), URect(0, 0, 10, 5)}, {"-3,-2,7,3", "-3,-1,7,4"}, "0,0,4,2"},
    {"distribute with star margins", UViewLayouter::kRow | UViewLayouter::kDistribute, kStar, kStar, 0, 0, -1,
     URect(0, 0, 100, 20), {URect(0, 0, 5, 5), URect(0, 0, 5, 5)},
     {"2147483647,2147483647,2147483647,2147483647", "50,2147483647,50,2147483647"},
     "0,0,100,20"},
    {"wrap with star spacings", UViewLayouter::kRow | UViewLayouter::kWrap, 0, 0, kStar, kStar, -1,
     URect(0, 0, 100, 30), {URect(0, 0, 10, 20), URect(0, 0, 10, 20)}, {"0,0,10,20", "2147483647,0,2147483647,20"},
     "0,0,100,30"},
    {"a zero-sized container with children", UViewLayouter::kRow | UViewLayouter::kClip, 0, 0, 0, 0, -1,
     URect(0, 0, 0, 0), {URect(0, 0, 10, 5), URect(0, 0, 10, 5)}, {"0,0,10,5", "10,0,20,5h"}, "0,0,0,0"},
};

}  // namespace

TEST(UViewLayouterTest, ArrangesEachCaseOfTheTable)
{
    for (const LayoutCase& c : kLayoutCases)
    {
        SCOPED_TRACE(c.name);
        auto* container = new URowColumn(c.container, c.style);
        // Layout is held back while children and settings go in, so that the frames compared below
        // come from one pass over the complete input.
        container->suspended = true;
        for (const URect& child : c.children)
            container->addSubView(new UView(child));
        container->setMargins(c.hMargin, c.vMargin, c.hSpacing, c.vSpacing);
        container->cellSize = c.cellSize;
        container->suspended = false;
        container->layout();
        EXPECT_EQ(subViewFrames(*container), c.expected);
        EXPECT_EQ(rectText(container->getFrame()), c.expectedContainer);
        // Only the container is released here; the children were handed over to it by addSubView.
        container->release();
    }
}

// A table compares its rows child by child: the first children are 30 and 50 wide, so both become
// 50, and the second ones are 5 and 8, so both become 8. The third child of the longer row has no
// partner and keeps its 3.
TEST(UViewLayouterTest, TableGivesTheKthChildrenTheLargestExtent)
{
    auto* table = new URowColumn(URect(0, 0, 200, 100), UViewLayouter::kColumn | UViewLayouter::kTable);
    auto* first = new URowColumn(URect(0, 0, 1, 1), UViewLayouter::kRow);
    first->addSubView(sized(30, 10));
    first->addSubView(sized(5, 10));
    auto* second = new URowColumn(URect(0, 20, 1, 21), UViewLayouter::kRow);
    second->addSubView(sized(50, 10));
    second->addSubView(sized(8, 10));
    second->addSubView(sized(3, 10));
    table->addSubView(first);
    table->addSubView(new UView(URect(0, 0, 40, 40)));  // not a row/column: ignored
    table->addSubView(second);
    // The table changes widths but not positions. The second child still stands at 30, where its
    // row put it when the first was 30 wide, so it overlaps the widened first child until the row
    // is laid out again.
    EXPECT_EQ(subViewFrames(*first), (std::vector<std::string>{"0,0,50,10", "30,0,38,10"}));
    EXPECT_EQ(subViewFrames(*second), (std::vector<std::string>{"0,0,50,10", "50,0,58,10", "58,0,61,10"}));
    EXPECT_EQ(rectText(table->getFrame()), "0,0,200,100");  // a table is not fitted
    // Each row/column restacks on its own next layout.
    first->layout();
    EXPECT_EQ(subViewFrames(*first), (std::vector<std::string>{"0,0,50,10", "50,0,58,10"}));
    table->release();
}

// Here the lines are columns, so heights are matched: 12 and 20 give 20, and the lone 30 stays.
// The first column's second child remains at 12 until its own layout moves it to 20.
TEST(UViewLayouterTest, TableOfColumnsGivesTheKthChildrenTheLargestHeightAndKeepsItOnALaterLayout)
{
    auto* table = new URowColumn(URect(0, 0, 200, 100), UViewLayouter::kRow | UViewLayouter::kTable);
    // Without this, each addSubView could run the table over an incomplete set of columns.
    table->suspended = true;
    auto* first = new URowColumn(URect(0, 0, 1, 1), UViewLayouter::kColumn);
    first->addSubView(sized(10, 12));
    first->addSubView(sized(10, 30));
    auto* second = new URowColumn(URect(20, 0, 21, 1), UViewLayouter::kColumn);
    second->addSubView(sized(10, 20));
    table->addSubView(first);
    table->addSubView(second);
    table->suspended = false;
    table->layout();
    EXPECT_EQ(subViewFrames(*first), (std::vector<std::string>{"0,0,10,20", "0,12,10,42"}));
    EXPECT_EQ(subViewFrames(*second), (std::vector<std::string>{"0,0,10,20"}));
    // Once every line has restacked, laying out again moves nothing.
    first->layout();
    table->layout();
    EXPECT_EQ(subViewFrames(*first), (std::vector<std::string>{"0,0,10,20", "0,20,10,50"}));
    table->release();
}

// A size change costs a new layout only when it can alter the wrapping. For a row that is the
// height, since its children fill columns from top to bottom; a change of width merely decides
// which children are clipped.
TEST(UViewLayouterTest, SizeChangesRelayoutOnlyWhatWrapAndClipNeed)
{
    auto* wrapping = new URowColumn(URect(0, 0, 100, 30), UViewLayouter::kRow | UViewLayouter::kWrap);
    for (int i = 0; i < 3; i++)
        wrapping->addSubView(sized(10, 20));
    EXPECT_EQ(subViewFrames(*wrapping), (std::vector<std::string>{"0,0,10,20", "10,0,20,20", "20,0,30,20"}));
    wrapping->getFirstSubView()->setFrame(URect(0, 0, 10, 20), true);
    // Moves the last child out of its place on purpose, so that any new layout would show by
    // bringing it back.
    wrapping->getLastSubView()->setFrame(URect(70, 70, 80, 90), true);
    wrapping->setFrame(URect(0, 0, 15, 30), true);  // only the width: nothing moves
    EXPECT_EQ(wrapping->getLastSubView()->getFrame(), URect(70, 70, 80, 90));
    wrapping->setFrame(URect(0, 0, 15, 70), true);  // the height: one column holds all three
    EXPECT_EQ(subViewFrames(*wrapping), (std::vector<std::string>{"0,0,10,20", "0,20,10,40", "0,40,10,60"}));
    wrapping->release();

    auto* clipping = new URowColumn(URect(0, 0, 100, 10),
                                    UViewLayouter::kRow | UViewLayouter::kWrap | UViewLayouter::kClip);
    for (int i = 0; i < 3; i++)
        clipping->addSubView(sized(30, 10));
    EXPECT_EQ(subViewFrames(*clipping), (std::vector<std::string>{"0,0,30,10", "30,0,60,10", "60,0,90,10"}));
    // Children ending at 60 and 90 pass the width of 50 and are hidden where they stand. At 95
    // both fit and are shown again, so hiding by clip is undone by growing.
    clipping->setFrame(URect(0, 0, 50, 10), true);  // re-clipped, not re-laid out
    EXPECT_EQ(subViewFrames(*clipping), (std::vector<std::string>{"0,0,30,10", "30,0,60,10h", "60,0,90,10h"}));
    clipping->setFrame(URect(0, 0, 95, 10), true);
    EXPECT_EQ(subViewFrames(*clipping), (std::vector<std::string>{"0,0,30,10", "30,0,60,10", "60,0,90,10"}));
    clipping->release();
}

TEST(UViewLayouterTest, SizeToContentFitsAWrappingContainerAlongItsColumns)
{
    auto* wrapping = new URowColumn(URect(5, 5, 105, 35), UViewLayouter::kRow | UViewLayouter::kWrap);
    wrapping->setMargins(3, 0, 0, 0);
    for (int i = 0; i < 3; i++)
        wrapping->addSubView(sized(10, 20));
    wrapping->getLastSubView()->hide();
    // The hidden third child is shown and counted again: the columns end at 3 + 3 * 10 = 33, and
    // the right margin of 3 makes the width 36. The height of 30 is what decides the wrapping, so
    // it is kept.
    wrapping->sizeToContent(100, 100);  // the extra amounts do not count in wrap mode
    EXPECT_EQ(wrapping->getFrame(), URect(5, 5, 5 + 33 + 3, 35));
    EXPECT_TRUE(wrapping->getLastSubView()->isShown());
    wrapping->release();

    auto* plain = new URowColumn(URect(5, 5, 6, 6), UViewLayouter::kRow);
    plain->setMargins(2, 1, 0, 0);
    plain->addSubView(sized(10, 20));
    // The extra is added to the margin after the content. The child ends at 12, so the width
    // becomes 12 + 4 + 2 = 18. A negative sum vertically means hands off, and the 22 from the
    // earlier layout stays.
    plain->sizeToContent(4, -2);  // -2 + 1 stays negative: the height is left alone
    EXPECT_EQ(plain->getFrame(), URect(5, 5, 5 + 12 + 6, 5 + 22));
    plain->sizeToContent(0, -1);  // -1 + 1 is 0: the height fits the content
    EXPECT_EQ(plain->getFrame(), URect(5, 5, 5 + 12 + 2, 5 + 21));
    plain->release();
}

// The suspended flag has to stop every entry point, not just layout(), because the clip and wrap
// steps can be called directly. The column serves as both the layout record and the container
// passed to it.
TEST(UViewLayouterTest, SuspendedRecordLeavesTheChildrenAlone)
{
    auto* column = new URowColumn(URect(0, 0, 10, 10), UViewLayouter::kColumn);
    column->suspended = true;
    column->addSubView(new UView(URect(4, 4, 14, 14)));
    column->layout();
    column->hideOverflow(column);
    column->layoutWrapped(column);
    column->fitWrapped(column);
    EXPECT_EQ(column->getFirstSubView()->getFrame(), URect(4, 4, 14, 14));
    column->suspended = false;
    // Clearing the flag does not count as a layout here; the explicit call is what brings the
    // child from 4,4 to the origin.
    column->layout();
    EXPECT_EQ(column->getFirstSubView()->getFrame(), URect(0, 0, 10, 10));
    column->release();
}
