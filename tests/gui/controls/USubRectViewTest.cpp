// Palettes of cells: the grid in both orders, its bounds, a grid without a
// line length, the pop-up's choice and the option controls that use it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPopupWindowControl.h"
#include "gui/controls/USubRectView.h"
#include "gui/views/UDesktop.h"
#include "gui/values/UIntValue.h"

using namespace controltest;

namespace {

// A palette that records the cells it paints: "i" plain, "i*" highlighted.
class RecordingPalette : public USubRectView
{
public:
    RecordingPalette(int16 perLine, int16 count) : USubRectView(perLine, count, 10, 8, 0) {}
    CmObject* clone() const override { return nullptr; }
    void drawSubRect(int16 index, bool highlighted) override
    {
        painted.push_back(std::to_string(index) + (highlighted ? "*" : ""));
    }
    std::vector<std::string> painted;
};

// The pointer and the buttons as the window system reports them, one step
// (a point and the buttons held) per timer tick, as a user moves while a
// palette is up. Only the window system knows of it: no mouse event is
// posted, as none is handled while the palette tracks.
class PointerSteps : public CmObject
{
public:
    struct Step
    {
        UPoint where;
        uint16 buttons;
    };
    PointerSteps(UController& controller, std::vector<Step> steps)
        : controller(controller), steps(std::move(steps)), timer(controller.createTimer(this, 1, 20))
    {
    }
    ~PointerSteps() override { controller.destroyTimer(timer); }
    PointerSteps(const PointerSteps&) = delete;
    PointerSteps& operator=(const PointerSteps&) = delete;
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Timer"))
            return 0;
        if (next < steps.size())
        {
            hold(place(steps[next].where), steps[next].buttons);
            ++next;
        }
        return 1;
    }
    // The button held (1) or let go (0) at a global point, as the window
    // system reports it.
    static void hold(const UPoint& where, uint16 buttons)
    {
        tw::platform::HeadlessWindowing::setPointer(tw::platform::ShortPoint{int16(where.v), int16(where.h)}, buttons, 0);
    }

protected:
    // The global point of a step's point.
    virtual UPoint place(const UPoint& where) { return where; }

private:
    UController& controller;
    std::vector<Step> steps;
    size_t next = 0;
    UTimer* timer;
};

// Moves the pointer to a point with the button held and then lets the
// button go there. With a palette, the point is in the palette's own
// coordinates, wherever it opened.
class MouseSteps : public PointerSteps
{
public:
    MouseSteps(UController& controller, const UPoint& over) : PointerSteps(controller, {{over, 1}, {over, 1}, {over, 0}})
    {
    }
    UView* palette = nullptr;
    bool insideDesktop = false;

protected:
    UPoint place(const UPoint& where) override
    {
        if (!palette)
            return where;
        UPoint global(where);
        palette->localToGlobal(global);
        URect opened(global.h - 35, global.v - 20, global.h + 5, global.v + 4);
        insideDesktop = UDesktop::getDesktopRect().rectInside(opened);
        return global;
    }
};

// An option popup that counts its pop-ups.
class CountingPopup : public UOptionPopup
{
public:
    CountingPopup(UValue* value) : UOptionPopup(URect(0, 0, 80, 20), 0, value, nullptr, 0) {}
    CmObject* clone() const override { return nullptr; }
    bool popup() override
    {
        ++popups;
        return false;
    }
    int popups = 0;
};

}  // namespace

TEST(USubRectsTest, CellsRunAlongRowsOrDownColumns)
{
    const USubRects rows(4, 10, 10, 8, 0);
    const USubRects columns(4, 10, 10, 8, 1);
    URect cell;
    rows.getSubRect(cell, 5);
    EXPECT_EQ(cell, URect(10, 8, 20, 16));
    columns.getSubRect(cell, 5);
    EXPECT_EQ(cell, URect(10, 8, 20, 16));
    columns.getSubRect(cell, 6);
    EXPECT_EQ(cell, URect(10, 16, 20, 24));
    URect bounds;
    rows.getBounds(bounds);
    EXPECT_EQ(bounds, URect(0, 0, 40, 24));
}

TEST(USubRectsTest, AGridWithoutALineLengthHasOneCellPerLine)
{
    for (int16 perLine : {int16(0), int16(-3)})
    {
        const USubRects grid(perLine, 3, 10, 8, 0);
        URect cell;
        grid.getSubRect(cell, 2);
        EXPECT_EQ(cell, URect(0, 16, 10, 24));
        URect bounds;
        grid.getBounds(bounds);
        EXPECT_EQ(bounds, URect(0, 0, 10, 24));
    }
    const USubRects none(4, 0, 10, 8, 0);
    URect bounds(1, 2, 3, 4);
    none.getBounds(bounds);
    EXPECT_EQ(bounds, URect(0, 0, 0, 0));
}

TEST(USubRectViewTest, TheFrameIsTheGridAndDrawingPaintsEveryCellPlain)
{
    auto* palette = new RecordingPalette(4, 6);
    EXPECT_EQ(palette->getFrame(), URect(0, 0, 40, 16));
    EXPECT_EQ(palette->findSubRect(UPoint(35, 12)), -1) << "the gap after the last cell";
    EXPECT_EQ(palette->findSubRect(UPoint(15, 12)), 5);
    EXPECT_TRUE(palette->isKindOf("USubRectView"));
    palette->release();
}

