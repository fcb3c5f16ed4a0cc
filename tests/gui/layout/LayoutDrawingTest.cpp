// What the layout views draw, on the headless window system: the expansion
// box's 9 x 9 box with its sign, and the frame view's own rectangles.
#include <gtest/gtest.h>

#include "gui/WindowEventsTestSupport.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UExpansionBox.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UIntValue.h"

namespace {

constexpr uint32 kWhite = 0xFFFFFF;
constexpr uint32 kBlack = 0x000000;

class LayoutDrawingTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        window = makeWindow(URect(100, 100, 300, 250));
    }
    void TearDown() override
    {
        HandledWindowFixture::TearDown();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }
    UScheme* scheme = nullptr;
    DocWindow* window = nullptr;
};

}  // namespace

TEST_F(LayoutDrawingTest, ExpansionBoxDrawsANineByNineBoxWithItsSign)
{
    auto* value = new UIntValue(0, 1);
    // A 20 x 16 view: the 9 x 9 box centred at (5, 3)-(14, 12) of it.
    auto* box = new UExpansionBox(URect(10, 10, 30, 26), value, UExpansionBox::kOpaque, 0);
    box->setBackColor(UColor(0xFFFF00u));
    box->setPenColor(UColor(0x0000FFu));
    window->addSubView(box);
    drawAll(window);
    const auto at = [&](int32 h, int32 v) { return rgbAt(window, 10 + h, 10 + v); };
    EXPECT_EQ(at(5, 3), 0x0000FFu);    // outline
    EXPECT_EQ(at(13, 11), 0x0000FFu);  // its far corner: 9 pixels wide
    EXPECT_EQ(at(14, 12), kWhite);     // outside
    EXPECT_EQ(at(6, 4), 0xFFFF00u);    // fill
    EXPECT_EQ(at(8, 7), 0x0000FFu);    // the sign's middle row (mid = 4)
    EXPECT_EQ(at(9, 5), 0x0000FFu);    // the plus bar: at its minimum it shows plus
    value->setValue(1);
    drawAll(window);
    EXPECT_EQ(at(8, 7), 0x0000FFu);
    EXPECT_EQ(at(9, 5), 0xFFFF00u);  // minus: no bar
    value->release();
}

TEST_F(LayoutDrawingTest, DrawBoxMakesAnEvenRectangleOdd)
{
    class BoxCanvas : public UView
    {
    public:
        BoxCanvas() : UView(URect(0, 0, 40, 40)) {}
        CmObject* clone() const override { return nullptr; }
        bool draw(const URect&) override
        {
            UDrawPort port(this);
            UExpansionBox::drawBox(port, URect(10, 10, 20, 20), false, true, UColor(0xFFFF00u), UColor(0xFF0000u));
            return true;
        }
    };
    window->addSubView(new BoxCanvas);
    drawAll(window);
    EXPECT_EQ(rgbAt(window, 18, 18), 0xFF0000u);  // 10 x 10 became 9 x 9
    EXPECT_EQ(rgbAt(window, 19, 19), kWhite);
    EXPECT_EQ(rgbAt(window, 19, 10), kWhite);
}

TEST_F(LayoutDrawingTest, FrameRectanglesInTheirBrush)
{
    auto* solid = new UFrame(URect(10, 10, 50, 40), UFrame::kSolidRect, nullptr);
    solid->setBrush(UBrush(UColor(0x3366CCu)));
    auto* outline = new UFrame(URect(60, 10, 100, 40), UFrame::kFrameRect, nullptr);
    outline->setBrush(UBrush(UColor(0xCC3300u)));
    auto* invisible = new UFrame(URect(110, 10, 150, 40), UFrame::kInvisible, nullptr);
    invisible->setBrush(UBrush(UColor(kBlack)));
    window->addSubView(solid);
    window->addSubView(outline);
    window->addSubView(invisible);
    drawAll(window);
    EXPECT_EQ(rgbAt(window, 10, 10), 0x3366CCu);
    EXPECT_EQ(rgbAt(window, 49, 39), 0x3366CCu);
    EXPECT_EQ(rgbAt(window, 50, 40), kWhite);
    EXPECT_EQ(rgbAt(window, 60, 10), 0xCC3300u);
    EXPECT_EQ(rgbAt(window, 80, 25), kWhite);  // outlined only
    EXPECT_EQ(rgbAt(window, 130, 25), kWhite);  // draws nothing
}
