/*
 * Checks that the rectangle viewer finds the object under a point and answers null where there is
 * none.
 */
#include <gtest/gtest.h>

#include "editing/GManipulator.h"
#include "editing/RectangleViewer.h"

namespace {

using editingtest::RectangleViewer;

TEST(GManipulatorTest, TheRectangleViewerFindsItsObjects)
{
    RectangleViewer viewer(URect(0, 0, 200, 200));
    viewer.addRectangle("a", URect(10, 10, 50, 50));
    viewer.addRectangle("b", URect(40, 40, 90, 90));
    // (45, 45) lies in both rectangles; the one added later wins.
    EXPECT_EQ(viewer.findObjectAt(UPoint(45, 45)), viewer.findRectangle("b"));
    EXPECT_EQ(viewer.findObjectAt(UPoint(15, 15)), viewer.findRectangle("a"));
    EXPECT_EQ(viewer.findObjectAt(UPoint(150, 150)), nullptr);
}

}  // namespace
