/*
 * Builds a colour dialog and keeps its fields, sliders, text field and preview showing the same
 * colour. The controls report to update, which tells them apart by tag and writes the new colour
 * to the others. Channels are edited on a scale of 0 to 255 and converted to 16 bits for UColor.
 * Brightness is the largest channel, and baseColor remembers the hue that brightness changes
 * scale. The selector is written only by OK and Apply.
 */
#include "gui/dialogs/UColorSelectorDialog.h"

#include <algorithm>
#include <cstring>

#include "frame/UTranslatableString.h"
#include "frame/UTranslator.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/dialogs/UColorCell.h"
#include "gui/dialogs/UColorCellArray.h"
#include "gui/dialogs/UColorSelector.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UIntValue.h"

namespace {

UTranslatableString textTitle("Color Selector");
UTranslatableString textStandardColors("Standard Colors");
UTranslatableString textValue("Value");
UTranslatableString textRed("Red");
UTranslatableString textGreen("Green");
UTranslatableString textBlue("Blue");

// White's red channel: the full scale of a 16-bit channel.
constexpr float kFullScale = float(0xFF00);

int32 maxChannel(const UColor& color)
{
    return std::max({int32(color.getRed()), int32(color.getGreen()), int32(color.getBlue())});
}

int32 roundFloat(float x)
{
    // The cast truncates, so the added half rounds to nearest for the non-negative numbers used
    // here: 127.5 becomes 128.
    return int32(x + 0.5f);
}

}  // namespace

int32 UColorSelectorDialog::toChannel16(int32 value8)
{
    // The factor is 0xFF00 / 255 = 256, so 255 becomes 0xFF00 and 128 becomes 0x8000.
    return roundFloat(float(value8) * kFullScale / 255.0f);
}

int32 UColorSelectorDialog::roundTo8(int32 channel16)
{
    return roundFloat(float(channel16) * 255.0f / kFullScale);
}

int32 UColorSelectorDialog::truncTo8(int32 channel16)
{
    // Differs from roundTo8 only in the fraction: 0x80C0 is 128.75 on the small scale, which gives
    // 128 here and 129 there.
    return int32(float(channel16) * 255.0f / kFullScale);
}

UColorSelectorDialog::UColorSelectorDialog(const URect& frame, UColorSelector* owner)
    : UModalDialog(frame, 0xD2, textTitle.getText()), selector(owner), baseColor(UColor::kWhite)
{
    build();
}

UColorSelectorDialog::~UColorSelectorDialog()
{
    // The controls may outlive this part of the dialog for a moment; they
    // must not report to it any more.
    UIntValue* owned[] = {brightness, channels[0], channels[1], channels[2], standardIndex, colorValue};
    // Releases the references that build obtained with new. The tag is passed back unchanged, so
    // only the controller is cleared.
    for (UIntValue* value : owned)
        if (value)
        {
            value->setController(nullptr, value->getTag());
            value->release();
        }
}

bool UColorSelectorDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UColorSelectorDialog") == 0;
}

