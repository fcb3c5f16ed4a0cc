#pragma once
#include "gui/controls/UTextDisplay.h"

class URationalValue;
class UTextEdit;
class UUpDownBox;

// A fraction (a time signature) shown and edited as three sub-views: an
// edit field in the middle with the fraction's text, an up/down box at the
// left stepping the numerator and one at the right stepping the denominator.
// The box draws only its frame and title. Main thread.
class URationalValueBox : public UTextDisplay
{
    CM_CLASS(URationalValueBox, UTextDisplay)

public:
    static constexpr int32 kNumeratorTag = 6;
    static constexpr int32 kDenominatorTag = 7;
    static constexpr int32 kStepMaximum = 10000;

    // Without a value the box keeps a fraction of its own (1/1).
    URationalValueBox(const URect& frame, int32 style, const char* title, UValue* value);
    // The bare text display: no sub-views.
    URationalValueBox();
    URationalValueBox(const URationalValueBox&) = delete;
    URationalValueBox& operator=(const URationalValueBox&) = delete;

    UTextEdit* getTextField() const { return textField; }
    UUpDownBox* getNumeratorBox() const { return numeratorBox; }
    UUpDownBox* getDenominatorBox() const { return denominatorBox; }
    // The fraction edited: the bound value, or the target of a bound proxy.
    URationalValue* getTarget() const;

    void update(CmObject* subject, int32 code) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    void setFont(const UFont& newFont) override;
    void setAlignment(int32 newAlignment) override;
    void setBrush(const UBrush& newBrush) override;
    void setStyle(int32 newStyle) override;
    bool isEditable() const override { return true; }

private:
    void compose();

    UTextEdit* textField = nullptr;
    UUpDownBox* numeratorBox = nullptr;
    UUpDownBox* denominatorBox = nullptr;
};
