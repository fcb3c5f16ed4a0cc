/*
 * Turns each key press it takes into a stored key, the shown text and a notification, in that
 * order, so that a dependent told of the change already reads the new key.
 */
#include "commands/editor/GKeyInputField.h"

#include "commands/editor/KeyCommandEditing.h"
#include "core/FTypesString.h"

namespace {
constexpr uint8 kTabKey = 2;
}  // namespace

GKeyInputField::GKeyInputField(const URect& frame, int32 style) : UTextDisplay(frame, style, nullptr, nullptr, -1)
{
}

CmObject* GKeyInputField::clone() const
{
    return nullptr;
}

void GKeyInputField::capture(const UKeyCode& pressed)
{
    key = pressed;
    key.character = FTypes::charToUpper(key.character);
    FString text;
    shortKeyText(key, text);
    setText(text.text());
    changed(1);
}

bool GKeyInputField::onKeyDown(const UKeyCode& pressed)
{
    // Tab with another modifier, such as Ctrl, is captured like other keys.
    if (pressed.character == 0 && pressed.virtualKey == kTabKey &&
        (pressed.modifiers == 0 || pressed.modifiers == UKeyCode::kShift))
        return false;
    capture(pressed);
    return true;
}
