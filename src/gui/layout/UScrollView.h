#pragma once
#include "gui/views/UView.h"

class UValue;

// A view that shows part of a larger content and scrolls it by two scroll
// values, horizontal and vertical. The values' units are pixels unless scroll
// units are set (pixels per value step). Views inside find it with
// UView::findScrollView or by class name "UScrollView". Main thread.
// TODO: the layout views add the scroll bars, the clip view that moves the
// content with the values and the layout of both.
class UScrollView : public UView
{
    CM_CLASS(UScrollView, UView)

public:
    // Both scroll values start at 0 with range 0 to 0 and step 1.
    explicit UScrollView(const URect& frame);
    ~UScrollView() override;

    // The scroll values (lent), null when absent.
    UValue* getHorizontalScrollValue() const { return horizontalValue; }
    UValue* getVerticalScrollValue() const { return verticalValue; }
    // Pixels per value step; 0 or less means pixels.
    void setScrollUnits(int32 h, int32 v);
    int32 getHorizontalUnit() const { return unitH; }
    int32 getVerticalUnit() const { return unitV; }
    // Kind +-1 steps the horizontal value, +-2 the vertical one, by the
    // value's step (backwards for a negative kind); false when that value is
    // no "UScrollValue".
    bool scrollStep(int32 kind);

private:
    UValue* horizontalValue = nullptr;
    UValue* verticalValue = nullptr;
    int32 unitH = 0;
    int32 unitV = 0;
};
