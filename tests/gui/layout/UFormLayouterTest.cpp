/*
 * Checks how UFormLayouter hands out rectangles and places new views in a container, row by row.
 * The layouter works like a pen: x moves with each piece in a row and y with each row, so the
 * checks in a test depend on the calls before them. The expected numbers follow from the
 * container's size and the four scheme metrics fixed in the fixture. The width equalizer is static
 * and works on a list of views, so it is tested without a layouter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "containers/CmLinkedList.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/USeparator.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextButton.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFormLayouter.h"
#include "gui/layout/UFrame.h"
#include "gui/views/UBaseView.h"

namespace {

using layouttest::rectText;

// A 200 x 100 container whose scheme has margin 8, data field height 20,
// button height 26 and button width 82.
class UFormLayouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scheme = new UScheme;
        // The defaults go in first, so that the four metrics set after them are the ones that
        // stay.
        scheme->loadDefaults();
        scheme->setMetric(UScheme::kMargin, 8);
        scheme->setMetric(UScheme::kDataFieldHeight, 20);
        scheme->setMetric(UScheme::kButtonHeight, 26);
        scheme->setMetric(UScheme::kButtonWidth, 82);
        container = new UBaseView(URect(0, 0, 200, 100), 0, "form");
        container->setScheme(scheme);
    }
    void TearDown() override
    {
        // The container was given the scheme, so it is released before the scheme is.
        container->release();
        scheme->release();
    }

    // Each call also moves the form's x, so two calls in a row show the first and the second slot.
    std::string next(UFormLayouter& form, int32 width)
    {
        URect rect;
        form.nextRect(width, rect);
        return rectText(rect);
    }

    UScheme* scheme = nullptr;
    UBaseView* container = nullptr;
};

// With left alignment the first slot spans 8 to 58, the next starts at 58 + 8 = 66, and x ends at
// 116 + 8 = 124. Right alignment mirrors this from 192 downwards: 142, then 84, then 76. The other
// two centre the slot on 100 and leave x there, so both calls give the same rect. An odd width
// loses a pixel: 51 halves to 25, giving 75 to 125.
TEST_F(UFormLayouterTest, NextRectFollowsTheAlignment)
{
    struct Case
    {
        int32 alignment;
        int32 width;
        const char* first;
        const char* second;
        int32 xAfter;
    };
    for (const Case& c : {Case{UFormLayouter::kLeft, 50, "8,8,58,28", "66,8,116,28", 124},
                          Case{UFormLayouter::kRight, 50, "142,8,192,28", "84,8,134,28", 76},
                          Case{UFormLayouter::kCenter, 51, "75,8,125,28", "75,8,125,28", 100},
                          Case{UFormLayouter::kDistribute, 40, "80,8,120,28", "80,8,120,28", 100}}) {
        SCOPED_TRACE(c.alignment);
        UFormLayouter form(container);
        form.setAlignment(c.alignment);
        EXPECT_EQ(next(form, c.width), c.first);
        EXPECT_EQ(next(form, c.width), c.second);
        EXPECT_EQ(form.getX(), c.xAfter);
    }
    UFormLayouter form(container);
    // A number that is no alignment is turned into left alignment.
    form.setAlignment(7);
    EXPECT_EQ(form.getAlignment(), UFormLayouter::kLeft);
}

// Distribute shares the free space among four gaps: (200 - 3 * 40) / 4 = 20. Centre keeps the
// margin of 8 between the rects, so the block is 136 wide and starts at (200 - 136) / 2 = 32. With
// right alignment the first rect of the list is the rightmost one.
TEST_F(UFormLayouterTest, PlacesRectsSideBySide)
{
    struct Case
    {
        int32 alignment;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{UFormLayouter::kDistribute, {"20,8,60,28", "80,8,120,28", "140,8,180,28"}},
                          Case{UFormLayouter::kCenter, {"32,8,72,28", "80,8,120,28", "128,8,168,28"}},
                          Case{UFormLayouter::kLeft, {"8,8,48,28", "56,8,96,28", "104,8,144,28"}},
                          Case{UFormLayouter::kRight, {"152,8,192,28", "104,8,144,28", "56,8,96,28"}}}) {
        SCOPED_TRACE(c.alignment);
        UFormLayouter form(container);
        form.setAlignment(c.alignment);
        CmLinkedList rects;
        // The list owns the rects, so they are freed with it at the end of each case.
        rects.setOwnership(CmContainer::kOwned);
        for (int i = 0; i < 3; ++i)
            rects.add(new URect);
        form.placeRects(40, rects);
        std::vector<std::string> seen;
        CmLinkedListIterator walk(&rects);
        while (!walk.isDone())
            seen.push_back(rectText(*static_cast<URect*>(walk.next())));
        EXPECT_EQ(seen, c.expected);
    }
}

// One row step is the field height plus the margin, 20 + 8 = 28, and a half step is 14. From 8 the
// pen goes to 36, 50, back to 22, and to 8 again.
TEST_F(UFormLayouterTest, RowsMoveAndTheBottomSectionIsKeptApart)
{
    UFormLayouter form(container);
    form.newRow();
    EXPECT_EQ(form.getY(), 36);
    form.halfRowDown();
    EXPECT_EQ(form.getY(), 50);
    form.rowUp();
    EXPECT_EQ(form.getY(), 22);
    form.startTop();
    EXPECT_EQ(form.getY(), 8);

    URect rect;
    form.remainingArea(rect);
    EXPECT_EQ(rectText(rect), "8,8,192,92");
    form.newRow();
    // With -1 the bottom section is one row high and starts at 100 - 8 - 20 = 72. The area left
    // above it ends one margin earlier, at 64, and begins at the current top row, 36.
    form.startBottom(-1);
    EXPECT_EQ(form.getY(), 72);
    form.remainingArea(rect);
    EXPECT_EQ(rectText(rect), "8,36,192,64");

    form.restOfRow(rect);
    EXPECT_EQ(rectText(rect), "8,72,192,92");
    EXPECT_EQ(form.getX(), 192);
    // Changing the alignment starts the row again from the right edge. The 50 wide slot takes 142
    // to 192, which leaves 8 to 134 after the margin.
    form.setAlignment(UFormLayouter::kRight);
    form.nextRect(50, rect);
    form.restOfRow(rect);
    EXPECT_EQ(rectText(rect), "8,72,134,92");

    form.reset();
    // The area is 30 high from the top margin, so it ends at 38 and the next row starts at 46.
    form.addArea(30, rect);
    EXPECT_EQ(rectText(rect), "8,8,192,38");
    EXPECT_EQ(form.getY(), 46);
}

TEST_F(UFormLayouterTest, ItemsAreAddedWhereTheRowsPutThem)
{
    UFormLayouter form(container);
    ULabel* label = form.addLabel(60, "Name:", UView::kAttachLeft);
    // The label's slot ends at 8 + 60 = 68, so the edit starts at 76. A width of 0 takes the rest
    // of the row, and the pen moves on to 8 + 28 = 36.
    UTextEdit* edit = form.addTextEdit(0, "name", "text");
    EXPECT_EQ(label->getAlignment(), 1);
    EXPECT_EQ(label->getFrame().left, 8);
    // The edit follows the label's slot (and sizes itself to its content).
    EXPECT_EQ(edit->getFrame().left, 76);
    EXPECT_EQ(edit->getFrame().top, 8);
    EXPECT_EQ(form.getY(), 36);

    USeparator* line = form.addSeparator();
    // The line ignores the side margins and spans the whole container. It lies 4 below the pen, is
    // 4 high, and leaves the pen one margin below its end, at 52.
    EXPECT_EQ(rectText(line->getFrame()), "0,40,200,44");
    EXPECT_EQ(form.getY(), 52);

    // A button raises the row height for every later row.
    UTextButton* button = form.addButton("OK");
    EXPECT_EQ(rectText(button->getFrame()), "8,52,90,78");
    form.newRow();
    EXPECT_EQ(form.getY(), 52 + 26 + 8);
    EXPECT_EQ(form.getRowHeight(), 26);

    UFrame* frame = form.addFrame(30, 0, "group");
    EXPECT_EQ(rectText(frame->getFrame()), "8,86,192,116");
    // The list ends below the container's height of 100; the layouter does not cut items off or
    // stop there.
    UStringList* list = form.addStringList(50, 40);
    EXPECT_EQ(list->getFrame().left, 8);
    EXPECT_EQ(list->getFrame().top, 124);
    EXPECT_EQ(form.getY(), 124 + 40 + 8);

    std::vector<UView*> added;
    for (UView* view = container->getFirstSubView(); view; view = container->getNextSubView(view))
        added.push_back(view);
    // The order of the sub-views must match the order of the add calls.
    EXPECT_EQ(added, (std::vector<UView*>{label, edit, line, button, frame, list}));
    EXPECT_EQ(label->getSizeMode(), uint32(UView::kAttachLeft));
}

// The common width is the larger of the widest view and the minimum: 30, 45 and 20 give 45, and a
// minimum of 60 gives 60. The result is the right edge of the views, their left of 10 plus that
// width.
TEST_F(UFormLayouterTest, EqualizeWidths)
{
    struct Case
    {
        int32 minimum;
        bool withParent;
        int32 width;
    };
    for (const Case& c : {Case{40, false, 45}, Case{60, true, 60}, Case{0, false, 45}}) {
        SCOPED_TRACE(c.minimum);
        auto* parent = new UView(URect(0, 0, 300, 100));
        CmLinkedList views;
        views.setOwnership(CmContainer::kOwned);
        for (int32 w : {30, 45, 20})
            views.add(new UView(URect(10, 0, 10 + w, 20)));
        EXPECT_EQ(UFormLayouter::equalizeWidths(views.newIterator(), c.withParent ? parent : nullptr, c.minimum),
                  10 + c.width);
        CmLinkedListIterator walk(&views);
        while (!walk.isDone()) {
            auto* view = static_cast<UView*>(walk.next());
            EXPECT_EQ(view->getWidth(), c.width);
            EXPECT_EQ(view->getParent(), c.withParent ? parent : nullptr);
        }
        // The parent and the list each hold a reference to the views.
        parent->release();
    }
    CmLinkedList none;
    // An empty list gives 0, and the minimum of 10 does not count.
    EXPECT_EQ(UFormLayouter::equalizeWidths(none.newIterator(), nullptr, 10), 0);
}

}  // namespace
