// The colour-set view and pop-up: geometry, hit test, the highlighted
// cell's text and drawing, the pop-up's round trip through a picked cell,
// and the swatch with its marker.
#include <gtest/gtest.h>

#include <string>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/dialogs/UColorSetPopup.h"
#include "gui/dialogs/UColorSetView.h"
#include "gui/graphics/UColor.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowPlane.h"

using namespace controltest;

namespace {

constexpr int kDarkBlue = 20;
constexpr int kLightYellow = 25;
constexpr int kGray50 = 7;

// Keeps the low 24 bits, so the result compares directly with a pixel. The index must stay an int:
// the tests pass packed colours to UColor as unsigned values instead.
uint32 namedColor(int index)
{
    return UColor(index).getRGB() & 0xFFFFFF;
}

}  // namespace

// Supplies a window and a set of eight entries, "Entry 0" to "Entry 7". A view shows one cell more
// than that, because cell 0 stands for the default colour and entry n sits in cell n + 1.
class UColorSetViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 300));
        set = new UColorSet("Palette");
        const uint32 colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808000, 0x008080};
        int n = 0;
        for (uint32 packed : colors)
            set->insert(("Entry " + std::to_string(n++)).c_str(), UColor(packed), -1);
    }
    void TearDown() override
    {
        set->release();
        ControlFixture::TearDown();
    }
    DocWindow* window = nullptr;
    UColorSet* set = nullptr;
};

TEST_F(UColorSetViewTest, GeometryWithAndWithoutText)
{
    auto* plain = new UColorSetView(22, 16, set, UColor(kGray50), false);
    EXPECT_EQ(9, plain->getCellCount());
    // Nine cells of 22 pixels are 198, so the row runs from 2 to 200. The same margin of 2 on the
    // far side gives the width of 202, and 2 + 16 + 2 gives the height of 20.
    EXPECT_EQ(URect(2, 2, 200, 18), plain->getCellRow());
    EXPECT_EQ(202, plain->getWidth());
    EXPECT_EQ(20, plain->getHeight());
    EXPECT_TRUE(plain->getTextBox().isEmpty());
    plain->release();

    auto* texted = new UColorSetView(22, 16, set, UColor(kGray50), true);
    const URect& box = texted->getTextBox();
    EXPECT_EQ(2, box.left);
    // The row ends at 18 and the text box starts 4 below it. Another 4 lies under the box, which
    // the next check measures from the view's bottom edge.
    EXPECT_EQ(18 + 4, box.top);
    EXPECT_EQ(box.bottom + 4, texted->getHeight() + texted->getFrame().top);
    texted->release();
}

TEST_F(UColorSetViewTest, HitTestDividesTheWholeWidth)
{
    // A long name makes the text box, and so the view, wider than the row.
    set->setNameAt(0, "A rather long name for the first entry of the set");
    auto* view = new UColorSetView(10, 16, set, UColor(kGray50), true);
    view->setFrame(URect(0, 0, view->getWidth(), view->getHeight()), false);
    const int32 column = view->getWidth() / 9;
    // Makes sure the text really widened the view. With columns no wider than the 10-pixel cells,
    // the test could not tell a division of the whole width from one of the row.
    ASSERT_GT(column, 10);
    // Neither start value is a real answer, so an output that was written can be told from one
    // left alone.
    int32 row = 77;
    int32 cell = -5;
    EXPECT_TRUE(view->hitTest(UPoint(column * 4 + 1, 3), &row, &cell));
    EXPECT_EQ(4, cell);
    EXPECT_EQ(77, row) << "the first output stays";
    EXPECT_FALSE(view->hitTest(UPoint(view->getWidth(), 3), &row, &cell));
    EXPECT_FALSE(view->hitTest(UPoint(-1, 3), &row, &cell));

    // Squeezed below one pixel per cell: nothing is hit, nothing divides by 0.
    view->setFrame(URect(0, 0, 5, 20), false);
    EXPECT_FALSE(view->hitTest(UPoint(2, 3), &row, &cell));
    view->release();
}

