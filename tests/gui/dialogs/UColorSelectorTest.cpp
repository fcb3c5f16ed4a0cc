// The colour selector and its dialog: channel and brightness arithmetic,
// the standard colours and the text, and how Apply, OK and Cancel reach the
// selector and its answer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "DialogTestSupport.h"
#include "gui/controls/USlider.h"
#include "gui/dialogs/UColorCell.h"
#include "gui/dialogs/UColorCellArray.h"
#include "gui/dialogs/UColorSelector.h"
#include "gui/dialogs/UColorSelectorDialog.h"
#include "gui/graphics/UColor.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UKeyCode.h"

namespace {

// Palette indices used for the selector's start colour and for picks; the tests expect 159, 103, 0
// for the first and 255, 165, 0 for the second.
constexpr int kDarkOrange = 29;
constexpr int kOrange = 27;

// A dependent that counts the selector's change messages and keeps the colour the selector had at
// that moment, so a test sees both whether and when a colour arrived.
class SelectorWatcher : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    void update(CmObject* subject, int32 message) override
    {
        // Only message 1 from a selector counts; the class is checked before the cast because
        // update() receives any subject.
        if (message == 1 && subject && subject->isKindOf("UColorSelector"))
        {
            ++changes;
            last = static_cast<UColorSelector*>(subject)->getColor().getRGB() & 0xFFFFFF;
        }
    }
    int changes = 0;
    uint32 last = 0;
};

struct Channels
{
    // The four numbers are compared together, so one expectation covers the channels and the
    // brightness that must agree with them.
    int32 red, green, blue, brightness;
    bool operator==(const Channels&) const = default;
};

// Lets a failed comparison print readable numbers, such as "128,83,0 @128".
std::ostream& operator<<(std::ostream& out, const Channels& c)
{
    return out << c.red << "," << c.green << "," << c.blue << " @" << c.brightness;
}

Channels channelsOf(UColorSelectorDialog* dialog)
{
    return {dialog->getChannelValue(0)->getValue(), dialog->getChannelValue(1)->getValue(),
            dialog->getChannelValue(2)->getValue(), dialog->getBrightnessValue()->getValue()};
}

// The assertion ends only this helper, not the calling test, so a missing control is reported and
// the caller goes on.
void press(UModalDialog* dialog, int32 tag)
{
    ASSERT_TRUE(UModalDialog::pressControl(dialog->findControlWithTag(tag))) << tag;
}

void pressReturn(UModalDialog* dialog)
{
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
}

void pressEscape(UModalDialog* dialog)
{
    dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
}

UColorSelectorDialog* asSelectorDialog(UModalDialog* dialog)
{
    EXPECT_TRUE(dialog->isKindOf("UColorSelectorDialog"));
    return static_cast<UColorSelectorDialog*>(dialog);
}

}  // namespace

class UColorSelectorTest : public DialogFixture
{
protected:
    // The caller owns the dialog and releases it; the selector must outlive it, which the tests
    // ensure by keeping the selector on the stack.
    UColorSelectorDialog* open(UColorSelector* selector)
    {
        return new UColorSelectorDialog(URect(0, 0, 400, 310), selector);
    }
};

TEST_F(UColorSelectorTest, OpensOnTheSelectorsColour)
{
    UColorSelector selector(UColor(kDarkOrange), false);
    UColorSelectorDialog* dialog = open(&selector);
    // The brightness is the largest channel, here the red: max(159, 103, 0) = 159.
    EXPECT_EQ((Channels{159, 103, 0, 159}), channelsOf(dialog));
    EXPECT_EQ(159, dialog->getBrightnessSlider()->getControlValue());
    EXPECT_EQ(0x9F6700, dialog->getColorValue()->getValue());
    EXPECT_EQ(0x9F6700u, dialog->getPreview()->getColor().getRGB() & 0xFFFFFF);
    // The base that brightness scales starts as White even though the selector's colour is a dark
    // orange.
    EXPECT_EQ(0xFFFFFFu, dialog->getBaseColor().getRGB() & 0xFFFFFF);
    dialog->release();
}

TEST_F(UColorSelectorTest, BrightnessScalesThePickedStandardColour)
{
    struct Case
    {
        int index;
        Channels picked;
        Channels at128;
    };
    // Each channel is scaled by the new brightness over 255 and rounded: 165 * 128 / 255 = 82.8
    // gives 83. Black has no channel to scale, so raising its brightness gives a grey with all
    // three at 128.
    const Case cases[] = {
        {UColor::kBlack, {0, 0, 0, 0}, {128, 128, 128, 128}},
        {kOrange, {255, 165, 0, 255}, {128, 83, 0, 128}},
    };
    for (const Case& c : cases)
    {
        UColorSelector selector(UColor(0x123456u), false);
        UColorSelectorDialog* dialog = open(&selector);
        dialog->getStandardIndexValue()->edit(c.index);
        EXPECT_EQ(c.picked, channelsOf(dialog)) << c.index;
        dialog->getBrightnessValue()->edit(128);
        EXPECT_EQ(c.at128, channelsOf(dialog)) << c.index;
        EXPECT_EQ(128, dialog->getBrightnessSlider()->getControlValue());
        UColor expected;
        // UColor::set takes wider components, so each 8-bit channel is multiplied by 256 to land
        // in the upper byte.
        expected.set(c.at128.red * 256, c.at128.green * 256, c.at128.blue * 256);
        EXPECT_EQ(expected.getRGB(), dialog->getPreview()->getColor().getRGB());
        EXPECT_EQ(0x123456u, selector.getColor().getRGB() & 0xFFFFFF) << "nothing reaches the selector";
        dialog->release();
    }
}

