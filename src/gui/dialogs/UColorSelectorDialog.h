#pragma once
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UColor.h"

class UColorCell;
class UColorCellArray;
class UColorSelector;
class UColorValue;
class UIntValue;
class USlider;
class UValueBox;

// The program's colour dialog: the 33 named colours, a brightness slider
// and box, red, green and blue sliders with boxes (0 to 255 each), the
// colour as text, a preview, and OK, Apply and Cancel. The brightness
// scales a base colour (the last colour picked by a standard cell, the
// text or the channels; White in place of Black) so that it moves the
// three channels in proportion. Apply copies the channels into the selector
// (which announces it) and stays open; OK copies and closes; Cancel closes.
// Without a selector the dialog only shows. Main thread.
class UColorSelectorDialog : public UModalDialog
{
public:
    // Owner tags of the dialog's values.
    enum Tag : int32
    {
        kOkTag = 0,
        kApplyTag = 1,
        kCancelTag = 2,
        kStandardTag = 3,
        kBrightnessSliderTag = 4,
        kBrightnessTag = 5,
        kChannelTag = 6,
        kTextTag = 7,
    };

    UColorSelectorDialog(const URect& frame, UColorSelector* selector);
    UColorSelectorDialog(const UColorSelectorDialog&) = delete;
    UColorSelectorDialog& operator=(const UColorSelectorDialog&) = delete;
    ~UColorSelectorDialog() override;

    const char* getClassName() const override { return "UColorSelectorDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    void update(CmObject* changedObject, int32 message) override;

    // OK ended the dialog; an Apply came (the selector has a chosen colour).
    bool isConfirmed() const { return confirmed; }
    bool wasApplied() const { return applied; }

    UIntValue* getBrightnessValue() const { return brightness; }
    UIntValue* getChannelValue(int32 channel) const { return channels[channel]; }
    UIntValue* getStandardIndexValue() const { return standardIndex; }
    UColorValue* getColorValue() const { return colorValue; }
    USlider* getBrightnessSlider() const { return brightnessSlider; }
    UColorCellArray* getStandardColors() const { return standardColors; }
    UColorCell* getPreview() const { return preview; }
    const UColor& getBaseColor() const { return baseColor; }

    // Channel conversions of the dialog: White's red channel is full scale.
    static int32 toChannel16(int32 value8);
    static int32 roundTo8(int32 channel16);
    static int32 truncTo8(int32 channel16);

private:
    void build();
    // The 16-bit colour of the three channel values.
    UColor channelColor() const;
    void setBase(const UColor& color);
    void setPreview(const UColor& color);
    void followBrightness();

    UColorSelector* selector = nullptr;
    UColor baseColor;
    USlider* brightnessSlider = nullptr;
    UValueBox* brightnessBox = nullptr;
    UIntValue* brightness = nullptr;
    UIntValue* channels[3] = {nullptr, nullptr, nullptr};
    UIntValue* standardIndex = nullptr;
    UColorValue* colorValue = nullptr;
    UColorCellArray* standardColors = nullptr;
    UColorCell* preview = nullptr;
    bool reentered = false;
    bool confirmed = false;
    bool applied = false;
};
