/*
 * Supplies the neutral behaviour of a control hosted by the platform: moves, resizes and focus
 * changes are accepted without action, while name and enabled state go on to UControl. Redrawing
 * is passed to the native control.
 */
#include "gui/controls/UDialogControl.h"

#include "gui/values/UValue.h"
#include "gui/views/UBaseView.h"
#include "platform/window/NativeViews.h"

CmObject* UDialogControl::clone() const
{
    // Callers that clone views must expect null here.
    return nullptr;
}

UDialogControl::UDialogControl(const URect& frame, const char* name, UValue* value) : UControl(frame, name, value) {}

UDialogControl::UDialogControl(const URect& frame, const char* name, int32 initial, int32 min, int32 max)
    : UControl(frame, name, initial, min, max)
{
}

UDialogControl::~UDialogControl() = default;

bool UDialogControl::invalidate(const URect&)
{
    // Only a native control has anything to show again, as a whole.
    if (nativeControl)
        tw::platform::setViewNeedsDisplay(nativeControl, true);
    return true;
}

void UDialogControl::onFocusGained() {}

void UDialogControl::onFocusLost() {}

void UDialogControl::setName(const char* text)
{
    UControl::setName(text);
}

bool UDialogControl::onMoved()
{
    return true;
}

bool UDialogControl::onSizeChanged(const URect&)
{
    return true;
}

void UDialogControl::setEnabled(bool on)
{
    UControl::setEnabled(on);
}

// The search starts at the parent, so the view itself is not asked. A base view that refuses the
// focus does not end it; the walk goes on outwards until one accepts or the parents run out.
void UDialogControl::focusEnclosingController(UView* view)
{
    for (UView* ancestor = view ? view->getParent() : nullptr; ancestor; ancestor = ancestor->getParent())
        if (ancestor->isKindOf("UBaseView") && static_cast<UBaseView*>(ancestor)->takeControllerFocus())
            return;
}
