#include "gui/dialogs/UProgressBar.h"

#include "gui/dialogs/UProgressIntValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "platform/window/ProgressBarControl.h"

namespace tp = tw::platform;

UNativeProgressBar::UNativeProgressBar(const URect& frameRect, UValue* barValue, int32 flags)
    : UDialogControl(frameRect, nullptr, barValue), barFlags(flags)
{
    syncBounds();
}

UNativeProgressBar::UNativeProgressBar(const URect& frameRect, int32 flags)
    : UNativeProgressBar(frameRect, nullptr, flags)
{
    auto* own = new UProgressIntValue;
    setValue(own);
    own->release();
}

UNativeProgressBar::~UNativeProgressBar()
{
    disposeNativeControl();
}

CmObject* UNativeProgressBar::clone() const
{
    return nullptr;
}

CmObject* UProgressBar::clone() const
{
    return nullptr;
}

tp::FloatRect UNativeProgressBar::nativeFrame(tp::ProgressBarSize& size)
{
    UPoint origin(0, 0);
    localToWindow(origin);
    const int32 height = getHeight();
    int32 thickness = tp::getProgressBarThemeMetric(tp::kProgressBarThicknessMetric);
    size = tp::ProgressBarSize::Normal;
    if (height < thickness)
        thickness = tp::getProgressBarThemeMetric(tp::kNormalProgressBarThicknessMetric);
    else
        size = tp::ProgressBarSize::Large;
    const int32 inset = (height - thickness) / 2 - 1;
    return {float(origin.h), float(origin.v + inset), float(getWidth()), float(height - 2 * inset)};
}

bool UNativeProgressBar::attached(UView* newParent)
{
    UDialogControl::attached(newParent);
    UView* window = getWindow();
    if (nativeControl || !window || !window->isKindOf("UWindow"))
        return true;
    tp::NativeView* root = static_cast<UWindow*>(window)->getRootView();
    if (!root)
        return true;
    tp::ProgressBarSize size = tp::ProgressBarSize::Normal;
    const tp::FloatRect rect = nativeFrame(size);
    tp::NativeView* control = tp::createProgressBarControl(rect, 0, 0, 0, (barFlags & kAnimated) != 0);
    if (!control)
        return true;
    tp::setProgressBarSize(control, size);
    nativeControl = control;
    tp::setProgressBarRange(control, 0, kRange);
    tp::addSubview(root, control);
    changed(1);
    update(getValue(), 1);
    return true;
}

void UNativeProgressBar::placeNativeControl()
{
    if (!nativeControl)
        return;
    tp::ProgressBarSize size = tp::ProgressBarSize::Normal;
    const tp::FloatRect rect = nativeFrame(size);
    if (tp::getProgressBarSize(nativeControl) != size)
        tp::setProgressBarSize(nativeControl, size);
    if (!(tp::getViewFrame(nativeControl) == rect)) {
        tp::setViewFrame(nativeControl, rect);
        tp::setViewNeedsDisplay(nativeControl, true);
    }
}

bool UNativeProgressBar::onMoved()
{
    placeNativeControl();
    return true;
}

bool UNativeProgressBar::onSizeChanged(const URect&)
{
    placeNativeControl();
    return true;
}

bool UNativeProgressBar::detached(UView* oldParent)
{
    disposeNativeControl();
    return UView::detached(oldParent);
}

void UNativeProgressBar::disposeNativeControl()
{
    if (!nativeControl)
        return;
    tp::removeFromSuperview(nativeControl);
    tp::releaseView(nativeControl);
    nativeControl = nullptr;
}

void UNativeProgressBar::update(CmObject* changedObject, int32 code)
{
    if (code == 2 || !nativeControl) {
        UDialogControl::update(changedObject, code);
        return;
    }
    UValue* barValue = getValue();
    if (!barValue)
        return;
    const auto position = int32(barValue->getNormalized() * float(kRange));
    if (position != tp::getProgressBarValue(nativeControl)) {
        tp::setProgressBarValue(nativeControl, position);
        invalidateAll();
    }
}

bool UNativeProgressBar::draw(const URect&)
{
    if (!nativeControl)
        return true;
    // An ancestor that moved does not tell the bar: it follows when drawn.
    placeNativeControl();
    tp::setViewNeedsDisplay(nativeControl, true);
    return true;
}

bool UNativeProgressBar::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred())
        invalidate(rect);
    else
        draw(URect(rect));
    return true;
}

void UNativeProgressBar::setEnabled(bool on)
{
    UDialogControl::setEnabled(on);
    if (!nativeControl)
        return;
    tp::setProgressBarActive(nativeControl, on);
    tp::setProgressBarRange(nativeControl, 0, on ? kRange : 0);
}

void UNativeProgressBar::setCaption(const char* text)
{
    caption = text ? text : "";
    if (isAttached()) {
        URect local;
        getLocalRect(local);
        redraw(local);
    }
}

void UNativeProgressBar::setFlags(int32 flags)
{
    barFlags = flags;
    applyFlags();
}

void UNativeProgressBar::addFlags(int32 flags)
{
    barFlags |= flags;
    applyFlags();
}

void UNativeProgressBar::removeFlags(int32 flags)
{
    barFlags &= ~flags;
    applyFlags();
}

void UNativeProgressBar::applyFlags()
{
    if (nativeControl)
        tp::setProgressBarIndeterminate(nativeControl, (barFlags & kAnimated) != 0);
    invalidateAll();
}
