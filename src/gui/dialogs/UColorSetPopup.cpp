/*
 * Draws a swatch for an integer control value and, when opened, lets UColorSetView pick a new one.
 * getSwatchColor decides which colour to show, or that nothing is drawn, and draw paints it. popup
 * translates between the value's set indexes, where -1 is the default, and the view's cells, where
 * 0 is the default.
 */
#include "gui/dialogs/UColorSetPopup.h"

#include <cstring>

#include "core/FMessage.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/dialogs/UColorSetView.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPolygon.h"
#include "gui/values/UValue.h"

namespace {

constexpr int kGray50 = 7;
// Lighter swatches than this get a black marker.
constexpr int32 kDarkLightness = 109;

}  // namespace

UColorSetPopup::UColorSetPopup(UColorSet* shown, const URect& frame, int32 style, UValue* value)
    : UOptionPopup(frame, style | kAddedStyle, value, nullptr, -1), set(shown), customDefault(kGray50)
{
    if (set)
        set->addRef();
}

UColorSetPopup::~UColorSetPopup()
{
    if (set)
        set->release();
}

bool UColorSetPopup::isA(const char* name) const
{
    return name && std::strcmp(name, "UColorSetPopup") == 0;
}

bool UColorSetPopup::isKindOf(const char* name) const
{
    return UColorSetPopup::isA(name) || UOptionPopup::isKindOf(name);
}

CmObject* UColorSetPopup::clone() const
{
    // The style already carries the added bits.
    auto* copy = new UColorSetPopup(set, getFrame(), getStyle(), getValue());
    copyDisplayTo(*copy);
    // Copied field by field: setDefaultIndex would reset the custom colour, and setDefaultColor
    // would reset the index.
    copy->defaultIndex = defaultIndex;
    copy->customDefault = customDefault;
    return copy;
}

UColor UColorSetPopup::getDefaultColor() const
{
    if (defaultIndex == -1 || !set)
        return customDefault;
    return set->getColorAt(defaultIndex);
}

void UColorSetPopup::setDefaultIndex(int32 index)
{
    defaultIndex = index;
    customDefault = UColor(kGray50);
}

void UColorSetPopup::setDefaultColor(const UColor& color)
{
    defaultIndex = -1;
    customDefault = color;
}

int32 UColorSetPopup::notify(FMessage* message)
{
    if ((getStyle() & kNoWheel) && message && message->is("Wheel"))
        return 0;
    return UOptionMenu::notify(message);
}

bool UColorSetPopup::getSwatchColor(UColor& color)
{
    if ((getStyle() & kHideDisabled) && !isEnabled())
        return false;
    const int32 index = getControlValue();
    if (index == -1)
    {
        if (getStyle() & kHideDefault)
            return false;
        // The custom colour, not getDefaultColor: after setDefaultIndex(2) the swatch for -1 is
        // Gray 50, while the view's first cell shows entry 2.
        color = customDefault;
        return true;
    }
    color = set ? set->getColorAt(index) : UColor(UColor::kWhite);
    return true;
}

bool UColorSetPopup::draw(const URect&)
{
    UColor color;
    if (!getSwatchColor(color))
        return true;
    UDrawPort port(this);
    URect local;
    getLocalRect(local);
    port.setBrush(UBrush(color));
    port.fillRect(local);
    if (getStyle() & kMarker)
    {
        int32 hue = 0;
        int32 lightness = 0;
        int32 saturation = 0;
        color.getHLS(hue, lightness, saturation);
        // A triangle 4 wide and 8 high, closed by repeating its first point, hence 4 points. In a
        // 22 by 16 control it moves by (22 - 4) / 2 = 9 and (16 - 8) / 2 = 4 to the middle.
        UPolygon marker(4);
        marker.setStart(FTypes::Point(0, 0));
        marker.addPoint(FTypes::Point(4, 4));
        marker.addPoint(FTypes::Point(0, 8));
        marker.addPoint(FTypes::Point(0, 0));
        marker.offset((getWidth() - 4) / 2, (getHeight() - 8) / 2);
        port.setBrush(UBrush(lightness <= kDarkLightness ? UColor::kWhite : UColor::kBlack));
        port.fillPolygon(marker);
    }
    return true;
}

bool UColorSetPopup::popup()
{
    if (getStyle() & kNoPopup)
        return false;
    URect r;
    getVisibleRect(r);
    UPoint origin(0, 0);
    localToGlobal(origin);
    r.moveTo(origin);
    // Value 2 goes in as cell 3. After a pick runPopup has already turned cell back into a set
    // index, so it is edited in as it is. A cancelled pop-up edits nothing and still returns true.
    int32 cell = getControlValue() + 1;
    if (UColorSetView::runPopup(set, cell, UPoint(r.right, r.top), getDefaultColor(), kCellWidth, r.getHeight()))
        getValue()->edit(cell);
    return true;
}
