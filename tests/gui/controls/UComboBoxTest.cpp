// The combo box: its list and menu pop-ups with and without telling the
// value's owner, the arrow and Down Arrow, the row cap over huge ranges and
// the skin creator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/UMenu.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UComboBox.h"
#include "gui/controls/UMenuValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/IController.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/MenuWindows.h"
#include "skin/FControlNode.h"
#include "skin/FFontNode.h"
#include "skin/UIWizard.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// Gives each test a window and a text value whose owner logs what it hears. Boxes made by add
// share that text value as their field, while the menu value passed in supplies the choices. What
// pickRow saw ends up in rows and selected, which mean something only once a pop-up has run.
class UComboBoxTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        text = new UStringValue("start");
        text->setController(&owner, 1, false);
    }
    void TearDown() override
    {
        // A box in the window may still hold the text value after the release below, so the value
        // must not keep pointing at the owner, which dies with the fixture.
        text->setController(nullptr, 0, false);
        text->release();
        ControlFixture::TearDown();
    }
    UComboBox* add(UValue* menu)
    {
        auto* box = new UComboBox(URect(10, 10, 130, 30), UTextDisplay::kBorder, text, menu, nullptr, 0);
        window->addSubView(box);
        return box;
    }
    // Picks a row of the pop-up list once it shows, noting what it showed.
    void pickRow(Script& script, int32 pick)
    {
        // Opening a list blocks until it closes, so the pick has to be scheduled before the pop-up
        // is opened and runs from inside that wait. A negative pick sends Escape; any other clicks
        // the row with that index, counted from 0.
        script.at(0.1, [this, pick] {
            // The newest pop-up: a closed one may still be on its way out.
            auto* popup = static_cast<UWindow*>(desktop->getPopupPlane()->getLastSubView());
            // A failed assertion leaves only this lambda, not the test that scheduled it.
            ASSERT_NE(popup, nullptr);
            auto* list = static_cast<UMatrixView*>(popup->getFirstSubView());
            rows = list->getRowCount();
            selected = list->getFirstSelectedRow();
            if (pick < 0) {
                Script::key(0x35, 0x1B);
                return;
            }
            // Aims three pixels below the row's top edge: with rows 16 high, pick 3 would give 3 *
            // 16 + 3 = 51. The point is relative to the list's client and is made global for the
            // posted events.
            UPoint where(5, pick * list->getRowHeight() + 3);
            list->getClient()->localToGlobal(where);
            Script::mouse(tp::kEventMouseDown, where.h, where.v);
            Script::mouse(tp::kEventMouseUp, where.h, where.v);
        });
    }
    std::string shown() const
    {
        FString out;
        text->getText(out);
        return out.text();
    }
    DocWindow* window = nullptr;
    UStringValue* text = nullptr;
    Owner owner;
    int32 rows = 0;
    int32 selected = -1;
};

TEST_F(UComboBoxTest, TheListOffersTheRangeAndWritesTheChoice)
{
    struct Case
    {
        bool updateTarget;
        std::vector<std::string> heard;
    };
    // Clearing the flag silences only the text value's owner. The chosen text is still written,
    // and the menu value's owner hears of it in both cases.
    const Case cases[] = {{true, {"update"}}, {false, {}}};
    for (const Case& c : cases) {
        auto* menu = new UIntValue(2, 5);
        menu->setValue(3);
        Owner menuOwner;
        menu->setController(&menuOwner, 1, false);
        UComboBox* box = add(menu);
        if (!c.updateTarget)
            box->setComboFlags(box->getComboFlags() & ~UComboBox::kUpdateTargetOnSelect);
        // The owner is shared by both passes, so the first one's update has to be cleared away.
        owner.log.clear();
        Script script;
        pickRow(script, 3);
        Watchdog watchdog(*controller, nullptr, 5000);
        // Both popup and the selection speak in rows, not values. The range 2 to 5 gives four
        // rows, the starting value 3 is row 3 - 2 = 1, and picking row 3 writes 2 + 3 = 5.
        EXPECT_EQ(box->popup(), 3);
        EXPECT_EQ(rows, 4);
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(menu->getValue(), 5);
        EXPECT_EQ(menuOwner.log, std::vector<std::string>{"update"}) << "the menu value's owner always hears";
        EXPECT_EQ(shown(), "5");
        EXPECT_EQ(owner.log, c.heard);
        // Whether or not it was told of the choice, the owner must still be attached to the text
        // value afterwards.
        EXPECT_EQ(text->getController(), &owner);
        // The mouse leaves, so the next list does not open under it.
        Script::mouse(tp::kEventMouseMoved, 0, 0);
        window->removeSubView(box);
        // Taking the box out of the window does not free it, so it is released here.
        box->release();
        menu->setController(nullptr, 0, false);
        menu->release();
    }
}

TEST_F(UComboBoxTest, ClosingTheListChangesNothing)
{
    auto* menu = new UIntValue(0, 3);
    UComboBox* box = add(menu);
    Script script;
    pickRow(script, -1);
    Watchdog watchdog(*controller, nullptr, 5000);
    // Closing without a choice is reported as -1, which cannot be mistaken for row 0.
    EXPECT_EQ(box->popupList(), -1);
    EXPECT_EQ(shown(), "start");
    EXPECT_TRUE(owner.log.empty());
    menu->release();
}

