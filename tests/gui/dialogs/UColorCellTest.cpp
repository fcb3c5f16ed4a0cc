// Colour cells and the cell array: the drawn rings, bevel, outline and
// rounded fill checked at chosen pixels, the click message, the skin's
// style words, and the array's grid and click mapping.
#include <gtest/gtest.h>

#include <string>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/dialogs/UColorCell.h"
#include "gui/dialogs/UColorCellArray.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"
#include "gui/values/IController.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UIntValue.h"
#include "skin/FControlNode.h"
#include "skin/FPropertyNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

using namespace controltest;

namespace {

// A palette colour as 24-bit RGB; the mask drops the top byte so that the value can be compared
// with a pixel.
uint32 named(int index)
{
    return UColor(index).getRGB() & 0xFFFFFF;
}

// The fill and the dialog background differ from each other and from black, so a probe tells which
// layer painted its pixel.
constexpr uint32 kFill = 0x3366CC;
constexpr uint32 kBack = 0x00AA00;

// The owner of a cell's value: keeps what the click message carried.
class CellOwner : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        // Other messages are answered with 0 and leave the record untouched, so `clicks` counts
        // only the cell's own message.
        if (!message->is("ColorCell Selected"))
            return 0;
        ++clicks;
        cell = message->getObjectAttr("ColorCell");
        // The point is copied, not kept by address, because the tests read it after the click has
        // been handled.
        if (auto* point = static_cast<UPoint*>(message->getObjectAttr("where")))
            where = *point;
        hasDoubleClick = message->hasAttr("Dbl Click");
        return 1;
    }
    int clicks = 0;
    CmObject* cell = nullptr;
    UPoint where;
    bool hasDoubleClick = false;
};

// Finds one value by name.
class OneValueController : public IController
{
public:
    UValue* findValue(const char* name) override
    {
        // A null name is compared as an empty string, since std::string cannot be compared with a
        // null pointer.
        return valueName == (name ? name : "") ? value : nullptr;
    }
    // The count is fixed because the tests keep this controller on the stack; no release may ever
    // delete it.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    std::string valueName;
    UValue* value = nullptr;
};

}  // namespace

class UColorCellTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        // The dialog background is one colour shared by the cells and reached by reference. It is
        // saved here and put back in TearDown, or later tests would draw with this fixture's
        // green.
        savedBack = UColorCell::getDialogBackColor();
        UColorCell::getDialogBackColor() = UColor(kBack);
    }
    void TearDown() override
    {
        UColorCell::getDialogBackColor() = savedBack;
        ControlFixture::TearDown();
    }
    // The default frame covers pixels 10 to 39 across and 10 to 29 down, as right and bottom are
    // exclusive. The pixel probes of the drawing tests count from these edges.
    UColorCell* addCell(int32 style, int32 radius, const URect& frame = URect(10, 10, 40, 30))
    {
        auto* cell = new UColorCell(frame, UColor(kFill), style, radius);
        window->addSubView(cell);
        return cell;
    }
    DocWindow* window = nullptr;
    UColor savedBack;
};

