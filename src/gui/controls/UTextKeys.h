#pragma once
#include <string>

#include "core/FTypes.h"

struct UKeyCode;

// What the framework's text controls share to hand keys to the platform's
// text engines: the framework's 8-bit encoding (Shift-JIS X0213 with a
// Japanese interface, Mac Roman otherwise), the UKeyCode modifier bits as the
// platform's, and what a key types as UTF-8. Main thread.
namespace UTextKeys {

uint32 frameworkEncoding();
uint32 toPlatformModifiers(uint8 modifiers);
// What the key types into a text, as UTF-8: its character, or the one its
// key event gave a named key (the space, the keypad's digits and signs);
// "" for a key that types nothing printable (Return, the arrows).
std::string typedText(const UKeyCode& key);

}  // namespace UTextKeys