TEST_F(UColorSetViewTest, TheTextNamesTheHighlightedCell)
{
    auto* view = new UColorSetView(22, 16, set, UColor(kGray50), true);
    struct Case
    {
        int32 cell;
        const char* text;
    };
    // Cell 3 shows "Entry 2" because cell 0 is the default. The valid cells are 0 to 8, so -1 and
    // 9 lie just outside on either side; both are still stored and reported as the selection.
    for (const Case& c : {Case{0, "Default Color"}, Case{3, "Entry 2"}, Case{-1, "No Change"}, Case{9, "No Change"}})
    {
        view->select(0, c.cell, true);
        EXPECT_STREQ(c.text, view->getHighlightedText()) << c.cell;
        int32 row = 0;
        int32 result = 0;
        EXPECT_TRUE(view->getSelection(&row, &result));
        EXPECT_EQ(c.cell, result);
    }
    view->select(0, 5, false);
    EXPECT_EQ(9, view->getHighlighted()) << "deselecting changes nothing";
    EXPECT_NE(nullptr, view->getWindowShape());
    EXPECT_EQ(view->getWindowShape(), view->getWindowShape()) << "made once";
    view->release();
}

TEST_F(UColorSetViewTest, DrawsTheCellsWithTheHighlightRing)
{
    auto* view = new UColorSetView(22, 16, set, UColor(kGray50), false);
    view->setFrame(URect(0, 0, view->getWidth(), view->getHeight()), false);
    view->setHighlighted(2);
    window->addSubView(view);
    render(window);
    writeWindowSnapshot(window, "color-set-view");
    // A cell's centre is at 2 + 22 * cell + 11, and 10 is half way down the row from 2 to 18. Cell
    // 8 is thus sampled at x = 189.
    EXPECT_EQ(namedColor(kGray50), rgbAt(window, 2 + 11, 10)) << "cell 0: the default colour";
    EXPECT_EQ(0xFF0000u, rgbAt(window, 2 + 22 + 11, 10)) << "cell 1: entry 0";
    // x = 46 is the first column of cell 2, where the ring runs. The centre of the same cell keeps
    // its own colour.
    EXPECT_EQ(0x000000u, rgbAt(window, 2 + 44, 10)) << "cell 2's ring";
    EXPECT_EQ(0x00FF00u, rgbAt(window, 2 + 44 + 11, 10)) << "cell 2 inside its ring";
    EXPECT_EQ(0x008080u, rgbAt(window, 2 + 8 * 22 + 11, 10)) << "cell 8: entry 7";
}