TEST_F(UColorCellTest, DrawsRingsBevelOutlineAndRoundedFill)
{
    const uint32 gray40 = named(6);
    struct Probe
    {
        int32 h, v;
        uint32 rgb;
    };
    struct Case
    {
        const char* name;
        int32 style;
        int32 radius;
        bool selected;
        std::vector<Probe> probes;
    };
    // The rings go inwards one pixel at a time. With a selection style pixel 10 is the dialog
    // background, or black when selected, pixel 11 is Gray 40 and the fill starts at 12. The
    // border also takes two pixels, with one colour on the left and top and another on the right
    // and bottom. The outline takes one, so its fill starts at 11.
    const Case cases[] = {
        {"plain", 0, 0, false, {{10, 10, kFill}, {39, 29, kFill}, {25, 20, kFill}}},
        {"selection", UColorCell::kSelection, 0, false,
         {{10, 10, kBack}, {10, 20, kBack}, {11, 11, gray40}, {38, 20, gray40}, {12, 12, kFill}, {37, 27, kFill}}},
        {"selected", UColorCell::kSelection, 0, true, {{10, 10, 0x000000}, {10, 20, 0x000000}, {11, 20, gray40}}},
        {"border", UColorCell::kBorder, 0, false,
         {{10, 20, named(9)}, {20, 10, named(9)}, {39, 20, named(1)}, {20, 29, named(1)},
          {11, 20, named(11)}, {38, 20, named(5)}, {12, 20, kFill}, {37, 27, kFill}}},
        {"outline", UColorCell::kOutline, 0, false, {{10, 20, 0x000000}, {39, 20, 0x000000}, {11, 20, kFill}}},
        {"rounded", 0, 8, false, {{25, 20, kFill}, {12, 20, kFill}}},
    };
    for (const Case& c : cases)
    {
        UColorCell* cell = addCell(c.style, c.radius);
        cell->setSelected(c.selected);
        render(window);
        writeWindowSnapshot(window, std::string("color-cell-") + c.name);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.rgb, rgbAt(window, p.h, p.v)) << c.name << " at " << p.h << "," << p.v;
        // Each case draws at the same place, so the cell is taken out before the next one; the
        // test then gives up its own reference.
        window->removeSubView(cell);
        cell->release();
    }
}

TEST_F(UColorCellTest, RoundedCellLeavesItsCornersToTheWindow)
{
    render(window);
    // Sampled before the cell exists, so the corner can be compared with whatever the window
    // itself paints there.
    const uint32 background = rgbAt(window, 10, 10);
    addCell(0, 8);
    render(window);
    EXPECT_EQ(background, rgbAt(window, 10, 10)) << "no Gray 40 fill under a rounded cell";
    // The middle of the top edge lies between the two rounded corners, so the fill reaches the
    // first pixel row there.
    EXPECT_EQ(kFill, rgbAt(window, 25, 10));
}

