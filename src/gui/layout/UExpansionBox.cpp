/*
 * Draws a small plus or minus toggle whose sign follows its value, and creates it from skin
 * elements. A static initialiser object is given registerControlClass, which enters create under
 * the control's skin name; create turns the element's attribute words into style bits and colours.
 * For painting, draw asks showsMinus for the sign and hands it to drawBox, which is static and
 * works without a box object. redraw chooses between painting the view alone and repainting
 * through the window.
 */
#include "gui/layout/UExpansionBox.h"

#include <cstring>

#include "core/FInitializer.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "skin/FControlNode.h"
#include "skin/UIWizard.h"

namespace {

constexpr int32 kBoxSize = 9;
constexpr int32 kWhiteColor = 1;
constexpr int32 kBlackColor = 0;

// A fixed sign leaves the switch style as passed; any other box gets kOnOff so that a click flips
// its value. The bit is or-ed in, so clone can pass a style that already has it.
int32 expansionSwitchStyle(int32 boxStyle, int32 switchStyle)
{
    const bool fixedSign = (boxStyle & (UExpansionBox::kAlwaysMinus | UExpansionBox::kAlwaysPlus)) != 0;
    return fixedSign ? switchStyle : (switchStyle | USwitchBase::kOnOff);
}

const FInitializer expansionBoxRegistration(UExpansionBox::registerControlClass, "UExpansionBox", nullptr);

}  // namespace

UExpansionBox::UExpansionBox(const URect& frame, UValue* value, int32 style, int32 switchStyle)
    : USwitchBase(frame, value, nullptr, expansionSwitchStyle(style, switchStyle)), boxStyle(style),
      backColor(kWhiteColor), penColor(kBlackColor)
{
}

UExpansionBox::~UExpansionBox() = default;

CmObject* UExpansionBox::clone() const
{
    auto* copy = new UExpansionBox(getFrame(), getValue(), boxStyle, getStyle());
    copy->backColor = backColor;
    copy->penColor = penColor;
    return copy;
}

bool UExpansionBox::registerControlClass()
{
    UIWizard::registerControlClass("ExpansionBox", create);
    return true;
}

UView* UExpansionBox::create(FControlNode* element, IController* controller)
{
    if (!element)
        return nullptr;
    UValue* value = controller ? controller->findValue(element->getName()) : nullptr;
    int32 style = kOpaque;
    FString words;
    if (element->copyAttribute("boxStyle", words))
    {
        // Words are found as substrings, and plus is tested before minus: "transparent plus" gives
        // 0x04 | 0x10 = 0x14.
        style = std::strstr(words.text(), "transparent") ? kTransparent : kOpaque;
        if (std::strstr(words.text(), "plus"))
            style |= kAlwaysPlus;
        else if (std::strstr(words.text(), "minus"))
            style |= kAlwaysMinus;
    }
    auto* box = new UExpansionBox(element->getRect(), value, style, USwitchBase::kImmediate);
    FString color;
    if ((style & kOpaque) && element->copyAttribute("backCol", color))
        box->setBackColor(UColor(color.text(), kWhiteColor));
    if (element->copyAttribute("penCol", color))
        box->setPenColor(UColor(color.text(), kBlackColor));
    return box;
}

bool UExpansionBox::showsMinus()
{
    if (boxStyle & kAlwaysPlus)
        return false;
    if (boxStyle & kAlwaysMinus)
        return true;
    UValue* value = getValue();
    // For a range of 0 to 1, 0 shows a plus and 1 a minus; without a value it is a plus.
    return value && value->getValue() > value->getMin();
}

void UExpansionBox::drawBox(UDrawPort& port, const URect& rect, bool minus, bool opaque, const UColor& back,
                            const UColor& pen)
{
    URect box(rect);
    // An odd size has a middle pixel for the strokes, so 10 is cut to 9.
    if (box.getWidth() % 2 == 0)
        box.right--;
    if (box.getHeight() % 2 == 0)
        box.bottom--;
    if (opaque)
    {
        port.setPen(UPen(pen));
        port.setBrush(UBrush(back));
        port.fillRect(box);
        port.drawRect(box);
    }
    else if (UScheme* scheme = UScheme::getDefaultScheme())
    {
        scheme->drawBevel(port, box, true);
    }
    // For a box from 0 to 9 mid is 4 and the strokes run from 2 to 6, even on both sides of the
    // middle.
    const int32 mid = (box.right - box.left) / 2;
    port.setPen(UPen(pen));
    port.moveTo(UPoint(box.left + 2, box.top + mid));
    port.lineTo(UPoint(box.right - 3, box.top + mid));
    if (!minus)
    {
        port.moveTo(UPoint(box.left + mid, box.top + 2));
        port.lineTo(UPoint(box.left + mid, box.bottom - 3));
    }
}

bool UExpansionBox::draw(const URect&)
{
    UDrawPort port(this);
    URect local;
    getLocalRect(local);
    URect box(0, 0, kBoxSize, kBoxSize);
    box.center(local);
    drawBox(port, box, showsMinus(), (boxStyle & kOpaque) != 0, backColor, penColor);
    return true;
}

bool UExpansionBox::redraw(const URect& rect)
{
    // An opaque box no wider than 9 covers its view's width by itself. Otherwise what lies behind
    // shows beside or through the box, so the window has to repaint the area.
    if (((boxStyle & kOpaque) && getWidth() <= kBoxSize) || !isVisible())
        return UView::redraw(rect);
    invalidate(rect);
    if (!isDrawingDeferred())
        if (UWindow* window = getControlWindow())
            window->redrawWindow(true);
    return true;
}