TEST_F(UComboBoxTest, AHugeRangeShowsOnlyTheCappedRows)
{
    // The range spans 4,000,000,000 steps, more than an int32 can hold, so the row count cannot
    // simply be the difference of the two ends. The value sits 7 above the minimum, which keeps
    // its row within the cap and lets the selection be checked.
    auto* menu = new UIntValue(-2000000000, 2000000000);
    menu->setValue(-2000000000 + 7);
    UComboBox* box = add(menu);
    Script script;
    pickRow(script, -1);
    Watchdog watchdog(*controller, nullptr, 5000);
    box->popupList();
    EXPECT_EQ(rows, UComboBox::kMaxListRows);
    EXPECT_EQ(selected, 7);
    EXPECT_EQ(menu->getValue(), -2000000000 + 7);
    menu->release();
}

TEST_F(UComboBoxTest, DownArrowAndTheArrowButtonPopUp)
{
    auto* menu = new UIntValue(0, 3);
    UComboBox* box = add(menu);
    Script script;
    pickRow(script, 2);
    Watchdog watchdog(*controller, nullptr, 5000);
    UKeyCode down;
    down.virtualKey = UVirtualKeys::kDown;
    // The call returns only after the list has closed, so the choice is already in the text.
    EXPECT_TRUE(box->onKeyDown(down));
    EXPECT_EQ(shown(), "2");

    Script again;
    pickRow(again, 1);
    // The arrow's value switching on, as its press does.
    UValue* arrowValue = box->getArrowButton()->getValue();
    EXPECT_EQ(arrowValue->getTag(), UComboBox::kArrowTag);
    arrowValue->edit(1);
    EXPECT_EQ(shown(), "1");
    // No real press and release took place, so the switch is put back by hand.
    arrowValue->setValue(0);

    UKeyCode other;
    other.virtualKey = UVirtualKeys::kUp;
    // Up is left unhandled and opens nothing; no script is waiting here to close a list.
    EXPECT_FALSE(box->onKeyDown(other));
    menu->release();
}

TEST_F(UComboBoxTest, AClickOnTheArrowPopsUpTheList)
{
    auto* menu = new UIntValue(0, 3);
    UComboBox* box = add(menu);
    UUpDownBox* arrow = box->getArrowButton();
    // The click enters at the window, which finds the arrow under it.
    UPoint where(arrow->getFrame().getWidth() / 2, arrow->getFrame().getHeight() / 2);
    arrow->localToGlobal(where);
    Script script;
    pickRow(script, 2);
    // The arrow is held until the pick; the button then comes up.
    script.at(0.3, [where] { Script::mouse(tp::kEventMouseUp, where.h, where.v); });
    Script::mouse(tp::kEventMouseDown, where.h, where.v);
    tp::flushEventQueue();
    // The press is handed to the window directly, so the controller has to be told that the button
    // is down for as long as onMouseDown runs; it is reset right after.
    controller->setMouseButtons(1, 1);
    Watchdog watchdog(*controller, nullptr, 5000);
    // The window expects its own coordinates, so the global point is converted back.
    UPoint inWindow(where);
    window->globalToLocal(inWindow);
    EXPECT_TRUE(window->onMouseDown(inWindow));
    controller->setMouseButtons(0, 0);
    EXPECT_EQ(rows, 4) << "the list showed";
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(menu->getValue(), 2);
    EXPECT_EQ(arrow->getValue()->getValue(), 0) << "the arrow is up again";
    menu->release();
}

TEST_F(UComboBoxTest, WithoutAMenuValueNothingPopsUp)
{
    UComboBox* box = add(nullptr);
    // Without a menu value, the list, the arrow and the menu all have to give up at once: the
    // answer is -1 and the text stays as it was.
    EXPECT_EQ(box->popup(), -1);
    box->getArrowButton()->getValue()->edit(1);
    EXPECT_EQ(box->popupMenu(), -1);
    EXPECT_EQ(shown(), "start");
}

TEST_F(UComboBoxTest, AMenuValuesOwnMenuPopsUp)
{
    auto* entries = new UMenu;
    entries->appendItem("Low", 10, nullptr, nullptr, 0);
    entries->appendItem("High", 20, nullptr, nullptr, 0);
    auto* menu = new UMenuValue(entries, true);
    // The menu value keeps the entries alive from here on, so the test can drop its own reference
    // early.
    entries->release();
    Owner menuOwner;
    menu->setController(&menuOwner, 1, false);
    UComboBox* box = add(menu);
    // The answer has to be set before the pop-up opens, and it counts entries from 1. Answer 2
    // picks "High", which popup reports as index 1; the value becomes that entry's tag, 20, and
    // the text its title.
    tp::HeadlessMenus::answerNextPopup(nullptr, 2);
    EXPECT_EQ(box->popup(), 1);
    EXPECT_EQ(menu->getValue(), 20);
    EXPECT_EQ(shown(), "High");
    EXPECT_EQ(owner.log, std::vector<std::string>{"update"});
    EXPECT_EQ(menuOwner.log, std::vector<std::string>{"update"});
    menu->setController(nullptr, 0, false);
    menu->release();
}

