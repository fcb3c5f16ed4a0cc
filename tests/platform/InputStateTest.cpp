// The pointer's balanced hiding and its position on the headless backend.
#include "WindowTestSupport.h"
#include "platform/window/Cursors.h"
#include "platform/window/InputState.h"

namespace tw::platform::test {
namespace {

using PointerHidingTest = HeadlessWindowTest;

// A show without a hide must leave the depth at 0. Were it to fall to -1, the two hides after it
// would reach 1 and not 2.
TEST_F(PointerHidingTest, EachHideIsUndoneByOneShow)
{
    ASSERT_EQ(getPointerHiddenDepth(), 0);
    ASSERT_TRUE(isCursorVisible());
    showPointer();  // nothing to undo
    EXPECT_EQ(getPointerHiddenDepth(), 0);
    hidePointer();
    hidePointer();
    EXPECT_EQ(getPointerHiddenDepth(), 2);
    EXPECT_FALSE(isCursorVisible());
    showPointer();
    EXPECT_EQ(getPointerHiddenDepth(), 1);
    EXPECT_FALSE(isCursorVisible()) << "one hide is still in force";
    showPointer();
    EXPECT_EQ(getPointerHiddenDepth(), 0);
    EXPECT_TRUE(isCursorVisible());
    showPointer();
    EXPECT_EQ(getPointerHiddenDepth(), 0);
    EXPECT_TRUE(isCursorVisible());
}

TEST_F(PointerHidingTest, AHiddenPointerStillMoves)
{
    hidePointer();
    ShortPoint target;
    target.h = 40;
    target.v = 50;
    warpPointer(target);
    // Lets the backend handle the move before the position is read, so the test does not rely on
    // the warp taking effect at once.
    pump();
    const ShortPoint where = getGlobalMouse();
    EXPECT_EQ(where.h, 40);
    EXPECT_EQ(where.v, 50);
    // Undoes the hide above; a depth of 0 then shows that the warp left the count alone.
    showPointer();
    EXPECT_EQ(getPointerHiddenDepth(), 0);
}

}  // namespace
}  // namespace tw::platform::test
