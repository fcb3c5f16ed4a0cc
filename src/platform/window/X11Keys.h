#pragma once
#include "core/FTypes.h"

namespace tw::platform::x11keys {

// How X11 keyboard input becomes the layer's key vocabulary: keysyms map to
// the Mac virtual key codes of the key at that place on a US keyboard (so a
// letter key gives the code of its letter whatever the layout), the X
// modifier state to the Mac modifier bits (Control gives the command bit,
// Alt option, Super control, Shift and Lock themselves), and the keysym a
// key gives with its modifiers to a Mac Roman character. Pure functions;
// any thread.

// The X modifier masks that hold Alt and Super on this server (Mod1 and Mod4
// unless the modifier mapping says otherwise).
struct ModifierMasks
{
    unsigned int alt = 1u << 3;
    unsigned int super = 1u << 6;
};

// Keys without a Mac key code get this one; it names no key, so the
// framework goes by the key's character alone.
inline constexpr uint32 kUnknownMacKey = 127;

uint32 macKeyCode(unsigned long keysym);
uint32 macModifiers(unsigned int state, const ModifierMasks& masks);
// The X modifier mask a modifier key itself sets; 0 for other keys.
unsigned int modifierMaskOfKey(unsigned long keysym, const ModifierMasks& masks);
// The Mac Roman character of a key: `keysym` is what the key gives with
// shift and lock (never with control); with the Mac control bit a letter
// becomes its control character. 0 when the key gives none.
char macCharCode(unsigned long keysym, uint32 macKey, uint32 macModifierBits);
// The Unicode character of a keysym, 0 when it has none.
char32_t characterOfKeysym(unsigned long keysym);
// A character in Mac Roman; 0 when Mac Roman has no form of it.
char macRomanCharacter(char32_t character);

}  // namespace tw::platform::x11keys
