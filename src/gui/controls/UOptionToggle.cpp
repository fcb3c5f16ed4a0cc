#include "gui/controls/UOptionToggle.h"

#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/values/UValue.h"

namespace {

// The toggle's own value when none is given: a fresh boolean, held only by
// the toggle.
UValue* toggleValueOrOwn(UValue* value)
{
    return value ? value : new UValue;
}

}  // namespace

UOptionToggle::UOptionToggle(const URect& frame, int32 style, UValue* value, const char* name, int32 textWidth)
    : UTextDisplay(frame, style, toggleValueOrOwn(value), name, textWidth)
{
    if (!value)
        getValue()->release();
    sizeToContent(0, 0);
    syncBounds();
}

UOptionToggle::~UOptionToggle() = default;

CmObject* UOptionToggle::clone() const
{
    auto* copy = new UOptionToggle(getFrame(), getStyle(), getValue(), getName().text(), getDisplayWidth());
    copyDisplayTo(*copy);
    return copy;
}

bool UOptionToggle::onMouseDown(const UPoint&)
{
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    // The owner may drop the value while it hears of the edit.
    value->addRef();
    const bool bracket = value->isNotifyOnEdit();
    if (bracket)
        value->beginEdit();
    // The maximum test comes first, so a 0..1 boolean at 1 goes back to 0.
    if (value->getValue() == value->getMax())
        value->edit(value->getMin());
    else if (value->getKind() == UValue::kSwitchKind)
        value->edit(value->getMax());
    else
        value->increment();
    if (bracket)
    {
        redraw(URect(0, 0, getWidth(), getHeight()));
        while (UMouseTracking::isButtonDown())
            UMouseTracking::pause();
        value->endEdit();
    }
    value->release();
    return true;
}