TEST_F(UColorSetViewTest, ThePopupOpensOnTheValueAndWritesTheChosenIndex)
{
    // The range fits the set: -1 for the default and 0 to 7 for the eight entries.
    auto* value = new UIntValue(-1, 7);
    value->setValue(2);
    auto* popup = new UColorSetPopup(set, URect(10, 10, 40, 30), 0, value);
    window->addSubView(popup);
    popup->setDefaultIndex(4);

    // Start values that no correct run produces, so the checks after popup() also fail if the
    // script never ran.
    int32 highlighted = -9;
    uint32 firstCell = 0;
    Script script;
    // The step has to be queued beforehand, because popup() does not return until the pop-up is
    // finished with.
    script.at(0.1, [&] {
        auto* popupWindow = static_cast<UWindow*>(desktop->getPopupPlane()->getLastSubView());
        ASSERT_NE(nullptr, popupWindow);
        auto* view = static_cast<UColorSetView*>(popupWindow->getFirstSubView());
        highlighted = view->getHighlighted();
        drawAll(popupWindow);
        firstCell = rgbAt(popupWindow, 2 + 11, 10);
        // The point lies in cell 0, which covers x from 2 to 24. It is converted in place, since
        // the mouse events take global coordinates.
        UPoint where(5, 8);
        view->localToGlobal(where);
        Script::mouse(tp::kEventMouseDown, where.h, where.v);
        Script::mouse(tp::kEventMouseUp, where.h, where.v);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(popup->popup());
    EXPECT_EQ(3, highlighted) << "value 2 highlights cell 3";
    EXPECT_EQ(0x00FFFFu, firstCell) << "cell 0 shows the set's colour at the default index";
    // The chosen cell is written back less one, the reverse of opening: value 2 lit cell 3, and
    // cell 0 gives -1.
    EXPECT_EQ(-1, value->getValue()) << "the default cell chooses -1";
    value->release();
}

TEST_F(UColorSetViewTest, EscapeLeavesTheValue)
{
    auto* value = new UIntValue(-1, 7);
    value->setValue(5);
    auto* popup = new UColorSetPopup(set, URect(10, 10, 40, 30), 0, value);
    window->addSubView(popup);
    Script script;
    script.at(0.1, [] { Script::key(0x35, 0x1B); });
    Watchdog watchdog(*controller, nullptr, 5000);
    // The result is true although nothing was picked: it does not tell a choice from a dismissal.
    // Only the unchanged value shows that.
    EXPECT_TRUE(popup->popup());
    EXPECT_EQ(5, value->getValue());

    popup->setStyle(popup->getStyle() | UColorSetPopup::kNoPopup);
    EXPECT_FALSE(popup->popup());
    value->release();
}

TEST_F(UColorSetViewTest, SwatchAndMarker)
{
    // The upper limit is above 7 because the loop below adds two entries and selects them at
    // indices 8 and 9.
    auto* value = new UIntValue(-1, 30);
    auto* popup = new UColorSetPopup(set, URect(10, 10, 40, 30), UColorSetPopup::kMarker, value);
    window->addSubView(popup);
    EXPECT_EQ(UColorSetPopup::kMarker | UColorSetPopup::kAddedStyle, popup->getStyle());

    value->setValue(-1);
    // The default index changes what getDefaultColor() reports, but the swatch for -1 still draws
    // the separate default colour, as the pixel below shows.
    popup->setDefaultIndex(4);
    EXPECT_EQ(0x00FFFFu, popup->getDefaultColor().getRGB() & 0xFFFFFF);
    render(window);
    EXPECT_EQ(namedColor(kGray50), rgbAt(window, 12, 12)) << "-1 draws the custom default colour";

    struct Case
    {
        int color;
        uint32 marker;
    };
    // The marker takes the colour that stands out: white on the dark swatch, black on the light
    // one.
    for (const Case& c : {Case{kDarkBlue, 0xFFFFFF}, Case{kLightYellow, 0x000000}})
    {
        set->insert("Marked", UColor(c.color), -1);
        value->setValue(set->getCount() - 1);
        render(window);
        writeWindowSnapshot(window, "color-set-popup-" + std::to_string(c.color));
        EXPECT_EQ(namedColor(c.color), rgbAt(window, 12, 12));
        // The triangle's left edge, half way down, centred in the swatch.
        EXPECT_EQ(c.marker, rgbAt(window, 10 + 13 + 1, 10 + 6 + 4)) << c.color;
    }

    popup->setDefaultColor(UColor(0x102030u));
    value->setValue(-1);
    // The default colour is set and the value asks for it, yet this style bit makes
    // getSwatchColor() report that there is nothing to show.
    popup->setStyle(popup->getStyle() | UColorSetPopup::kHideDefault);
    UColor shown;
    EXPECT_FALSE(popup->getSwatchColor(shown));
    value->release();
}

TEST_F(UColorSetViewTest, TheWheelIsRefusedOnlyWhenAsked)
{
    auto* value = new UIntValue(-1, 7);
    auto* popup = new UColorSetPopup(set, URect(10, 10, 40, 30), UColorSetPopup::kNoWheel, value);
    window->addSubView(popup);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Distance", 1);
    // With kNoWheel the message is answered with 0 and the value does not move.
    EXPECT_EQ(0, popup->notify(&wheel));
    EXPECT_EQ(-1, value->getValue());
    auto* copy = static_cast<UColorSetPopup*>(popup->clone());
    // The copy refers to the same set, not to a duplicate, so both controls show later changes to
    // it.
    EXPECT_EQ(set, copy->getColorSet());
    EXPECT_EQ(popup->getStyle(), copy->getStyle());
    copy->release();
    value->release();
}
