/*
 * Records a key press as a value: onKeyDown first asks ignoresKey whether the key should pass,
 * then stores it, shows its text and notifies the dependents. The focus handlers mark the field by
 * exchanging its font and background colours.
 */
#include "commands/editor/UKeyCodeEdit.h"

#include "core/FString.h"

namespace {

// Keys that pass through with exactly these modifiers.
struct PassingKey
{
    uint8 virtualKey;
    uint8 modifiers;
};

constexpr PassingKey kPassingKeys[] = {
    {2, 0},                 // "Tab"
    {2, UKeyCode::kShift},  // "Tab" backwards
    {15, 0},                // "PgUp"
    {16, 0},                // "PgDown"
    {40, 0},                // "F1" (help)
    {54, 0},                // "Shift"
    {55, 0},                // "Command"
    {56, 0},                // "Option"
};

// The modifier keys themselves, pressed alone with any other modifiers.
constexpr uint8 kShiftKey = 54;
constexpr uint8 kOptionKey = 56;

}  // namespace

UKeyCodeEdit::UKeyCodeEdit(const URect& frame, int32 style) : UTextDisplay(frame, style, nullptr, nullptr, -1)
{
    setFocusable(true);
}

CmObject* UKeyCodeEdit::clone() const
{
    auto* copy = new UKeyCodeEdit(getFrame(), getStyle());
    copy->captured = captured;
    return copy;
}

bool UKeyCodeEdit::ignoresKey(const UKeyCode& key)
{
    // Tested as a range and without regard to modifiers: key 54 passes even while another modifier
    // is held, which the table below, matching modifiers exactly, would not allow.
    if (key.character == 0 && key.virtualKey >= kShiftKey && key.virtualKey <= kOptionKey)
        return true;
    for (const PassingKey& passing : kPassingKeys)
        if (key.virtualKey == passing.virtualKey && key.modifiers == passing.modifiers)
            return true;
    return false;
}

bool UKeyCodeEdit::onKeyDown(const UKeyCode& key)
{
    if (ignoresKey(key))
        return false;
    // Stored before changed is called, so that a dependent asking getKeyCode during the
    // notification gets the new key.
    captured = key;
    captured.character = FTypes::charToUpper(captured.character);
    FString text;
    captured.toText(text, true);
    setText(text.text());
    changed(1);
    return true;
}

void UKeyCodeEdit::swapColors()
{
    // Works on copies of font and brush, and keeps the font's colour aside before overwriting it.
    // The exchange is its own inverse: a second call restores the first look, so gaining and
    // losing focus have to alternate.
    UFont swappedFont(*getFont());
    UBrush swappedBrush(*getBackgroundBrush());
    const UColor fontColor = swappedFont.getColor();
    swappedFont.setColor(swappedBrush.getColor());
    swappedBrush.setColor(fontColor);
    setFont(swappedFont);
    setBrush(swappedBrush);
    invalidateAll();
}

void UKeyCodeEdit::onFocusGained()
{
    UTextDisplay::onFocusGained();
    swapColors();
}

void UKeyCodeEdit::onFocusLost()
{
    UTextDisplay::onFocusLost();
    swapColors();
}