bool UColorSelectorDialog::isKindOf(const char* name) const
{
    return UColorSelectorDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UColorSelectorDialog::clone() const
{
    // A dialog is one run's window: there is nothing sensible to copy.
    return nullptr;
}

void UColorSelectorDialog::build()
{
    UScheme* scheme = getScheme();
    // Without a scheme the metrics are 0 and addButton makes no buttons.
    const int32 m = scheme ? scheme->getMetric(UScheme::kMargin) : 0;
    const int32 bh = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 0;
    const int32 bw = scheme ? scheme->getMetric(UScheme::kButtonWidth) : 0;
    const int32 dh = scheme ? scheme->getMetric(UScheme::kDataFieldHeight) : 0;
    const int32 W = getWidth();
    const int32 H = getHeight();
    const UColor start = selector ? selector->getColor() : UColor();

    // With a margin of 10 and a button height of 20, a 400 by 310 dialog gets a frame of 10, 10,
    // 390, 270, which leaves the bottom strip for the buttons.
    auto* main = new UFrame(URect(m, m, W - m, H - bh - 2 * m), UFrame::kGroupFrame, nullptr);
    addSubView(main);
    const int32 Fw = main->getWidth();
    const int32 Fh = main->getHeight();

    main->addSubView(new ULabel(URect(m, m, Fw - m, dh), textStandardColors.getText(), 1, 1));
    standardIndex = new UIntValue(0, UColor::kNamedColorCount - 1);
    standardIndex->setController(this, kStandardTag);
    standardColors = new UColorCellArray(URect(m, m + dh, Fw - m, m + 3 * dh), standardIndex);
    main->addSubView(standardColors);

    brightness = new UIntValue(0, 255);
    // Set before the controller is attached, so that no report can reach update while the slider
    // and channels it uses are still null.
    brightness->setValue(truncTo8(maxChannel(start)));
    brightness->setController(this, kBrightnessTag);
    main->addSubView(new ULabel(URect(m, 3 * m + 3 * dh, Fw - m, 3 * m + 4 * dh), textValue.getText(), 1, 1));
    const int32 brightnessTop = 2 * m + 3 * dh + 6;
    const int32 brightnessBottom = 2 * m + 4 * dh + 6;
    brightnessBox = new UValueBox(URect(55, brightnessTop, 110, brightnessBottom), 1, brightness, nullptr, 0);
    main->addSubView(brightnessBox);
    // Unlike the value box, this slider is not given the brightness value. It reports under its
    // own tag, and update copies the number in both directions.
    brightnessSlider =
        new USlider(URect(110, brightnessTop, Fw - m, brightnessBottom), 0x400, brightness->getValue(), 0, 255, 255);
    brightnessSlider->setSizeMode(0x400);
    brightnessSlider->setController(this, kBrightnessSliderTag);
    main->addSubView(brightnessSlider);

    const char* channelNames[3] = {textRed.getText(), textGreen.getText(), textBlue.getText()};
    const int32 startChannels[3] = {start.getRed(), start.getGreen(), start.getBlue()};
    const int32 step = m + dh;
    for (int32 k = 0; k < 3; ++k)
    {
        channels[k] = new UIntValue(0, 255);
        channels[k]->setValue(roundTo8(startChannels[k]));
        // One tag serves all three, because update always reads the channels together.
        channels[k]->setController(this, kChannelTag);
        const int32 labelTop = 4 * m + 4 * dh + k * step;
        main->addSubView(new ULabel(URect(m, labelTop, m + 50, labelTop + dh), channelNames[k], 1, 1));
        const int32 top = 3 * m + 4 * dh + 6 + k * step;
        const int32 bottom = 3 * m + 5 * dh + 6 + k * step;
        main->addSubView(new UValueBox(URect(55, top, 110, bottom), 1, channels[k], nullptr, 0));
        // Box and slider share the channel's value object, so no copying between them is needed.
        auto* slider = new USlider(URect(110, top, Fw - m, bottom), 0x400, channels[k]);
        slider->setSizeMode(0x400);
        main->addSubView(slider);
    }

    const int32 previewLeft = m + (Fw - 100) / 2;
    const int32 previewTop = 7 * m + 7 * dh;
    auto* previewFrame =
        new UFrame(URect(previewLeft, previewTop, previewLeft + 100, previewTop + 50), UFrame::kGroupFrame, nullptr);
    main->addSubView(previewFrame);
    // The cell makes a colour value of its own, separate from colorValue, which is why setPreview
    // has two objects to write.
    preview = new UColorCell(URect(0, 0, 94, 44), start, 0, 0);
    previewFrame->addSubView(preview);

    colorValue = new UColorValue;
    colorValue->setColor(start);
    colorValue->setController(this, kTextTag);
    addSubView(new UTextEdit(URect(Fw - bw - m, Fh - bh - m, Fw - m, Fh - m), 3, colorValue, nullptr, 0));

    URect buttonRect(W - bw - m, H - bh - m, W - m, H - m);
    auto addButton = [&](const char* text, int32 style, int32 tag) {
        UControl* button = scheme ? scheme->createControl(UScheme::kTextButton, buttonRect, style, nullptr, text)
                                  : nullptr;
        if (button)
        {
            button->setController(this, tag);
            addSubView(button);
        }
        // Moves left even if no button was made. With a width of 80 and a margin of 10, OK spans
        // 310 to 390, Apply 220 to 300 and Cancel 130 to 210.
        buttonRect.offset(-(bw + m), 0);
        return button;
    };
    UControl* ok = addButton(kTextOK.getText(), 1, kOkTag);
    addButton(kTextApply.getText(), 0, kApplyTag);
    addButton(kTextCancel.getText(), 0, kCancelTag);
    if (ok)
        setDefaultButton(ok);
}

// The colour is rebuilt from the 8-bit fields, so a starting channel of 0x80C0, shown as 129, is
// returned as 0x8100.
UColor UColorSelectorDialog::channelColor() const
{
    UColor color;
    color.set(toChannel16(channels[0]->getValue()), toChannel16(channels[1]->getValue()),
              toChannel16(channels[2]->getValue()));
    return color;
}

void UColorSelectorDialog::setBase(const UColor& color)
{
    // Black as base would darken every brightness to black.
    if (maxChannel(color) == 0)
        baseColor = UColor(UColor::kWhite);
    else
        baseColor = color;
}

void UColorSelectorDialog::setPreview(const UColor& color)
{
    if (preview)
        preview->setColor(color);
    colorValue->setColor(color);
}

// The channels follow the brightness in the hue of the base colour.
void UColorSelectorDialog::followBrightness()
{
    const int32 top = maxChannel(baseColor);
    // The factor also converts the scale, since an 8-bit brightness is divided by a 16-bit
    // maximum. Base red 0xFF00 and green 0x8000 at brightness 128 give 128 and 64. The test for 0
    // prevents a division by zero.
    const float k = top == 0 ? 0.0f : float(brightness->getValue()) / float(top);
    // While this is set, the channel case of update refreshes the preview but keeps the base.
    // Otherwise the rounded channels would become the new hue: at brightness 1 the red and green
    // above are both 1, and orange would come back as yellow.
    reentered = true;
    channels[0]->setValue(roundFloat(float(baseColor.getRed()) * k));
    channels[1]->setValue(roundFloat(float(baseColor.getGreen()) * k));
    // Only the last channel is edited, so the report to update comes when all three hold their new
    // numbers.
    channels[2]->edit(roundFloat(float(baseColor.getBlue()) * k));
    reentered = false;
}

void UColorSelectorDialog::update(CmObject* changedObject, int32)
{
    if (!changedObject || !changedObject->isKindOf("UValue"))
        return;
    auto* value = static_cast<UValue*>(changedObject);
    switch (value->getTag())
    {
    case kOkTag:
    case kApplyTag:
        if (selector)
        {
            // Happens before the close, so the selector's dependents hear of the colour while the
            // dialog is still open.
            selector->setColor(channelColor());
            applied = true;
        }
        if (value->getTag() == kOkTag)
        {
            confirmed = true;
            close();
        }
        break;
    case kCancelTag:
        close();
        break;
    case kStandardTag: {
        const UColor c(int(standardIndex->getValue()));
        // Must come first: the edit leads to followBrightness, which still scales the old base and
        // overwrites the channels. The lines below then put the exact channels of the named colour
        // in place.
        brightness->edit(truncTo8(maxChannel(c)));
        channels[0]->setValue(roundTo8(c.getRed()));
        channels[1]->setValue(roundTo8(c.getGreen()));
        channels[2]->setValue(roundTo8(c.getBlue()));
        setPreview(c);
        setBase(c);
        break;
    }
    case kBrightnessSliderTag:
        // The slider has already moved, so only the number is set and followBrightness is called
        // directly.
        brightness->setValue(brightnessSlider->getControlValue());
        followBrightness();
        break;
    case kBrightnessTag:
        brightnessSlider->setControlValue(brightness->getValue());
        followBrightness();
        break;
    case kChannelTag: {
        const UColor c = channelColor();
        setPreview(c);
        if (!reentered)
        {
            // The base has to be replaced before the brightness edit, which recomputes the
            // channels from it. Channels 200, 100, 0 give brightness 200 and a factor of 200 /
            // 51200, which yields the same three numbers again.
            setBase(c);
            brightness->edit(roundTo8(maxChannel(c)));
        }
        break;
    }
    case kTextTag: {
        UColor c;
        // The text field's value is the source here, so the other controls are set one by one and
        // setPreview, which would write it again, is not used.
        colorValue->getColor(c);
        brightness->setValue(truncTo8(maxChannel(c)));
        brightnessSlider->setControlValue(brightness->getValue());
        channels[0]->setValue(roundTo8(c.getRed()));
        channels[1]->setValue(roundTo8(c.getGreen()));
        channels[2]->setValue(roundTo8(c.getBlue()));
        if (preview)
            preview->setColor(c);
        // Later brightness moves then scale the entered colour, or white if it was black.
        setBase(c);
        break;
    }
    default:
        break;
    }
}