TEST_F(UColorSelectorTest, TheSliderMovesTheBrightnessToo)
{
    UColorSelector selector(UColor(kOrange), false);
    UColorSelectorDialog* dialog = open(&selector);
    // The base is White until a colour is picked: the brightness alone
    // gives a grey.
    dialog->getBrightnessSlider()->getValue()->edit(128);
    EXPECT_EQ((Channels{128, 128, 128, 128}), channelsOf(dialog));
    // Picking a standard colour replaces the white base, so the same slider position now gives a
    // dimmed orange instead of a grey.
    dialog->getStandardIndexValue()->edit(kOrange);
    dialog->getBrightnessSlider()->getValue()->edit(128);
    EXPECT_EQ((Channels{128, 83, 0, 128}), channelsOf(dialog));
    dialog->release();
}

TEST_F(UColorSelectorTest, AChannelFixesANewBase)
{
    UColorSelector selector(UColor(UColor::kBlack), false);
    UColorSelectorDialog* dialog = open(&selector);
    dialog->getChannelValue(0)->edit(200);
    dialog->getChannelValue(2)->edit(100);
    // Editing a channel makes the present mix the new base, with the largest channel as
    // brightness: 200, 0, 100 at 200. Setting the brightness to 100 then halves them all to 100,
    // 0, 50, which is 0x640032.
    EXPECT_EQ((Channels{200, 0, 100, 200}), channelsOf(dialog));
    dialog->getBrightnessValue()->edit(100);
    EXPECT_EQ((Channels{100, 0, 50, 100}), channelsOf(dialog));
    EXPECT_EQ(0x640032, dialog->getColorValue()->getValue());
    dialog->release();
}

TEST_F(UColorSelectorTest, TypedTextUpdatesTheControlsButNotTheSelector)
{
    UColorSelector selector(UColor(UColor::kWhite), false);
    SelectorWatcher watcher;
    selector.addDependent(&watcher);
    UColorSelectorDialog* dialog = open(&selector);
    dialog->getColorValue()->setText("#204060");
    // The text's hexadecimal pairs 20, 40 and 60 are 32, 64 and 96; the largest, blue, becomes the
    // brightness.
    EXPECT_EQ((Channels{32, 64, 96, 96}), channelsOf(dialog));
    EXPECT_EQ(96, dialog->getBrightnessSlider()->getControlValue());
    EXPECT_EQ(0x204060u, dialog->getPreview()->getColor().getRGB() & 0xFFFFFF);
    // Typing changes the dialog alone; the selector neither takes the colour nor tells its
    // dependents before Apply or OK.
    EXPECT_EQ(0, watcher.changes);
    EXPECT_EQ(0xFFFFFFu, selector.getColor().getRGB() & 0xFFFFFF);
    dialog->release();
    // The watcher is destroyed before the selector, being declared after it, so it is taken off
    // the list first.
    selector.removeDependent(&watcher);
}

// How each ending of the dialog reaches the selector and run's answer.
TEST_F(UColorSelectorTest, ApplyOkAndCancel)
{
    struct Case
    {
        const char* name;
        std::function<void(UModalDialog*)> act;
        bool answer;
        uint32 color;
        int changes;
    };
    const auto pick = [](UModalDialog* dialog) { asSelectorDialog(dialog)->getColorValue()->setText("#336699"); };
    // Tag 1 is Apply and tag 2 is Cancel. Apply hands the colour over at once and leaves the
    // dialog open, so a later Cancel or Escape cannot take it back and run() still answers true.
    // Without Apply both leave the selector white and answer false.
    const Case cases[] = {
        {"ok", [&](UModalDialog* d) { pick(d); pressReturn(d); }, true, 0x336699, 1},
        {"apply then cancel", [&](UModalDialog* d) { pick(d); press(d, 1); EXPECT_FALSE(asSelectorDialog(d)->isClosed()); press(d, 2); },
         true, 0x336699, 1},
        {"apply then escape", [&](UModalDialog* d) { pick(d); press(d, 1); pressEscape(d); }, true, 0x336699, 1},
        {"cancel", [&](UModalDialog* d) { pick(d); press(d, 2); }, false, 0xFFFFFF, 0},
        {"escape", [&](UModalDialog* d) { pick(d); pressEscape(d); }, false, 0xFFFFFF, 0},
    };
    for (const Case& c : cases)
    {
        UColorSelector selector(UColor(UColor::kWhite), false);
        SelectorWatcher watcher;
        selector.addDependent(&watcher);
        // The action must be in place before run(), which returns only after the dialog has ended.
        onDialogs({c.act});
        EXPECT_EQ(c.answer, selector.run()) << c.name;
        EXPECT_EQ(1, begun) << c.name;
        EXPECT_EQ(c.color, selector.getColor().getRGB() & 0xFFFFFF) << c.name;
        EXPECT_EQ(c.changes, watcher.changes) << c.name;
        // `last` means something only after a change; in the cancelled cases it still holds its
        // initial 0.
        if (c.changes)
        {
            EXPECT_EQ(c.color, watcher.last) << c.name;
        }
        selector.removeDependent(&watcher);
    }
}

