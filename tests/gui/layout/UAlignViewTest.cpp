// Align views: centring, right and bottom edges, the adjust styles, and
// alignment again when a sub-view resizes itself.
#include <gtest/gtest.h>

#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UAlignView.h"

using namespace layouttest;

TEST(UAlignViewTest, PlacesTheFirstSubViewByTheStyleBits)
{
    struct Case
    {
        int32 style;
        URect child;
        const char* expected;
    };
    // A 40 by 20 child in the 100 by 50 view is centred at left (100 - 40) / 2 = 30 and top (50 -
    // 20) / 2 = 15. An axis without a style bit keeps the child's own coordinate, and centring
    // wins over kRight or kBottom on the same axis. A child larger than the view is not shrunk but
    // overhangs: 120 wide centred starts at (100 - 120) / 2 = -10, and 70 high at the bottom
    // starts at 50 - 70 = -20.
    const Case cases[] = {
        {UAlignView::kHCenter | UAlignView::kVCenter, URect(0, 7, 40, 27), "30,15,70,35"},
        {UAlignView::kRight | UAlignView::kBottom, URect(0, 7, 40, 27), "60,30,100,50"},
        {UAlignView::kRight | UAlignView::kHCenter, URect(0, 7, 40, 27), "30,7,70,27"},
        {UAlignView::kBottom | UAlignView::kVCenter, URect(3, 0, 43, 20), "3,15,43,35"},
        {UAlignView::kRight, URect(0, 7, 40, 27), "60,7,100,27"},
        {UAlignView::kHCenter, URect(0, 0, 120, 10), "-10,0,110,10"},
        {UAlignView::kBottom, URect(0, 0, 10, 70), "0,-20,10,50"},
        {0, URect(4, 5, 14, 15), "4,5,14,15"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        auto* align = new UAlignView(URect(0, 0, 100, 50), c.style);
        align->addSubView(new UView(c.child));
        EXPECT_EQ(rectText(align->getFirstSubView()->getFrame()), c.expected);
        EXPECT_FALSE(align->isAdjusting());
        // Only the align view is released; its sub-view was handed over with addSubView.
        align->release();
    }
}

TEST(UAlignViewTest, OnlyTheFirstSubViewIsAligned)
{
    auto* align = new UAlignView(URect(0, 0, 100, 50), UAlignView::kRight);
    align->addSubView(sized(10, 10));
    align->addSubView(sized(20, 10));
    // The first, 10 wide, ends at the right edge, 90 to 100. The second stays at its own 0,0 even
    // though it was added while the style was set.
    EXPECT_EQ(subViewFrames(*align), (std::vector<std::string>{"90,0,100,10", "0,0,20,10"}));
    align->release();
}

TEST(UAlignViewTest, AlignsAgainOnResizeAndReplacement)
{
    auto* align = new UAlignView(URect(0, 0, 100, 50), UAlignView::kHCenter | UAlignView::kVCenter);
    UView* child = sized(40, 20);
    child->setSizeMode(UView::kAttachAll);  // an align style ignores attach modes
    align->addSubView(child);
    align->setFrame(URect(0, 0, 200, 100), true);
    // Centred anew in 200 by 100: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40, with the child's
    // size unchanged.
    EXPECT_EQ(rectText(child->getFrame()), "80,40,120,60");
    align->placeSubView(child, URect(0, 0, 100, 20), true);  // it widens itself
    // The new width of 100 moves the left edge to (200 - 100) / 2 = 50. The requested position 0,0
    // is overridden, and only the size is kept.
    EXPECT_EQ(rectText(child->getFrame()), "50,40,150,60");
    align->release();
}

TEST(UAlignViewTest, AdjustStylesFillTheRoomTheFirstLeaves)
{
    auto* vertical = new UAlignView(URect(0, 0, 200, 150), UAlignView::kVAdjust);
    vertical->addSubView(new UView(URect(0, 0, 100, 30)));
    UView* second = sized(5, 5);
    vertical->addSubView(second);
    EXPECT_TRUE(vertical->isAdjusting());
    // The second view's own 5 by 5 is replaced: it starts at the first one's bottom edge, 30, and
    // reaches the view's right and bottom edges.
    EXPECT_EQ(rectText(second->getFrame()), "0,30,200,150");
    vertical->getFirstSubView()->setSizeMode(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight);
    vertical->setFrame(URect(0, 0, 300, 160), true);  // attach modes act first
    // The view grew by 100, from 200 to 300, and the attached right edge moved along from 100 to
    // 200. The height stays 30, so the second still begins at 30.
    EXPECT_EQ(rectText(vertical->getFirstSubView()->getFrame()), "0,0,200,30");
    EXPECT_EQ(rectText(second->getFrame()), "0,30,300,160");
    UView* third = sized(5, 5);
    vertical->addSubView(third);
    // Growing from 160 to 200 would stretch the second view if it were still adjusted; adjusting
    // needs exactly two sub-views.
    vertical->setFrame(URect(0, 0, 300, 200), true);
    EXPECT_EQ(rectText(second->getFrame()), "0,30,300,160");  // three: nothing adjusted
    EXPECT_EQ(rectText(third->getFrame()), "0,0,5,5");
    vertical->release();

    auto* horizontal = new UAlignView(URect(0, 0, 200, 150), UAlignView::kHAdjust);
    horizontal->addSubView(new UView(URect(0, 0, 60, 30)));
    horizontal->addSubView(sized(5, 5));
    // The same rule turned sideways: the second takes what lies right of the first, from 60 to
    // 200, over the full height.
    EXPECT_EQ(rectText(horizontal->getLastSubView()->getFrame()), "60,0,200,150");
    horizontal->release();
}
