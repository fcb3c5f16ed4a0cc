/*
 * Splits one fraction over a text field and two steppers. The text field is bound to the box's
 * value directly, while the steppers have values of their own, recognised in update() by their
 * tags. A step becomes an edit of the whole fraction, and a changed fraction sets both steppers.
 * The sub-view pointers are null until compose() has run, so the methods that use them later test
 * them first.
 */
#include "gui/controls/URationalValueBox.h"

#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/values/URationalValue.h"
#include "gui/values/UValueProxy.h"

URationalValueBox::URationalValueBox(const URect& frame, int32 style, const char* title, UValue* value)
    : UTextDisplay(frame, style, value, title, -1)
{
    // The box must have its value before compose() binds the text field to it. The creating
    // reference is given back once the control has been handed the value.
    if (!value)
    {
        auto* own = new URationalValue;
        UControl::setValue(own);
        own->release();
    }
    compose();
}

URationalValueBox::URationalValueBox() = default;

CmObject* URationalValueBox::clone() const
{
    return new URationalValueBox(getFrame(), getStyle(), getName().isEmpty() ? nullptr : getName().text(),
                                 getValue());
}

void URationalValueBox::compose()
{
    syncBounds();
    const int32 w = getWidth();
    const int32 h = getHeight();
    const bool led = (getStyle() & kLed) != 0;
    const char* title = getName().isEmpty() ? nullptr : getName().text();

    // With kLed a box 60 wide is split at 7 and 53. The plain look puts the text from 9 to 51,
    // with the left stepper running one pixel into it and the right one ending at 61. The border
    // bit is masked out because the frame belongs to the box, not to the field.
    textField = new UTextEdit(led ? URect(7, 0, w - 7, h) : URect(9, 0, w - 9, h), getStyle() & ~kBorder, getValue(),
                              title, 0);
    textField->setSizeMode(0xF00);
    textField->setAlignment(0);

    denominatorBox = new UUpDownBox(led ? URect(w - 7, 0, w, h) : URect(w - 9, 0, w + 1, h + 1), led ? 0x101 : 1,
                                    nullptr, nullptr);
    denominatorBox->setBackground(getBackColor());
    denominatorBox->setSizeMode(0xB00);
    denominatorBox->setController(this, kDenominatorTag);
    denominatorBox->setControlMax(kStepMaximum);
    // The minimum of 1 keeps the stepper from producing a zero denominator.
    denominatorBox->setControlMin(1);
    denominatorBox->getValue()->setDiscrete(true);

    numeratorBox =
        new UUpDownBox(led ? URect(0, 0, 7, h) : URect(0, 0, 10, h + 1), led ? 0x101 : 1, nullptr, nullptr);
    numeratorBox->setBackground(getBackColor());
    numeratorBox->setSizeMode(0xE00);
    numeratorBox->setController(this, kNumeratorTag);
    numeratorBox->setControlMax(kStepMaximum);
    numeratorBox->getValue()->setDiscrete(true);

    addSubView(denominatorBox);
    addSubView(numeratorBox);
    addSubView(textField);
    setFocusable(true);
    // The arrows start at the fraction shown.
    if (URationalValue* target = getTarget())
        update(target, 1);
}

URationalValue* URationalValueBox::getTarget() const
{
    UValue* bound = getValue();
    // Looks through one proxy; a bound value that is no fraction in the end gives null.
    if (bound && bound->isKindOf("UValueProxy"))
        bound = static_cast<UValueProxy*>(bound)->getTarget();
    return bound && bound->isKindOf("URationalValue") ? static_cast<URationalValue*>(bound) : nullptr;
}

void URationalValueBox::update(CmObject* subject, int32 code)
{
    URationalValue* target = getTarget();
    // The bound value's end is the control base's to handle, whatever it is.
    if (!subject || (subject == getValue() && (code == 2 || subject != target)))
    {
        UControl::update(subject, code);
        return;
    }
    // Anything but the fraction itself lands here, and the tag tells the steppers' values from
    // other subjects.
    if (subject != target)
    {
        auto* step = subject->isKindOf("UValue") ? static_cast<UValue*>(subject) : nullptr;
        const int32 tag = step ? step->getTag() : 0;
        if (step && (tag == kNumeratorTag || tag == kDenominatorTag))
        {
            if (code != 1 || !target)
                return;
            const int32 n = step->getValue();
            // From 3/4, a numerator step to 4 edits the fraction to 4/4. The comparison ends the
            // round when the steppers were just set from the fraction and report the same number
            // back.
            if (tag == kNumeratorTag && n != target->getNumerator())
                target->editRational(n, target->getDenominator());
            else if (tag == kDenominatorTag && n != target->getDenominator())
                target->editRational(target->getNumerator(), n);
            return;
        }
        UControl::update(subject, code);
        return;
    }
    if (code != 1)
        return;
    // The enabled state comes from the bound value, which may be a proxy; the numbers come from
    // the fraction behind it.
    setViewEnabled(getValue()->isEnabled());
    // While the fraction is disabled, the steppers keep their last positions.
    if (target->isEnabled() && numeratorBox && denominatorBox)
    {
        numeratorBox->setControlValue(target->getNumerator());
        denominatorBox->setControlValue(target->getDenominator());
    }
}

bool URationalValueBox::draw(const URect& updateRect)
{
    // Goes past the text display's drawing straight to the plain view's.
    return UView::draw(updateRect);
}

bool URationalValueBox::redraw(const URect&)
{
    // Answers as handled without drawing, since the text field shows the fraction.
    return true;
}

void URationalValueBox::setFont(const UFont& newFont)
{
    // The font goes to the text field alone; the base class is not told.
    if (textField)
        textField->setFont(newFont);
}

void URationalValueBox::setAlignment(int32 newAlignment)
{
    if (textField)
        textField->setAlignment(newAlignment);
}

void URationalValueBox::setBrush(const UBrush& newBrush)
{
    if (textField)
        textField->setBrush(newBrush);
    if (numeratorBox)
        numeratorBox->setBackground(newBrush);
    if (denominatorBox)
        denominatorBox->setBackground(newBrush);
}

void URationalValueBox::setStyle(int32 newStyle)
{
    // The same masking as in compose(), while the base keeps the full style.
    if (textField)
        textField->setStyle(newStyle & ~kBorder);
    UTextDisplay::setStyle(newStyle);
}
