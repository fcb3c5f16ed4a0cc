// Frame views: the client area of each style with the title band,
// setClientSize, and the styles that swallow clicks or the wheel.
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/layout/UFrame.h"
#include "platform/draw/TextEngine.h"

using namespace layouttest;

namespace {

// Counts the clicks that reach it and consumes them, which shows whether the frame above passed a
// click on or kept it.
class ClickedView : public UView
{
public:
    ClickedView() : UView(URect(0, 0, 50, 50)) {}
    CmObject* clone() const override { return nullptr; }
    bool onMouseDown(const UPoint&) override
    {
        clicks++;
        return true;
    }
    int clicks = 0;
};

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A text engine with fixed metrics keeps the title heights independent of the fonts
        // installed on the machine.
        tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
        // A default scheme that is already set is used as it is. Only when there is none does the
        // fixture create one, and then the member pointer marks it as the fixture's to remove.
        if (!UScheme::getDefaultScheme())
        {
            scheme = new UScheme;
            scheme->loadColors();
            scheme->loadFonts();
            UScheme::setDefaultScheme(scheme);
        }
    }
    void TearDown() override
    {
        if (scheme)
        {
            // The default is cleared before the release, so that it never points to a deleted
            // scheme.
            UScheme::setDefaultScheme(nullptr);
            scheme->release();
        }
    }
    // Measures the title in the scheme's label font, so the expected title band follows the font
    // instead of a fixed number.
    static int32 titleHeight(const char* title)
    {
        URect text;
        UFont::getStringRect(UScheme::getScheme()->getFont(UScheme::kLabelFont), title, text);
        return text.getHeight();
    }

    UScheme* scheme = nullptr;
};

}  // namespace

TEST_F(FrameTest, ClientAreaOfEachStyle)
{
    const int32 band = titleHeight("Output") + 4;
    // Guards the cases below: if the text measured as empty, a title band could hardly be told
    // from a plain border.
    ASSERT_GT(band, 4);
    struct Case
    {
        int32 style;
        const char* title;
        URect bounds;
    };
    // The frame is 100 by 60, so a border of 2 leaves 2,2,98,58. Only the group and dialog styles
    // give up a band for the title. The work area and the frame rect are given a title too, and
    // must reserve nothing for it. The two plain rect styles have no border at all.
    const Case cases[] = {
        {UFrame::kGroupFrame, "Output", URect(2, band, 98, 58)},
        {UFrame::kDialogFrame, "Output", URect(2, band, 98, 58)},
        {UFrame::kGroupFrame, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kWorkArea, "Output", URect(2, 2, 98, 58)},
        {UFrame::kSolidRect, nullptr, URect(0, 0, 100, 60)},
        {UFrame::kFrameRect, "Output", URect(0, 0, 100, 60)},
        {UFrame::kSolidRoundRect, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kInvisible, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kMouseDownTrue, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kWheelMoveTrue, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kSeparator, nullptr, URect(2, 2, 98, 58)},
        {UFrame::kTopTabInactive, nullptr, URect(2, 2, 98, 58)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        // The frame is offset by 10,10 so that a mix-up between frame and local coordinates shows
        // in the numbers.
        auto* frame = new UFrame(URect(10, 10, 110, 70), c.style, c.title);
        EXPECT_EQ(frame->getBounds(), c.bounds);
        // A sub-view at 0,0 sits at the client area's origin within the frame.
        auto* child = new UView(URect(0, 0, 5, 5));
        frame->addSubView(child);
        UPoint origin(0, 0);
        // The point passes from the child to the client area and from there to the frame's parent.
        // With a border of 2 it arrives at 10 + 2 = 12.
        child->frameToParent(origin);
        frame->localToParent(origin);
        EXPECT_EQ(origin.h, 10 + c.bounds.left);
        EXPECT_EQ(origin.v, 10 + c.bounds.top);
        frame->release();
    }
}

TEST_F(FrameTest, TitleAndSizeChangesRecomputeTheClientArea)
{
    auto* frame = new UFrame(URect(0, 0, 100, 60), UFrame::kDialogFrame, nullptr);
    EXPECT_EQ(frame->getBounds().top, 2);
    // Naming a frame that had no title must open the band at once, without a resize.
    frame->setName("Audio");
    EXPECT_EQ(frame->getBounds().top, titleHeight("Audio") + 4);
    frame->setFrame(URect(0, 0, 120, 90), true);
    EXPECT_EQ(frame->getBounds(), URect(2, titleHeight("Audio") + 4, 118, 88));
    frame->release();

    auto* work = new UFrame(URect(5, 5, 155, 85), UFrame::kWorkArea, nullptr);
    // The border of 2 on each side is added around the requested client area: 200 + 4 and 100 + 4,
    // so the frame ends at 209,109. Its origin stays at 5,5.
    work->setClientSize(URect(0, 0, 200, 100), true);
    EXPECT_EQ(work->getFrame(), URect(5, 5, 209, 109));
    EXPECT_EQ(work->getBounds().getWidth(), 200);
    // Asking for the same size again must not add the border a second time.
    work->setClientSize(URect(0, 0, 200, 100), true);  // already that size
    EXPECT_EQ(work->getFrame(), URect(5, 5, 209, 109));
    work->release();
}

TEST_F(FrameTest, InputSwallowingStyles)
{
    auto* root = new ShownRoot(URect(0, 0, 200, 200));
    auto* clicks = new UFrame(URect(0, 0, 100, 100), UFrame::kMouseDownTrue, nullptr);
    auto* wheel = new UFrame(URect(100, 0, 200, 100), UFrame::kWheelMoveTrue, nullptr);
    auto* underClicks = new ClickedView;
    auto* underWheel = new ClickedView;
    clicks->addSubView(underClicks);
    wheel->addSubView(underWheel);
    root->addSubView(clicks);
    root->addSubView(wheel);

    // Both frames answer true, but for different reasons: this one keeps the click for itself,
    // while the other passes it to the child, which accepts it.
    EXPECT_TRUE(clicks->onMouseDown(UPoint(10, 10)));
    EXPECT_EQ(underClicks->clicks, 0);
    EXPECT_TRUE(wheel->onMouseDown(UPoint(10, 10)));
    EXPECT_EQ(underWheel->clicks, 1);

    FMessage wheelMessage("Wheel");
    wheelMessage.setIntAttr("Axis", 1);
    wheelMessage.setIntAttr("Distance", -1);
    // The same message goes to both frames, and only the wheel style reports it as handled.
    EXPECT_EQ(wheel->notify(&wheelMessage), 1);
    EXPECT_EQ(clicks->notify(&wheelMessage), 0);
    root->release();
}

TEST_F(FrameTest, BackgroundOfSchemeStylesIsTheParents)
{
    auto* root = new UView(URect(0, 0, 200, 200));
    auto* group = new UFrame(URect(0, 0, 100, 100), UFrame::kGroupFrame, UScheme::kDialogBack, "G");
    auto* solid = new UFrame(URect(0, 0, 100, 100), UFrame::kSolidRect, UScheme::kDialogBack, nullptr);
    root->addSubView(group);
    root->addSubView(solid);
    // The addresses are compared, so the group frame must return the parent's brush object itself
    // and not an equal copy. The solid frame has to return its own brush in the same way.
    EXPECT_EQ(&group->getBackColor(), &root->getBackColor());
    EXPECT_EQ(&solid->getBackColor(), &solid->getBrush());
    EXPECT_TRUE(solid->getBrush().getColor() == UScheme::getScheme()->getBrush(UScheme::kDialogBack).getColor());
    root->release();
}
