#pragma once
#include <string>

#include "core/FTypes.h"

// What the framework's text controls share to hand keys to the platform's
// text engines: the framework's 8-bit encoding (Shift-JIS X0213 with a
// Japanese interface, Mac Roman otherwise), the UKeyCode modifier bits as the
// platform's, and a key's character as UTF-8. Main thread.
namespace UTextKeys {

uint32 frameworkEncoding();
uint32 toPlatformModifiers(uint8 modifiers);
// "" when the character has no form.
std::string characterAsUtf8(char character);

}  // namespace UTextKeys
