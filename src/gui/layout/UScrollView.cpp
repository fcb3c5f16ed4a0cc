#include "gui/layout/UScrollView.h"

#include "gui/controls/UScrollValue.h"

UScrollView::UScrollView(const URect& frameRect)
    : UView(frameRect), horizontalValue(new UScrollValue(0, 0)), verticalValue(new UScrollValue(0, 0))
{
}

UScrollView::~UScrollView()
{
    horizontalValue->release();
    verticalValue->release();
}

CmObject* UScrollView::clone() const
{
    // TODO: the layout views copy the scroll view with its values.
    return nullptr;
}

void UScrollView::setScrollUnits(int32 h, int32 v)
{
    unitH = h;
    unitV = v;
}

bool UScrollView::scrollStep(int32 kind)
{
    UValue* value = kind == 1 || kind == -1 ? horizontalValue : kind == 2 || kind == -2 ? verticalValue : nullptr;
    if (!value || !value->isKindOf("UScrollValue"))
        return false;
    const int32 step = static_cast<UScrollValue*>(value)->getStep();
    value->setValue(value->getValue() + (kind < 0 ? -step : step));
    return true;
}