TEST_F(UColorSelectorTest, TheSystemPickerTakesTheColourOnlyOnOk)
{
    struct Case
    {
        const char* name;
        std::function<void(UModalDialog*)> act;
        bool answer;
        uint32 color;
    };
    const auto pick = [](UModalDialog* dialog) { asSelectorDialog(dialog)->getColorValue()->setText("#0A0B0C"); };
    // In this mode Apply does not reach the selector: after Apply and Cancel the grey 0x808080
    // stays and the answer is false, unlike in the test above.
    const Case cases[] = {
        {"ok", [&](UModalDialog* d) { pick(d); pressReturn(d); }, true, 0x0A0B0C},
        {"apply then cancel", [&](UModalDialog* d) { pick(d); press(d, 1); press(d, 2); }, false, 0x808080},
        {"escape", [&](UModalDialog* d) { pick(d); pressEscape(d); }, false, 0x808080},
    };
    for (const Case& c : cases)
    {
        UColorSelector selector(UColor(0x808080u), true);
        SelectorWatcher watcher;
        selector.addDependent(&watcher);
        onDialogs({c.act});
        EXPECT_EQ(c.answer, selector.run()) << c.name;
        EXPECT_EQ(c.color, selector.getColor().getRGB() & 0xFFFFFF) << c.name;
        // Both the start colour and the typed one are plain RGB values, so no palette index may
        // appear.
        EXPECT_EQ(-1, selector.getColor().getPaletteIndex());
        EXPECT_EQ(c.answer ? 1 : 0, watcher.changes) << c.name;
        selector.removeDependent(&watcher);
    }
}

TEST_F(UColorSelectorTest, WithoutASelectorOkOnlyCloses)
{
    UColorSelectorDialog* dialog = open(nullptr);
    // The dialog works on its own values when there is no selector: index 12 sets the channels to
    // pure red. Return then confirms and closes, but nothing counts as applied.
    onDialogs({[](UModalDialog* d) {
        asSelectorDialog(d)->getStandardIndexValue()->edit(12);
        EXPECT_EQ((Channels{255, 0, 0, 255}), channelsOf(asSelectorDialog(d)));
        pressReturn(d);
    }});
    dialog->runModal();
    EXPECT_EQ(1, begun);
    // The dialog can still be asked after runModal(), because closing does not destroy it; the
    // test's release comes last.
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(dialog->isConfirmed());
    EXPECT_FALSE(dialog->wasApplied());
    dialog->release();
}

TEST_F(UColorSelectorTest, CloneKeepsColourAndFlag)
{
    UColorSelector selector(UColor(0x010203u), true);
    // The clone is a separate object that belongs to the caller, whereas the original lives on the
    // stack.
    auto* copy = static_cast<UColorSelector*>(selector.clone());
    EXPECT_EQ(0x010203u, copy->getColor().getRGB() & 0xFFFFFF);
    EXPECT_TRUE(copy->usesSystemPicker());
    copy->release();
}

TEST_F(UColorSelectorTest, TheDialogShowsThePreviewAndTheStandardColours)
{
    UColorSelector selector(UColor(kDarkOrange), false);
    uint32 preview = 0;
    uint32 red = 0;
    // run() makes the dialog itself, so the hook is where the test can get at it; drawing and
    // reading pixels happen before Escape ends the loop.
    onDialogs({[&](UModalDialog* d) {
        UColorSelectorDialog* dialog = asSelectorDialog(d);
        drawAll(dialog);
        writeWindowSnapshot(dialog, "color-selector-dialog");
        UPoint centre(47, 22);
        // The probe points are local to the preview and the cell array, while rgbAt() reads window
        // coordinates, so each is converted first.
        dialog->getPreview()->localToWindow(centre);
        preview = rgbAt(dialog, centre.h, centre.v);
        // Red is the 13th cell of the top row.
        UPoint cell(12 * dialog->getStandardColors()->getCellWidth() + 6, 6);
        dialog->getStandardColors()->localToWindow(cell);
        red = rgbAt(dialog, cell.h, cell.v);
        pressEscape(d);
    }});
    EXPECT_FALSE(selector.run());
    EXPECT_EQ(0x9F6700u, preview);
    EXPECT_EQ(0xFF0000u, red);
}