TEST_F(UComboBoxTest, PopupMenuOffersTheRangeAsAMenu)
{
    auto* menu = new UIntValue(4, 6);
    UComboBox* box = add(menu);
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    // Three entries stand for 4, 5 and 6. The third has index 2 and writes 4 + 2 = 6.
    EXPECT_EQ(box->popupMenu(), 2);
    EXPECT_EQ(menu->getValue(), 6);
    EXPECT_EQ(shown(), "6");
    menu->release();
}

TEST_F(UComboBoxTest, TheFieldLeavesRoomForTheArrow)
{
    UComboBox* box = add(nullptr);
    // Child frames are relative to the box, which is 130 - 10 = 120 wide. The field ends exactly
    // where the arrow begins, and the arrow stops one pixel short of the box's height of 20.
    EXPECT_EQ(box->getTextEdit()->getFrame().right, 120 - UComboBox::kArrowWidth);
    EXPECT_EQ(box->getArrowButton()->getFrame().left, 120 - UComboBox::kArrowWidth);
    EXPECT_EQ(box->getArrowButton()->getFrame().bottom, 19);
    EXPECT_EQ(box->getTextEdit()->getValue(), text);
    auto* copy = static_cast<UComboBox*>(box->clone());
    // A clone shares the value with its source but has a text edit of its own.
    EXPECT_EQ(copy->getValue(), text);
    EXPECT_NE(copy->getTextEdit(), box->getTextEdit());
    copy->release();
}

// Resolves the names used in the skin nodes: "field" is the control's own name, "choices" its menu
// attribute, and anything else gives null. The values are plain members, so views bound to them
// must be released before this object goes.
class ComboController : public IController
{
public:
    UValue* findValue(const char* name) override
    {
        const std::string wanted(name);
        if (wanted == "field")
            return &field;
        return wanted == "choices" ? &choices : nullptr;
    }
    UStringValue field{"x"};
    UIntValue choices{0, 9};
};

TEST_F(UComboBoxTest, TheSkinCreatorReadsSizeMenuAndStyle)
{
    // The wizard has to know the "combobox" class before createControl can build one.
    UComboBox::registerControlClass();
    ComboController values;
    struct Case
    {
        const char* style;
        uint32 flags;
    };
    // Updating the target is the default; the style word switches it off.
    const Case cases[] = {{"border", UComboBox::kUpdateTargetOnSelect}, {"border noTargetUpdateOnSelect", 0}};
    for (const Case& c : cases) {
        // The node's rectangle is empty (5 to 5 both ways), so the width and height checked below
        // have to come from the scheme's metrics.
        FControlNode node("field", URect(5, 5, 5, 5));
        node.setAttribute("menu", "choices");
        node.setAttribute("style", c.style);
        auto* view = UIWizard::createControl("combobox", &node, &values);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isA("UComboBox"));
        auto* box = static_cast<UComboBox*>(view);
        EXPECT_EQ(box->getComboFlags(), c.flags) << c.style;
        EXPECT_EQ(box->getValue(), &values.field);
        EXPECT_EQ(box->getMenuValue(), &values.choices);
        EXPECT_EQ(box->getWidth(), UScheme::getScheme()->getMetric(UScheme::kDataFieldWidth));
        EXPECT_EQ(box->getHeight(), UScheme::getScheme()->getMetric(UScheme::kDataFieldHeight));
        EXPECT_EQ(box->getTextEdit()->getStyle() & UTextDisplay::kBorder, UTextDisplay::kBorder);
        view->release();
    }
}

TEST_F(UComboBoxTest, TheSkinCreatorGivesTheFieldTheElementsFont)
{
    UComboBox::registerControlClass();
    ComboController values;
    // The element stands inside a "font" element naming a scheme font.
    FFontNode font("largedata");
    font.setStyle(UFont::kBold);
    // Made on the heap because it becomes a child of the font element; the test does not release
    // it.
    auto* node = new FControlNode("field", URect(0, 0, 80, 20));
    node->setAttribute("menu", "choices");
    font.appendChild(node);
    UFont wanted;
    ASSERT_TRUE(font.getFont(wanted));
    const UFont plain = UScheme::getScheme()->getFont(UScheme::kSmallDataFont);
    // Guards the test itself: if the wanted font matched the small data font in both size and
    // style, the checks below could pass without the element's font being used.
    ASSERT_FALSE(wanted.getSize() == plain.getSize() && wanted.getStyle() == plain.getStyle());

    auto* view = UIWizard::createControl("combobox", node, &values);
    ASSERT_NE(view, nullptr);
    const UFont* shown = static_cast<UComboBox*>(view)->getTextEdit()->getFont();
    EXPECT_EQ(shown->getSize(), wanted.getSize());
    EXPECT_EQ(shown->getStyle(), wanted.getStyle());
    view->release();
}

}  // namespace
