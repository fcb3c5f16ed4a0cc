/*
 * Drives a text switch without a real user: each test builds one, calls its mouse, value or sizing
 * methods directly and checks frame, lit state, pixels or name. Switches that are only measured or
 * queried live on the stack with no parent, while those that are drawn or edited go into a window.
 * Editing in place crosses two steps: the field's change notice only queues a close, and the new
 * name is taken when the messenger next runs.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "core/FMessenger.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/values/UStringValue.h"

using namespace controltest;

class UTextSwitchTest : public ControlFixture
{
};

TEST_F(UTextSwitchTest, ANarrowSwitchGrowsToItsText)
{
    UTextSwitch button(URect(10, 10, 50, 30), nullptr, "Apply settings", USwitchBase::kPush, nullptr);
    // With this mode the left edge stays at 10 and the right edge moves to 10 + text + 25. The
    // second switch leaves the mode alone and grows both ways around its middle.
    button.setSizeMode(0x100);
    const int32 text = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "Apply settings");
    button.sizeToContent(0, 0);
    EXPECT_EQ(button.getFrame(), URect(10, 10, 10 + text + 25, 30)) << "grown to the right";
    UTextSwitch centred(URect(100, 10, 110, 30), nullptr, "OK", USwitchBase::kPush, nullptr);
    const int32 ok = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "OK") + 25;
    centred.sizeToContent(0, 0);
    EXPECT_EQ(centred.getFrame().getWidth(), ok);
    // The old frame ran from 100 to 110, so its middle is 105. A width of ok around it starts at
    // 105 - ok / 2, written as (210 - ok) / 2 to round once.
    EXPECT_EQ(centred.getFrame().left, (210 - ok) / 2) << "centred on its old middle";
}

TEST_F(UTextSwitchTest, LitFollowsTheModeAndThePressedLook)
{
    UTextSwitch toggle(URect(0, 0, 80, 20), nullptr, "Sync", USwitchBase::kOnOff, nullptr);
    EXPECT_FALSE(toggle.isLit());
    toggle.setHilite(true);
    EXPECT_TRUE(toggle.isLit());
    toggle.getValue()->setValue(1);
    // For an on/off switch the press inverts the state: off and pressed is lit, on and pressed is
    // not.
    EXPECT_FALSE(toggle.isLit()) << "on and pressed shows off";
    UTextSwitch push(URect(0, 0, 80, 20), nullptr, "Go", USwitchBase::kPush, nullptr);
    push.setHilite(true);
    EXPECT_TRUE(push.isLit());
    FMessage wheel("Wheel");
    EXPECT_EQ(push.notify(&wheel), 0);
}

TEST_F(UTextSwitchTest, DrawsTheFaceAndText)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* button = new UTextSwitch(URect(10, 10, 110, 36), nullptr, "Apply", USwitchBase::kPush, nullptr);
    window->addSubView(button);
    render(window);
    writeWindowSnapshot(window, "text-switch");
    bool ink = false;
    // The scan stays inside the switch's frame of 10 to 110 by 10 to 36, clear of its edges, so a
    // black border cannot pass for text.
    for (int32 h = 40; h < 80; ++h)
        for (int32 v = 15; v < 30; ++v)
            ink = ink || rgbAt(window, h, v) == 0x000000u;
    EXPECT_TRUE(ink) << "the text in black";
}

TEST_F(UTextSwitchTest, ADoubleClickEditsTheTextInPlaceUntilTheFieldReportsAChange)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* button = new UTextSwitch(URect(10, 10, 110, 36), nullptr, "Track 1",
                                   USwitchBase::kPush | USwitchBase::kClickThrough, nullptr);
    window->addSubView(button);
    controller->resetDoubleClick();
    controller->setClickCount(2);
    EXPECT_TRUE(button->onMouseDown(UPoint(5, 5)));
    UTextEdit* field = button->getEditField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), button);
    // The field's frame is in the switch's own coordinates: 110 - 10 wide and 36 - 10 high,
    // starting at 0.
    EXPECT_EQ(field->getFrame(), URect(0, 0, 100, 26)) << "over the whole switch";
    EXPECT_EQ(UController::getFocusView(), field);

    field->getValue()->setText("Lead vocal");
    field->changed(1);
    EXPECT_EQ(button->getEditField(), field) << "closed on a later pass, not inside the notice";
    FMessenger::instance()->processMessages();
    EXPECT_EQ(button->getEditField(), nullptr);
    EXPECT_EQ(button->getName(), FString("Lead vocal"));
    EXPECT_EQ(button->countSubViews(), 0);

    // Gone before the close arrives: the pending close is dropped with it.
    controller->resetDoubleClick();
    controller->setClickCount(2);
    button->onMouseDown(UPoint(5, 5));
    ASSERT_NE(button->getEditField(), nullptr);
    // This queues a close for a switch that is released before the messenger runs, so delivery
    // must not reach the destroyed object.
    button->getEditField()->changed(1);
    window->removeSubView(button);
    button->release();
    FMessenger::instance()->processMessages();

    controller->resetDoubleClick();
    controller->setClickCount(1);
    UTextSwitch plain(URect(0, 0, 80, 20), nullptr, "Sync", USwitchBase::kOn | USwitchBase::kModifiedClick, nullptr);
    plain.onMouseDown(UPoint(5, 5));
    EXPECT_EQ(plain.getEditField(), nullptr) << "no editing without the style bit";
    controller->resetDoubleClick();
}
