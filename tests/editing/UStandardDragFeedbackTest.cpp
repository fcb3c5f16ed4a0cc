// The standard drag feedback on the headless window system: the label's
// boxes stacked above and right of the mouse in the built-in scheme's list
// selection colours, kept inside the view's top edge, erased by exactly
// the invalidation of what was drawn, and a PNG snapshot of a two-line
// label.
#include <gtest/gtest.h>

#include <string>

#include "editing/UDragPack.h"
#include "editing/UStandardDragFeedback.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UScheme.h"

namespace {

// Calls show, move and hide on a feedback directly, with no drag running, and judges the result by
// the window's pixels and by the log of the view's draws. The position comes from the controller's
// mouse, so mouseAt has to precede the move that it is meant to affect. The text is asked for anew
// through updateText at every show and move, which lets a test change the label in between. This
// backdrop colour marks the places where no label stands.
constexpr uint32 kBack = 0xE0E0E0;

// A label that the test sets, as a subclass decides it per position.
class LabelFeedback : public UStandardDragFeedback
{
public:
    void updateText(UDataPackage*, UView*, const UPoint& point) override
    {
        ++updates;
        last = point;
        setText(label.c_str());
    }
    std::string label;
    int updates = 0;
    UPoint last;
};

class UStandardDragFeedbackTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        // The default scheme is shared by the whole program, so the former one is kept here and
        // put back in TearDown.
        savedDefault = UScheme::getDefaultScheme();
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        window = makeWindow(URect(100, 100, 400, 300));
        view = new PaintView(URect(0, 0, 300, 200), kBack, "target", &log);
        window->addSubView(view);
        // The first drawing is done and forgotten here, so that the log afterwards holds only what
        // the feedback causes.
        drawAll(window);
        log.clear();
    }
    void TearDown() override
    {
        // The windows go while the scheme is still in place, and the default is switched back
        // before the release so that it does not name a scheme already given up.
        HandledWindowFixture::TearDown();
        UScheme::setDefaultScheme(savedDefault);
        scheme->release();
    }
    void mouseAt(int32 h, int32 v)
    {
        UPoint p(h, v);
        view->localToGlobal(p);
        controller->setMousePosition(p);  // the pointer itself
    }
    std::string rectText(const URect& r)
    {
        // Same form as the rectangle in the view's log lines, so the two can be compared as text.
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    UScheme* scheme = nullptr;
    UScheme* savedDefault = nullptr;
    DocWindow* window = nullptr;
    PaintView* view = nullptr;
    EventLog log;
    UDragPack pack;
};

}  // namespace

TEST_F(UStandardDragFeedbackTest, TheLabelStandsAboveAndRightOfTheMouse)
{
    LabelFeedback feedback;
    feedback.label = "Copy\nto folder";
    mouseAt(100, 120);
    feedback.show(&pack, view);
    EXPECT_EQ(feedback.updates, 1);
    EXPECT_TRUE(feedback.getArea().isEmpty()) << "show draws nothing";
    // The point (0, 0) differs from the mouse on purpose: if the argument were used, last.h would
    // be 0 and not 100.
    feedback.move(&pack, view, UPoint(0, 0));
    EXPECT_EQ(feedback.updates, 2);
    EXPECT_EQ(feedback.last.h, 100) << "the view's mouse position, not the point given";
    const URect area = feedback.getArea();
    // The block starts 2 to the right of the mouse: 100 gives 102 here, and 10 gives 12 below.
    EXPECT_EQ(area.left, 102);
    EXPECT_GE(area.bottom, 120 - 4);
    EXPECT_LE(area.bottom, 120);
    EXPECT_GT(area.getHeight(), 10) << "two boxes";

    const UColor fill = scheme->getBrush(UScheme::kListSelect).getColor();
    EXPECT_EQ(rgbAt(window, area.left + 1, area.bottom - 2), fill.getRGB() & 0xFFFFFF);
    EXPECT_EQ(rgbAt(window, area.left - 2, area.bottom - 2), kBack);
    writeWindowSnapshot(window, "standard-drag-feedback");

    // Near the top the block is pushed down to the view's edge.
    mouseAt(10, 3);
    // With the mouse at 3 there is no room above it, so the top stops at 0 while the sideways
    // distance stays the same.
    feedback.move(&pack, view, UPoint(0, 0));
    EXPECT_EQ(feedback.getArea().top, 0);
    EXPECT_EQ(feedback.getArea().left, 12);
    EXPECT_EQ(rgbAt(window, 101, 110), kBack) << "the old label is gone";
}

TEST_F(UStandardDragFeedbackTest, HideInvalidatesExactlyTheBoxesOnce)
{
    LabelFeedback feedback;
    feedback.label = "Move";
    mouseAt(100, 120);
    feedback.move(&pack, view, UPoint(0, 0));
    const URect area = feedback.getArea();
    ASSERT_FALSE(area.isEmpty());
    log.clear();
    feedback.hide(&pack, view);
    EXPECT_TRUE(log.empty()) << "only invalidated";
    window->redrawWindow(true);
    // One single entry with exactly the label's area shows that hide neither missed a part nor
    // invalidated more than was drawn.
    EXPECT_EQ(log, EventLog{"target draw " + rectText(area)});
    EXPECT_EQ(rgbAt(window, area.left + 1, area.top + 1), kBack);
    log.clear();
    feedback.hide(&pack, view);
    window->redrawWindow(true);
    EXPECT_TRUE(log.empty()) << "a second hide invalidates nothing";
}

TEST_F(UStandardDragFeedbackTest, WithoutTextAMoveOnlyErases)
{
    LabelFeedback feedback;
    feedback.label = "Move";
    mouseAt(100, 120);
    feedback.move(&pack, view, UPoint(0, 0));
    const URect area = feedback.getArea();
    feedback.label = "";
    // An empty label still takes the old one off the window, and no redraw is asked for by the
    // test before the pixel is read.
    feedback.move(&pack, view, UPoint(0, 0));
    EXPECT_TRUE(feedback.getArea().isEmpty());
    EXPECT_EQ(rgbAt(window, area.left + 1, area.top + 1), kBack);

    UStandardDragFeedback plain;
    plain.move(&pack, view, UPoint(0, 0));
    EXPECT_TRUE(plain.getText().isEmpty()) << "the class sets no text itself";
    EXPECT_TRUE(plain.getArea().isEmpty());
}
