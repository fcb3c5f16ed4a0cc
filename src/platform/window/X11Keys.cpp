// X11 keysyms and modifier state in the layer's Mac key vocabulary.
#include "platform/window/X11Keys.h"

#include <cstring>

#include "platform/text/UnicodeText.h"
#include "platform/window/EventCodes.h"
#include "platform/window/InputState.h"

// X's headers define short macro names: after ours.
#include <X11/X.h>
#include <X11/keysym.h>

namespace tw::platform::x11keys {

namespace {

// The characters of the US layout's main keys by Mac key code (0 to 50).
constexpr char kMainKeys[] = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\rlj'k;\\,/nm.\t `";
// Leaves out the string's closing zero, which would otherwise count as a key 51. The zero at index
// 10 is a gap that macKeyCode skips.
constexpr uint32 kMainKeyCount = 51;

struct KeyPair
{
    unsigned long keysym;
    uint32 macKey;
};

// Searched before the main keys, first match wins. Several keysyms may share one code: XK_KP_7 and
// XK_KP_Home are the same key with Num Lock on and off, so both give 89. Return, Tab and space
// must stand here, since the scan of kMainKeys takes only characters above 0x20.
constexpr KeyPair kSpecialKeys[] = {
    {XK_BackSpace, 51},   {XK_Tab, 48},         {XK_ISO_Left_Tab, 48}, {XK_Return, 36},     {XK_Escape, 53},
    {XK_Delete, 117},     {XK_Home, 115},       {XK_End, 119},         {XK_Prior, 116},     {XK_Next, 121},
    {XK_Left, 123},       {XK_Right, 124},      {XK_Down, 125},        {XK_Up, 126},        {XK_Help, 114},
    {XK_Insert, 114},     {XK_Pause, 113},      {XK_Print, 105},       {XK_Scroll_Lock, 107},
    {XK_F1, 122},         {XK_F2, 120},         {XK_F3, 99},           {XK_F4, 118},        {XK_F5, 96},
    {XK_F6, 97},          {XK_F7, 98},          {XK_F8, 100},          {XK_F9, 101},        {XK_F10, 109},
    {XK_F11, 103},        {XK_F12, 111},        {XK_F13, 105},         {XK_F14, 107},       {XK_F15, 113},
    {XK_F16, 106},        {XK_F17, 64},         {XK_F18, 79},          {XK_F19, 80},        {XK_F20, 90},
    {XK_KP_Enter, 76},    {XK_KP_Decimal, 65},  {XK_KP_Delete, 65},    {XK_KP_Multiply, 67},
    {XK_KP_Add, 69},      {XK_KP_Subtract, 78}, {XK_KP_Divide, 75},    {XK_KP_Equal, 81},   {XK_Num_Lock, 71},
    {XK_KP_0, 82},        {XK_KP_Insert, 82},   {XK_KP_1, 83},         {XK_KP_End, 83},     {XK_KP_2, 84},
    {XK_KP_Down, 84},     {XK_KP_3, 85},        {XK_KP_Next, 85},      {XK_KP_4, 86},       {XK_KP_Left, 86},
    {XK_KP_5, 87},        {XK_KP_Begin, 87},    {XK_KP_6, 88},         {XK_KP_Right, 88},   {XK_KP_7, 89},
    {XK_KP_Home, 89},     {XK_KP_8, 91},        {XK_KP_Up, 91},        {XK_KP_9, 92},       {XK_KP_Prior, 92},
    {XK_space, 49},       {XK_KP_Space, 49},
    // Modifier keys: Control is the command key, Alt option, Super control.
    {XK_Shift_L, 56},     {XK_Shift_R, 60},     {XK_Control_L, 55},    {XK_Control_R, 54},  {XK_Alt_L, 58},
    {XK_Meta_L, 58},      {XK_Alt_R, 61},       {XK_Meta_R, 61},       {XK_ISO_Level3_Shift, 61},
    {XK_Super_L, 59},     {XK_Super_R, 62},     {XK_Caps_Lock, 57},
};

// Keypad keysyms and the characters the keypad gives.
char keypadCharacter(unsigned long keysym)
{
    // The ten digit keysyms are consecutive, so the offset from XK_KP_0 is the digit: XK_KP_7
    // gives '0' + 7, which is '7'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return char('0' + (keysym - XK_KP_0));
    switch (keysym)
    {
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    default:
        return 0;
    }
}

}  // namespace

char32_t characterOfKeysym(unsigned long keysym)
{
    // Keysyms of printable Latin-1 equal their code points. The gap from 0x7F to 0x9F holds
    // control codes, which are no characters.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return char32_t(keysym);
    // X writes other Unicode characters as 0x01000000 plus the code point, so 0x01000416 gives
    // 0x0416.
    if ((keysym & 0xFF000000ul) == 0x01000000ul)
        return char32_t(keysym & 0x00FFFFFFul);
    if (keysym == XK_EuroSign)
        return 0x20AC;
    // Keys such as Return and the arrows end here; macCharCode then goes by the key code instead.
    return 0;
}

char macRomanCharacter(char32_t c)
{
    // Beyond 0xFFFF a character needs two UTF-16 units, and only one is passed on below.
    if (c == 0 || c > 0xFFFF)
        return 0;
    // ASCII is the same in Mac Roman, so the common case needs no text object.
    if (c < 0x80)
        return char(c);
    const char16_t unit = char16_t(c);
    UnicodeText* text = UnicodeText::createWithCharacters(&unit, 1);
    if (text == nullptr)
        return 0;
    char bytes[4] = {};
    const bool converted = text->getCString(bytes, int32(sizeof(bytes)), encoding::macRoman);
    text->release();
    // The buffer starts zeroed, so a second byte other than zero means the result is not a single
    // character, and it counts as none.
    return converted && bytes[1] == 0 ? bytes[0] : 0;
}

// Tries the special keys, then the main keys by their unshifted character, then shifted
// punctuation. A keysym that none of them knows, such as 0xE9, gives kUnknownMacKey.
uint32 macKeyCode(unsigned long keysym)
{
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.keysym == keysym)
            return pair.macKey;
    // The table holds small letters only: XK_Q becomes 'q', found at index 12, which is its key
    // code.
    unsigned long lower = keysym;
    if (keysym >= XK_A && keysym <= XK_Z)
        lower = keysym - XK_A + XK_a;
    if (lower > 0x20 && lower < 0x7F)
        for (uint32 code = 0; code < kMainKeyCount; ++code)
            if (kMainKeys[code] != 0 && static_cast<unsigned char>(kMainKeys[code]) == lower)
                return code;
    // Shifted punctuation of the US layout, as a key's first keysym on some layouts.
    constexpr const char* shifted = "~!@#$%^&*()_+{}|:\"<>?";
    // Runs parallel to the string above, so the two must keep the same length and order: '?' is
    // last in one and '/' last in the other.
    constexpr const char* unshifted = "`1234567890-=[]\\;',./";
    // The range check also keeps zero away from strchr, which would match the string's end. The
    // recursion goes one level deep, because each unshifted character is found in kMainKeys: '?'
    // turns into '/' and returns 44.
    if (lower > 0x20 && lower < 0x7F)
        if (const char* at = std::strchr(shifted, int(lower)))
            return macKeyCode(static_cast<unsigned char>(unshifted[at - shifted]));
    return kUnknownMacKey;
}