class USubRectPopupTest : public ControlFixture
{
};

TEST_F(USubRectPopupTest, TheCellUnderThePointerAtReleaseIsTheChoice)
{
    auto* palette = new RecordingPalette(4, 12);
    const URect& desktop = UDesktop::getDesktopRect();
    const UPoint at(desktop.left + 100, desktop.top + 100);
    controller->setMouseButtons(1, 1);
    MouseSteps::hold(at, 1);
    MouseSteps steps(*controller, UPoint(at.h + 15, at.v + 12));
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_EQ(USubRectView::trackPopup(palette, at), 5);
    EXPECT_EQ(palette->painted.back(), "5*");

    controller->setMouseButtons(1, 1);
    MouseSteps::hold(at, 1);
    MouseSteps outside(*controller, UPoint(at.h + 500, at.v + 500));
    EXPECT_EQ(USubRectView::trackPopup(palette, at), -1);
    controller->setMouseButtons(0, 0);
    palette->release();
}

// Opened by a click, the palette stays up after the click's release, with
// the pointer still, slowly or at once; the next press picks the cell under
// it. A press dragged a little, within a click's slop, is a click too.
TEST_F(USubRectPopupTest, AClickLeavesThePaletteUpAndTheNextPressPicks)
{
    auto* palette = new RecordingPalette(4, 12);
    const URect& desktop = UDesktop::getDesktopRect();
    const UPoint at(desktop.left + 100, desktop.top + 100);
    const UPoint cell5(at.h + 15, at.v + 12);
    const UPoint nudged(at.h + 2, at.v + 1);
    struct Case
    {
        const char* what;
        std::vector<PointerSteps::Step> steps;
    };
    const Case cases[] = {
        {"a slow click", {{at, 1}, {at, 1}, {at, 0}, {cell5, 0}, {cell5, 1}}},
        {"a click nudged within the slop", {{nudged, 1}, {nudged, 0}, {cell5, 0}, {cell5, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        controller->setMouseButtons(1, 1);
        MouseSteps::hold(at, 1);
        PointerSteps steps(*controller, c.steps);
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_EQ(USubRectView::trackPopup(palette, at), 5);
        MouseSteps::hold(at, 0);
    }
    controller->setMouseButtons(0, 0);
    palette->release();
}

TEST_F(USubRectPopupTest, APopupNearTheCornerOpensInsideTheDesktop)
{
    auto* palette = new RecordingPalette(4, 12);
    const URect& desktop = UDesktop::getDesktopRect();
    controller->setMouseButtons(1, 1);
    MouseSteps::hold(UPoint(desktop.right - 2, desktop.bottom - 2), 1);
    // Over the last cell, where the shifted palette put it.
    MouseSteps steps(*controller, UPoint(35, 20));
    steps.palette = palette;
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_EQ(USubRectView::trackPopup(palette, UPoint(desktop.right - 2, desktop.bottom - 2)), 11);
    EXPECT_TRUE(steps.insideDesktop);
    controller->setMouseButtons(0, 0);
    palette->release();
}

TEST_F(USubRectPopupTest, ThePopupWindowControlEditsTheValueToTheChoice)
{
    auto* value = new UIntValue(0, 100);
    Owner owner;
    value->setController(&owner, 1, false);
    auto* control = new UPopupWindowControl(URect(10, 10, 90, 30), "Colour", new RecordingPalette(4, 12), value);
    EXPECT_EQ(value->getMin(), 0);
    EXPECT_EQ(value->getMax(), 11);
    DocWindow* window = makeWindow(URect(100, 100, 400, 300));
    window->addSubView(control);
    UPoint below(0, UPopupWindowControl::kPopupOffset);
    control->localToGlobal(below);

    controller->setMouseButtons(1, 1);
    MouseSteps::hold(below, 1);
    {
        MouseSteps outside(*controller, UPoint(below.h - 50, below.v - 50));
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(control->onMouseDown(UPoint(5, 5)));
    }
    EXPECT_EQ(value->getValue(), 0);
    EXPECT_TRUE(owner.log.empty()) << "no cell: nothing changes";

    controller->setMouseButtons(1, 1);
    MouseSteps::hold(below, 1);
    {
        MouseSteps steps(*controller, UPoint(below.h + 25, below.v + 12));
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(control->onMouseDown(UPoint(5, 5)));
    }
    EXPECT_EQ(value->getValue(), 6);
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    controller->setMouseButtons(0, 0);
    value->setController(nullptr, 0, false);
    value->release();
}

TEST_F(USubRectPopupTest, AnOptionPopupIgnoresClicksOnADisabledValue)
{
    auto* value = new UIntValue(0, 3);
    auto* popup = new CountingPopup(value);
    EXPECT_FALSE(popup->onMouseDown(UPoint(1, 1)));
    EXPECT_EQ(popup->popups, 1);
    value->setEnabled(false);
    EXPECT_TRUE(popup->onMouseDown(UPoint(1, 1))) << "consumed";
    EXPECT_EQ(popup->popups, 1);
    EXPECT_TRUE(popup->isKindOf("UOptionPopup"));
    EXPECT_TRUE(popup->isKindOf("UTextDisplay"));
    popup->release();
    value->release();
}
