#include "gui/controls/UCheckBox.h"

#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"

namespace {

constexpr int32 kCheckBoxTitleGap = 10;
constexpr int32 kCheckBoxFallbackSize = 14;

UScheme* checkBoxScheme(UView* view)
{
    UScheme* scheme = view->getScheme();
    return scheme ? scheme : UScheme::getScheme();
}

}  // namespace

// ---- the base ---------------------------------------------------------------------------------

CmObject* UCheckBoxBase::clone() const
{
    return nullptr;
}

UCheckBoxBase::UCheckBoxBase(const URect& frame, UValue* value, const char* boxTitle)
    : UControl(frame, 0, value), title(boxTitle ? boxTitle : "")
{
    setFocusable(true);
}

UCheckBoxBase::~UCheckBoxBase() = default;

int32 UCheckBoxBase::getBoxSize()
{
    UScheme* scheme = checkBoxScheme(this);
    const int32 size = scheme ? scheme->getMetric(UScheme::kCheckBoxHeight) : 0;
    return size > 0 ? size : kCheckBoxFallbackSize;
}

void UCheckBoxBase::sizeToContent()
{
    int32 width = getBoxSize() + 1;
    if (!title.isEmpty())
    {
        UScheme* scheme = checkBoxScheme(this);
        const UFont font = scheme ? scheme->getFont(UScheme::kLabelFont) : UFont();
        width += UFont::getStringWidth(font, title.text()) + kCheckBoxTitleGap;
    }
    URect frame(getFrame());
    if (frame.getWidth() == width)
        return;
    frame.right = frame.left + width;
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, true);
    else
        setFrame(frame, false);
}

// ---- the themed check box ---------------------------------------------------------------------

CmObject* UCustomCheckBox::clone() const
{
    return new UCustomCheckBox(getFrame(), getValue(), getTitle());
}

UCustomCheckBox::UCustomCheckBox(const URect& frame, UValue* value, const char* boxTitle)
    : UCheckBoxBase(frame, value, boxTitle)
{
}

bool UCustomCheckBox::isChecked() const
{
    return getValue()->getValue() != getValue()->getMin();
}

void UCustomCheckBox::toggle()
{
    UValue* value = getValue();
    value->edit(isChecked() ? value->getMin() : value->getMax());
}

bool UCustomCheckBox::draw(const URect&)
{
    UDrawPort port(this);
    UScheme* scheme = checkBoxScheme(this);
    const bool enabled = getValue()->isEnabled();
    const int32 size = getBoxSize();
    const int32 top = (getHeight() - size) / 2;
    const URect box(0, top, size, top + size);
    port.setBrush(UBrush(UColor(1)));
    port.fillRect(box);
    const UColor ink = scheme ? scheme->getColor(enabled ? UScheme::kLabelColor : UScheme::kLabelColorInactive)
                              : UColor(0);
    port.setPen(UPen(ink));
    port.drawRect(box);
    if (isChecked())
    {
        // A tick from the left middle down and up to the top right.
        port.moveTo(UPoint(box.left + 3, box.top + size / 2));
        port.lineTo(UPoint(box.left + size / 2 - 1, box.bottom - 4));
        port.lineTo(UPoint(box.right - 3, box.top + 3));
    }
    if (!title.isEmpty())
    {
        UFont font = scheme ? scheme->getFont(UScheme::kLabelFont) : UFont();
        font.setColor(ink);
        font.setMode(0);
        port.setFont(font);
        port.drawString(title.text(), URect(size + 1, 0, getWidth(), getHeight()), UDrawDevice::kAlignLeft, 4);
    }
    return true;
}

bool UCustomCheckBox::onMouseDown(const UPoint&)
{
    if (!getValue()->isEnabled())
        return true;
    setHilite(true);
    while (UMouseTracking::isButtonDown())
        UMouseTracking::pause();
    setHilite(false);
    UPoint where = UMouseTracking::getGlobalMouse();
    globalToLocal(where);
    if (containsPoint(where))
        toggle();
    invalidateAll();
    return true;
}

bool UCustomCheckBox::onKeyDown(const UKeyCode& key)
{
    if (key.virtualKey != UVirtualKeys::kSpace && key.virtualKey != UVirtualKeys::kReturn)
        return false;
    if (getValue()->isEnabled())
        toggle();
    invalidateAll();
    return true;
}

// ---- the standard check box -------------------------------------------------------------------

CmObject* UCheckBox::clone() const
{
    return new UCheckBox(getFrame(), getValue(), getTitle());
}

UCheckBox::UCheckBox(const URect& frame, UValue* value, const char* boxTitle) : UCustomCheckBox(frame, value, boxTitle)
{
    sizeToContent();
}

UCheckBox::~UCheckBox() = default;