// Bits without a Mac counterpart here, such as Num Lock's, are dropped. Control with Shift gives
// cmdKey | shiftKey. A zero mask in `masks` matches nothing, so that modifier is then never
// reported.
uint32 macModifiers(unsigned int state, const ModifierMasks& masks)
{
    uint32 bits = 0;
    if (state & ShiftMask)
        bits |= shiftKey;
    if (state & LockMask)
        bits |= alphaLock;
    if (state & ControlMask)
        bits |= cmdKey;
    if (state & masks.alt)
        bits |= optionKey;
    if (state & masks.super)
        bits |= controlKey;
    return bits;
}

// X's key events carry the modifier state from just before the event, so the press of a Shift key
// does not show ShiftMask yet; this tells which bit the key itself stands for. Alt and Super come
// from `masks` because their bits depend on the server's mapping.
unsigned int modifierMaskOfKey(unsigned long keysym, const ModifierMasks& masks)
{
    switch (keysym)
    {
    case XK_Shift_L:
    case XK_Shift_R:
        return ShiftMask;
    case XK_Control_L:
    case XK_Control_R:
        return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return masks.alt;
    case XK_Super_L:
    case XK_Super_R:
        return masks.super;
    case XK_Caps_Lock:
        return LockMask;
    default:
        return 0;
    }
}

char macCharCode(unsigned long keysym, uint32 macKey, uint32 macModifierBits)
{
    // With Num Lock off the keypad's keys move (KP_End, KP_Left, ...): they
    // keep the code of their key, not the digit it types.
    if (keysym >= XK_KP_Home && keysym <= XK_KP_Delete)
        return 0;
    // The keypad goes first because its keysyms lie outside the ranges characterOfKeysym knows;
    // without this step XK_KP_5 would yield no character there.
    char character = keypadCharacter(keysym);
    if (character == 0)
        character = macRomanCharacter(characterOfKeysym(keysym));
    if (character == 0 && macKey != kUnknownMacKey)
        translateKeyUnmodified(macKey, character);  // return, arrows, function keys and the like
    // Tests the Mac control bit, which macModifiers sets for Super; X's Control arrives as cmdKey
    // and leaves the letter alone.
    if ((macModifierBits & controlKey) != 0)
    {
        // Both cases give the same control character: 'c' (99) becomes 'C' (67), then 67 - 64 = 3.
        // Characters other than A to Z pass unchanged.
        const char upper = character >= 'a' && character <= 'z' ? char(character - 32) : character;
        if (upper >= 'A' && upper <= 'Z')
            character = char(upper - 64);
    }
    return character;
}

}  // namespace tw::platform::x11keys
