/*
 * Checks that a separator line draws through the scheme of the pane it sits in, and that a resize
 * invalidates it only when a redraw is asked for. Two recording subclasses note each call and pass
 * it on to the base class, so the real behaviour still runs while the tests read the recorded
 * rectangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/USeparator.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UBaseView.h"

using namespace controltest;

namespace {

// Records where it is asked to draw separators.
class RecordingScheme : public UScheme
{
public:
    void drawSeparator(UDrawPort& port, const URect& rect) override
    {
        drawn.push_back(rect);
        UScheme::drawSeparator(port, rect);
    }
    std::vector<URect> drawn;
};

class USeparatorTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        pane = new UBaseView(URect(0, 0, 300, 200), 0, "pane");
        // The scheme is set on the pane and not on the line, so a recorded call shows that the
        // line found it through its parent.
        pane->setScheme(&ownScheme);
        window->addSubView(pane);
        line = new USeparator(URect(10, 20, 110, 24));
        pane->addSubView(line);
    }

    UWindow* window = nullptr;
    UBaseView* pane = nullptr;
    USeparator* line = nullptr;
    RecordingScheme ownScheme;
};

// Records what the separator invalidates of itself.
class RecordingSeparator : public USeparator
{
public:
    using USeparator::USeparator;
    bool invalidate(const URect& rect) override
    {
        invalidated.push_back(rect);
        return USeparator::invalidate(rect);
    }
    std::vector<URect> invalidated;
};

TEST_F(USeparatorTest, AGrownFrameIsRedrawnWholeOnlyWithRedraw)
{
    auto* grown = new RecordingSeparator(URect(10, 40, 110, 44));
    pane->addSubView(grown);
    EXPECT_TRUE(grown->setFrame(URect(10, 40, 210, 46), false));
    EXPECT_TRUE(grown->invalidated.empty());

    EXPECT_TRUE(grown->setFrame(URect(10, 40, 260, 48), true));
    // The rectangle is in the separator's own coordinates: 260 - 10 = 250 wide and 48 - 40 = 8
    // high, the whole new size and not just the added strip.
    EXPECT_EQ(grown->invalidated, (std::vector<URect>{URect(0, 0, 250, 8)}));

    // The same frame again changes nothing and draws nothing.
    grown->invalidated.clear();
    grown->setFrame(URect(10, 40, 260, 48), true);
    EXPECT_TRUE(grown->invalidated.empty());
}

TEST_F(USeparatorTest, DrawsTheSchemesSeparatorOverItsWholeRectangle)
{
    // The update rectangle is only 5 by 2, yet the scheme must get the full 100 by 4.
    line->drawBackground(URect(0, 0, 5, 2));
    ASSERT_EQ(ownScheme.drawn.size(), 1u);
    EXPECT_EQ(ownScheme.drawn[0], URect(0, 0, 100, 4));
    auto* copy = static_cast<USeparator*>(line->clone());
    EXPECT_EQ(copy->getFrame(), line->getFrame());
    EXPECT_TRUE(copy->isKindOf("UView"));
    copy->release();
}

}  // namespace
