#pragma once
#include "gui/values/UIntValue.h"

// The half-width of the cross-hair's mask band (1 to 3), shown as the
// band's width in pixels: 2 × value − 1, so "1", "3" or "5". A typed width
// n gives the value (n − 1) / 2 + 1, limited to the range. Main thread.
class CCursorWidthValue : public UIntValue
{
    CM_CLASS(CCursorWidthValue, UIntValue)

public:
    CCursorWidthValue() : UIntValue(1, 3) {}
    CCursorWidthValue(const CCursorWidthValue& other) = default;

    void getText(FString& text) const override;
    void setText(const char* text) override;
};
