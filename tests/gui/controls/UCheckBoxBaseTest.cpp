/*
 * Plays mouse and key input into the check box family and reads back the bound value, the owner's
 * log, the bitmap frame or the recorded draw calls. Tests on the fixture share a document window
 * that SetUp makes after the base fixture's own set-up, and a box added to it can be clicked with
 * clickInside. The drawing test does without that fixture: it brings its own device, window and
 * default scheme, and has to take them down again itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/URadioButton.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UKeyCode.h"

using namespace controltest;

class UCheckBoxBaseTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
    }
    // A click at local (5, 5) of the box, released where it was pressed.
    static void clickInside(UCheckBoxBase* box)
    {
        UPoint where(5, 5);
        box->localToGlobal(where);
        // The release is queued before the press is delivered, because onMouseDown runs the whole
        // click before it returns; callers read the toggled value straight after it. The queue
        // takes global coordinates, hence the conversion above, while onMouseDown takes local
        // ones.
        tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(where.h, where.v), 1, 0);
        EXPECT_TRUE(box->onMouseDown(UPoint(5, 5)));
    }
    DocWindow* window = nullptr;
};

TEST_F(UCheckBoxBaseTest, RadioAndPushBehaviour)
{
    struct Case
    {
        const char* what;
        uint16 flags;
        int32 start;
        int32 end;
        std::vector<std::string> heard;
    };
    // The range is 0 to 3, so "on" means 3 and not 1: a toggle writes the range's maximum or
    // minimum. The push case starts and ends at 0, so the end value alone would not show that
    // anything happened; the two updates in the log do.
    const Case cases[] = {
        {"a check box toggles on", 0, 0, 3, {"update"}},
        {"and off", 0, 3, 0, {"update"}},
        {"a radio button that is off switches on", UCheckBoxBase::kRadio, 0, 3, {"update"}},
        {"a radio button that is on stays on", UCheckBoxBase::kRadio, 3, 3, {}},
        {"push: the maximum, then the minimum", UCheckBoxBase::kPush, 0, 0, {"update", "update"}},
    };
    for (const Case& c : cases) {
        auto* value = new UIntValue(0, 3);
        value->setValue(c.start);
        Owner owner;
        value->setController(&owner, 1, false);
        auto* box = new UCustomCheckBox(URect(10, 10, 150, 30), value, "Box");
        // Adds the case's flag to those the constructor set instead of replacing them.
        box->setFlags(uint16(box->getFlags() | c.flags));
        window->addSubView(box);
        clickInside(box);
        EXPECT_EQ(value->getValue(), c.end) << c.what;
        EXPECT_EQ(owner.log, c.heard) << c.what;
        // The owner lives for one pass of the loop, but the box stays in the window and keeps the
        // value alive. The value must therefore let go of the owner before the pass ends.
        value->setController(nullptr, 0, false);
        value->release();
    }
}

TEST_F(UCheckBoxBaseTest, SpaceTogglesOnlyInAModalDialog)
{
    // The dialog is never run. Having a modal dialog as its parent is enough for a box to accept
    // the space key.
    auto* dialog = new UModalDialog(URect(50, 50, 250, 150), 0, "Dialog");
    auto* inDialog = new UCustomCheckBox(URect(10, 10, 150, 30), nullptr, "Box");
    dialog->addSubView(inDialog);
    const UKeyCode space(' ', UVirtualKeys::kSpace, 0);
    EXPECT_TRUE(inDialog->onKeyDown(space));
    EXPECT_TRUE(inDialog->isChecked());
    EXPECT_FALSE(inDialog->onKeyDown(UKeyCode('\r', UVirtualKeys::kReturn, 0))) << "only space";
    auto* radio = new URadioButton(URect(10, 40, 150, 60), nullptr, "Radio");
    dialog->addSubView(radio);
    EXPECT_TRUE(radio->onKeyDown(space));
    EXPECT_TRUE(radio->isChecked());
    EXPECT_TRUE(radio->onKeyDown(space)) << "handled";
    EXPECT_TRUE(radio->isChecked()) << "but a radio button stays on";
    dialog->release();

    // The counterpart in a document window: the key is refused with false and the box stays off.
    auto* inWindow = new UCustomCheckBox(URect(10, 10, 150, 30), nullptr, "Box");
    window->addSubView(inWindow);
    EXPECT_FALSE(inWindow->onKeyDown(space));
    EXPECT_FALSE(inWindow->isChecked());
}

TEST_F(UCheckBoxBaseTest, RadioButtonsSizeToTheirTitle)
{
    URadioButton titled(URect(10, 10, 300, 30), nullptr, "Choice");
    const int32 title = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "Choice");
    // The frame asked for is 290 wide (300 - 10), yet the button shrinks to its box, a gap of 10
    // and the title measured in the scheme's label font. With an empty title the gap goes too, and
    // a single pixel is added to the box.
    EXPECT_EQ(titled.getFrame().getWidth(), titled.getBoxWidth() + 10 + title);
    URadioButton bare(URect(10, 10, 300, 30), nullptr, "");
    EXPECT_EQ(bare.getFrame().getWidth(), bare.getBoxWidth() + 1);
    EXPECT_TRUE(titled.isKindOf("UCustomRadioButton"));
    EXPECT_TRUE(titled.getFlags() & UCheckBoxBase::kRadio);
}

TEST_F(UCheckBoxBaseTest, CrossAndBitmapBoxesCloneIntoThePlainBase)
{
    UCrossBox cross(URect(0, 0, 100, 20), nullptr, "Cross");
    EXPECT_EQ(cross.getBoxWidth(), 13);
    CmObject* copy = cross.clone();
    // The class name tells which type clone really built: a cross box comes back as the plain
    // base, while the radio button below yields its own class with the radio flag kept. Either
    // copy belongs to the caller, so it is released before the pointer is used again.
    EXPECT_STREQ(copy->getClassName(), "UCheckBoxBase");
    copy->release();
    URadioButton radio(URect(0, 0, 100, 20), nullptr, "Radio");
    copy = radio.clone();
    EXPECT_STREQ(copy->getClassName(), "URadioButton");
    EXPECT_TRUE(static_cast<UCheckBoxBase*>(copy)->getFlags() & UCheckBoxBase::kRadio);
    copy->release();
}

TEST_F(UCheckBoxBaseTest, TheBitmapBoxShowsOneOfSixFrames)
{
    // A bitmap 20 wide and 120 high holds six frames of 20 one above the other, and the box takes
    // its width from the bitmap.
    auto* bitmap = new UDIBitmap(FTypes::Point(20, 120), 32);
    auto* value = new UIntValue(0, 1);
    UBitmapCheckBox box(URect(0, 0, 100, 20), value, "Bitmap", bitmap);
    EXPECT_EQ(box.getBoxWidth(), 20);
    // One reference is the test's, the other the box's, so the test still has to release its own
    // at the end.
    EXPECT_EQ(bitmap->getRefCount(), 2);
    struct Case
    {
        const char* what;
        int32 value;
        bool pressed;
        bool enabled;
        int32 frame;
    };
    // The frame works out as 3 for "on" plus 0 for normal, 1 for pressed or 2 for disabled.
    // Disabled wins over pressed: the last case is on, pressed and disabled, and gives 3 + 2 = 5,
    // not 4.
    const Case cases[] = {
        {"off", 0, false, true, 0},         {"off, pressed", 0, true, true, 1},
        {"off, disabled", 0, false, false, 2}, {"on", 1, false, true, 3},
        {"on, pressed", 1, true, true, 4},  {"on, disabled", 1, true, false, 5},
    };
    for (const Case& c : cases) {
        value->setValue(c.value);
        value->setEnabled(c.enabled);
        box.setEnabled(c.enabled);
        box.setHilite(c.pressed);
        EXPECT_EQ(box.getFrameIndex(), c.frame) << c.what;
    }
    // A missing bitmap is allowed and leaves a box of width 0.
    UBitmapCheckBox empty(URect(0, 0, 100, 20), nullptr, "No bitmap", nullptr);
    EXPECT_EQ(empty.getBoxWidth(), 0);
    value->release();
    bitmap->release();
}

TEST(UCheckBoxBaseDrawing, TheThemeBoxShowsValueStateAndTitleColour)
{
    DeviceFixture device(200, 60);
    auto* window = new TestWindow(URect(0, 0, 200, 60));
    window->setDrawDevice(device.device);
    auto* scheme = new UScheme;
    scheme->loadColors();
    scheme->loadFonts();
    UScheme::setDefaultScheme(scheme);
    auto* value = new UIntValue(0, 1);
    auto* box = new UCustomCheckBox(URect(10, 10, 150, 30), value, "Box");
    auto* radio = new UCustomRadioButton(URect(10, 30, 150, 50), nullptr, "Radio");
    window->addSubView(box);
    window->addSubView(radio);
    struct Case
    {
        const char* what;
        std::function<void()> set;
        const char* line;
    };
    // The steps build on one another, so their order matters: "pressed" draws a box that is still
    // checked, and the next step has to lift the hilite first. The box of 14 is centred in a frame
    // 20 high, which puts it at 10 + (20 - 14) / 2 = 13. The fifth number follows the state (1
    // normal, 2 pressed, 0 inactive or disabled) and the seventh the value.
    const Case cases[] = {
        {"off", [] {}, "themeButton(10, 13, 14, 14, 1, 1, 0, 0, 0, 0)"},
        {"on", [&] { value->setValue(1); }, "themeButton(10, 13, 14, 14, 1, 1, 1, 0, 0, 0)"},
        {"pressed", [&] { box->setHilite(true); }, "themeButton(10, 13, 14, 14, 2, 1, 1, 0, 0, 0)"},
        {"inactive window", [&] { box->setHilite(false); box->onActivate(false); },
         "themeButton(10, 13, 14, 14, 0, 1, 1, 0, 0, 0)"},
        {"disabled", [&] { box->onActivate(true); value->setEnabled(false); box->setEnabled(false); },
         "themeButton(10, 13, 14, 14, 0, 1, 1, 0, 0, 0)"},
    };
    for (const Case& c : cases) {
        c.set();
        // With the log emptied before the draw, the comparison also proves that one draw makes
        // exactly one themeButton call.
        device.log.clear();
        box->draw(box->getBounds());
        EXPECT_EQ(device.log.named("themeButton"), std::vector<std::string>{c.line}) << c.what;
    }
    device.log.clear();
    radio->draw(radio->getBounds());
    // The sixth number is 2 here and 1 for the check box, which tells the two kinds apart.
    EXPECT_EQ(device.log.named("themeButton"),
              std::vector<std::string>{"themeButton(10, 33, 14, 14, 1, 2, 0, 0, 0, 0)"});
    window->release();
    value->release();
    // The default is cleared before the test gives up its reference, so it is not left naming a
    // scheme that may be gone.
    UScheme::setDefaultScheme(nullptr);
    scheme->release();
}