TEST_F(UColorCellTest, ClickSendsTheMessageToTheValuesOwner)
{
    CellOwner owner;
    auto* value = new UColorValue;
    value->setController(&owner, 3);
    auto* cell = new UColorCell(URect(10, 10, 40, 30), value, UColorCell::kDoubleClick, 0);
    window->addSubView(cell);
    EXPECT_TRUE(cell->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(1, owner.clicks);
    EXPECT_EQ(cell, owner.cell);
    // The message carries the cell's top left corner in global coordinates, not the clicked point:
    // the click was at (5, 5), but the expected position is that of (0, 0).
    UPoint corner(0, 0);
    cell->localToGlobal(corner);
    EXPECT_EQ(corner.h, owner.where.h);
    EXPECT_EQ(corner.v, owner.where.v);
    EXPECT_TRUE(owner.hasDoubleClick);

    // The same cell is switched to another style; the count staying at 1 shows that no second
    // message went out.
    cell->setStyle(UColorCell::kClickThrough);
    EXPECT_FALSE(cell->onMouseDown(UPoint(5, 5))) << "clickthrough reports the click as not handled";
    EXPECT_EQ(1, owner.clicks);

    cell->setStyle(0);
    // With the controller gone there is nobody to tell, but the click still counts as handled, so
    // it does not fall through to what lies behind the cell.
    value->setController(nullptr, 0);
    EXPECT_TRUE(cell->onMouseDown(UPoint(5, 5))) << "swallowed without an owner";
    EXPECT_EQ(1, owner.clicks);
    value->release();
}

TEST_F(UColorCellTest, TheWheelNeverChangesTheColour)
{
    UColorCell* cell = addCell(0, 0);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Distance", 3);
    EXPECT_EQ(-1, cell->notify(&wheel));
    EXPECT_EQ(kFill, cell->getColor().getRGB() & 0xFFFFFF);
}

TEST_F(UColorCellTest, SetColorGoesThroughTheValue)
{
    auto* value = new UColorValue;
    auto* cell = new UColorCell(URect(10, 10, 40, 30), value, 0, 0);
    window->addSubView(cell);
    // The cell and the value are checked in both directions: a colour set on the cell arrives in
    // the value, and one set on the value is what the cell reports.
    cell->setColor(UColor(0x123456u));
    EXPECT_EQ(0x123456, value->getValue());
    value->setColor(UColor(0xABCDEFu));
    EXPECT_EQ(0xABCDEFu, cell->getColor().getRGB() & 0xFFFFFF);
    auto* copy = static_cast<UColorCell*>(cell->clone());
    // The clone shares the value object instead of copying it, so both cells follow the same
    // colour.
    EXPECT_EQ(value, copy->getValue());
    copy->release();
    value->release();
}

TEST_F(UColorCellTest, SkinStyleWordsRadiusAndValueLookup)
{
    struct Case
    {
        const char* style;
        int32 bits;
    };
    // Style words are separated by spaces and their bits combined: the four words of the third
    // case give 0x0F. When "clickthrough" and "click" come together the result is kClickThrough
    // alone, and an empty style gives 0.
    const Case cases[] = {
        {"dblclick", UColorCell::kDoubleClick},
        {"clickthrough click", UColorCell::kClickThrough},
        {"offscreen selection border outline", 0x0F},
        {"click", UColorCell::kClick},
        {"", 0},
    };
    auto* value = new UColorValue;
    OneValueController controller;
    controller.valueName = "Tint";
    controller.value = value;
    for (const Case& c : cases)
    {
        FControlNode node("Tint", URect(1, 2, 31, 22));
        node.setAttribute("style", c.style);
        UView* view = UColorCell::createColorCell(&node, &controller);
        ASSERT_NE(nullptr, view) << c.style;
        EXPECT_EQ(c.bits, static_cast<UColorCell*>(view)->getStyle()) << c.style;
        EXPECT_EQ(URect(1, 2, 31, 22), view->getFrame());
        view->release();
    }

    // The radius comes from a child property node named "radius", whose text "6" is read as a
    // number, and not from an attribute as the style does.
    FControlNode rounded("Tint", URect(0, 0, 20, 20));
    auto* radius = new FPropertyNode;
    radius->setName("radius");
    radius->setData("6");
    rounded.appendChild(radius);
    UView* view = UColorCell::createColorCell(&rounded, &controller);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(6, static_cast<UColorCell*>(view)->getRadius());
    view->release();

    // Two different failures give null: first the controller knows no value named "Other", then it
    // finds one that is a UIntValue and so holds no colour.
    FControlNode other("Other", URect(0, 0, 20, 20));
    EXPECT_EQ(nullptr, UColorCell::createColorCell(&other, &controller)) << "no value of that name";
    auto* plain = new UIntValue(0, 10);
    controller.value = plain;
    controller.valueName = "Other";
    EXPECT_EQ(nullptr, UColorCell::createColorCell(&other, &controller)) << "not a colour value";
    plain->release();
    value->release();
}

TEST_F(UColorCellTest, SchemeLookupCellsTakeTheSkinColour)
{
    UScheme* defaultScheme = UScheme::getDefaultScheme();
    defaultScheme->setSkinColor("Accent", UColor(0x445566u));
    FControlNode node("Accent", URect(0, 0, 20, 20));
    node.setAttribute("style", "schemelookup border");
    // No controller is needed here, as the name is looked up among the scheme's colours. The cell
    // gets a value of its own without a controller, and "schemelookup" leaves no bit in the style:
    // only kBorder remains.
    UView* view = UColorCell::createColorCell(&node, nullptr);
    ASSERT_NE(nullptr, view);
    auto* cell = static_cast<UColorCell*>(view);
    EXPECT_EQ(0x445566u, cell->getColor().getRGB() & 0xFFFFFF);
    EXPECT_EQ(UColorCell::kBorder, cell->getStyle());
    EXPECT_EQ(nullptr, cell->getValue()->getController());
    view->release();

    FControlNode missing("Nowhere", URect(0, 0, 20, 20));
    missing.setAttribute("style", "schemelookup");
    EXPECT_EQ(nullptr, UColorCell::createColorCell(&missing, nullptr));
}

TEST_F(UColorCellTest, StartUpRegistersTheClassAndCopiesDialogBack)
{
    UColorCell::getDialogBackColor() = UColor(UColor::kBlack);
    UIWizard* wizard = UIWizard::instance();
    UIDescription* kept = wizard->getDescription();
    // The extra reference keeps the old description alive while another one is installed, so that
    // it can be put back below.
    kept->addRef();
    auto* fresh = new UIDescription;
    wizard->setDescription(fresh);
    fresh->release();
    UColorCell::registerColorCell();
    // The first registration finds no "dialogback" colour in the fresh description, so the black
    // set above must survive; the second finds one and copies it.
    EXPECT_EQ(0u, UColorCell::getDialogBackColor().getRGB() & 0xFFFFFF) << "kept without a skin colour";
    fresh->setColor("dialogback", UColor(0x102030u));
    UColorCell::registerColorCell();
    EXPECT_EQ(0x102030u, UColorCell::getDialogBackColor().getRGB() & 0xFFFFFF);
    wizard->setDescription(kept);
    kept->release();

    auto* value = new UColorValue;
    OneValueController controller;
    controller.valueName = "C";
    controller.value = value;
    FControlNode node("C", URect(0, 0, 10, 10));
    // Creating the control by its class name shows that registration reached the wizard, not just
    // the shared background colour.
    UView* view = UIWizard::createControl("colorcell", &node, &controller);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->isKindOf("UColorCell"));
    view->release();
    value->release();
}

