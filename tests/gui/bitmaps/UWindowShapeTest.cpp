/*
 * Checks window shapes built from areas that stick to a window's edges, the interface lookup of a
 * shape, and the shapes a skin description makes. A complex shape keeps its areas as subviews of
 * one area view, and applying the shape to a window fits that view to the window, which moves the
 * attached areas along.
 */
#include <gtest/gtest.h>

#include "archive/FInterfaceCount.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/views/UWindow.h"
#include "skin/UIDescription.h"

using UWindowShapes = EventGlueFixture;

TEST_F(UWindowShapes, AreasFollowTheEdgesTheyAreAttachedTo)
{
    const int32 before = getInstanceCount();
    auto* shape = new UComplexWindowShape;
    const UPoint offset(-20, 5);
    // The new areas are not released here; the instance count at the end only balances if the
    // shape takes them over.
    shape->addArea(new UWindowShape, 0x400, &offset);
    shape->addArea(new UWindowShape, 0x100 | 0x800, nullptr);
    UView* right = shape->getAreas()->getFirstSubView();
    ASSERT_NE(nullptr, right);
    // The area view starts 100 wide, so its right edge less 20 gives 80. Windows 300 and 400 wide
    // give 280 and 380 below.
    EXPECT_EQ(URect(80, 5, 80, 5), right->getFrame());

    auto* window = new UWindow(URect(10, 10, 310, 210), 0, "shaped");
    window->setShape(shape);
    EXPECT_EQ(URect(280, 5, 280, 5), right->getFrame());
    auto* wider = new UWindow(URect(0, 0, 400, 100), 0, "wider");
    shape->apply(wider);
    EXPECT_EQ(URect(380, 5, 380, 5), right->getFrame());
    wider->release();
    window->setShape(nullptr);  // the plain shape is applied once
    window->release();
    shape->release();
    EXPECT_EQ(before, getInstanceCount());
}

TEST_F(UWindowShapes, QueryAnswersTheTwoInterfacesOnly)
{
    auto* shape = new UWindowShape;
    void* found = nullptr;
    EXPECT_EQ(0, shape->queryInterface(IWindowShape::iid.bytes(), &found));
    EXPECT_EQ(static_cast<IWindowShape*>(shape), found);
    // A successful query adds a reference, which has to be given back.
    shape->release();
    EXPECT_EQ(0, shape->queryInterface(FUnknown::iid.bytes(), &found));
    shape->release();
    const FUID other(1, 2, 3, 4);
    // Starts as non-null, so that the null below proves a failed query clears it.
    found = shape;
    EXPECT_EQ(-1, shape->queryInterface(other.bytes(), &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(0, shape->release());
}

TEST_F(UWindowShapes, SkinShapesKeepOnlyAreasWithATransparentColour)
{
    auto* description = new UIDescription;
    UBitmap* keyed = makeTestBitmap(4, 4, {255, 255, 0, 255});
    keyed->setTransparentColor(UColor(0xFF00FFu));
    UBitmap* plain = makeTestBitmap(4, 4, {255, 1, 1, 1});
    description->addBitmap("keyed", keyed, nullptr, false);
    description->addBitmap("plain", plain, nullptr, false);
    // The shape itself is still made, though neither entry yields an area.
    description->addShape("none", {{FString("plain"), 0x400, 0, 0}, {FString("absent"), 0, 0, 0}});
    description->addShape("one", {{FString("plain"), 0, 0, 0}, {FString("keyed"), 0xF00, 3, 4}});
    auto* none = static_cast<UComplexWindowShape*>(description->getShape("none"));
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(nullptr, none->getAreas()->getFirstSubView());
    auto* one = static_cast<UComplexWindowShape*>(description->getShape("one"));
    ASSERT_NE(nullptr, one->getAreas()->getFirstSubView());
    // Attached right and bottom: at the area view's corner, then offset.
    EXPECT_EQ(URect(103, 104, 103, 104), one->getAreas()->getFirstSubView()->getFrame());
    // Asking again gives the same object, which the description owns, so it is not released here.
    EXPECT_EQ(one, description->getShape("one"));
    EXPECT_EQ(nullptr, description->getShape("absent"));
    keyed->release();
    plain->release();
    description->release();
}
