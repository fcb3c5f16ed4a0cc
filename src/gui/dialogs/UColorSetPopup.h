#pragma once
#include "gui/controls/UPopupWindowControl.h"
#include "gui/graphics/UColor.h"

class UColorSet;

// A swatch of the colour its integer value chooses from a colour set (the
// set index, -1 for the default colour); a click opens a UColorSetView
// beside it and edits the value with the chosen index. The default colour
// is either a set entry (setDefaultIndex) or a colour of its own
// (setDefaultColor, Gray 50 at first), which is also what the swatch shows
// for -1. Holds one reference to its set. Main thread.
class UColorSetPopup : public UOptionPopup
{
public:
    // Style bits on top of the option menu's.
    static constexpr int32 kHideDefault = 0x00400000;    // nothing drawn for -1
    static constexpr int32 kHideDisabled = 0x00800000;   // nothing drawn while disabled
    static constexpr int32 kNoPopup = 0x01000000;        // never opens
    static constexpr int32 kMarker = 0x02000000;         // a triangle on the swatch
    static constexpr int32 kNoWheel = 0x08000000;        // the wheel is refused
    // Added to every popup's style.
    static constexpr int32 kAddedStyle = 0x8200;
    static constexpr int32 kCellWidth = 22;

    UColorSetPopup(UColorSet* set, const URect& frame, int32 style, UValue* value);
    UColorSetPopup(const UColorSetPopup&) = delete;
    UColorSetPopup& operator=(const UColorSetPopup&) = delete;
    ~UColorSetPopup() override;

    const char* getClassName() const override { return "UColorSetPopup"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    UColorSet* getColorSet() const { return set; }
    int32 getDefaultIndex() const { return defaultIndex; }
    // The custom colour while the default index is -1, else the set's
    // colour there.
    UColor getDefaultColor() const;
    // Also puts the custom colour back to Gray 50.
    void setDefaultIndex(int32 index);
    void setDefaultColor(const UColor& color);
    // The colour the swatch shows for a value; false when nothing is drawn.
    bool getSwatchColor(UColor& color);

    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    // The open operation: runs the colour-set view at the control's
    // top-right corner.
    bool popup() override;

private:
    UColorSet* set = nullptr;
    int32 defaultIndex = -1;
    UColor customDefault;
};