TEST_F(UColorCellTest, ArrayLaysOutTwoRowsAndMapsClicks)
{
    auto* index = new UIntValue(0, 32);
    auto* array = new UColorCellArray(URect(0, 0, 330, 40), index);
    window->addSubView(array);
    EXPECT_EQ(20, array->getCellWidth());
    EXPECT_EQ(33, array->countSubViews());
    struct Case
    {
        int32 h, v, index;
    };
    // The column is h / 20, and the lower row adds 16: (45, 30) gives 2 + 16 = 18. The rows change
    // between v 20 and v 21. A click at (325, 5) falls in column 16 of the upper row and so gives
    // the same index as the lower row's first cell.
    const Case cases[] = {{5, 5, 0}, {25, 5, 1}, {5, 20, 0}, {5, 21, 16}, {325, 5, 16}, {45, 30, 18}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(array->onMouseDown(UPoint(c.h, c.v)));
        EXPECT_EQ(c.index, index->getValue()) << c.h << "," << c.v;
    }
    render(window);
    writeWindowSnapshot(window, "color-cell-array");
    // Cell i of the top row sits at i * 20 inside its group frame.
    EXPECT_EQ(named(12), rgbAt(window, 12 * 20 + 8, 8)) << "Red";
    EXPECT_EQ(named(18), rgbAt(window, 2 * 20 + 8, 20 + 8)) << "Blue, the third of the bottom row";

    auto* narrow = new UColorCellArray(URect(0, 50, 16, 70), index);
    window->addSubView(narrow);
    // A value other than 0 is set first, so that a click wrongly mapped to cell 0 would show. With
    // a cell width of 0 the click is still handled but leaves the 7 alone.
    index->setValue(7);
    EXPECT_EQ(0, narrow->getCellWidth());
    EXPECT_TRUE(narrow->onMouseDown(UPoint(10, 5))) << "no division by a zero cell width";
    EXPECT_EQ(7, index->getValue());
    index->release();
}
