#pragma once
#include "core/FTypes.h"

namespace FTypes {
class String;
}

// One key as the framework carries it: the character of a character key
// (any case, 0 for a named key), the framework virtual key (1-64 named keys
// such as 4 "Return" or 51 "F12", 128-137 the digits, 145-170 the letters:
// character code + 80) and the modifier bits (kShift, kOption, kCommand,
// kControl). A plain 3-byte value. Text forms: untranslated ("Command+S",
// stored in files and skins) and translated (shown in menus), the latter
// after the "UKeyCode" initializer built the translated name tables at
// start-up. Packed form for tables: character in bits 0-7, virtual key in
// 16-23, modifiers in 24-31. Main thread (the tables are read-only after
// start-up).
struct UKeyCode
{
    static constexpr uint8 kShift = 0x1;
    static constexpr uint8 kOption = 0x2;
    static constexpr uint8 kCommand = 0x4;
    static constexpr uint8 kControl = 0x8;

    static constexpr int32 kNamedKeyCount = 64;
    static constexpr uint8 kFirstDigitKey = 128;
    static constexpr uint8 kFirstLetterKey = 145;
    static constexpr uint8 kCharacterKeyOffset = 80;

    char character = 0;
    uint8 virtualKey = 0;
    uint8 modifiers = 0;

    constexpr UKeyCode() = default;
    constexpr UKeyCode(char c, uint8 key, uint8 mods) : character(c), virtualKey(key), modifiers(mods) {}
    constexpr UKeyCode(const UKeyCode& other) = default;
    UKeyCode& operator=(const UKeyCode& other) = default;

    void set(char c, uint8 key, uint8 mods)
    {
        character = c;
        virtualKey = key;
        modifiers = mods;
    }

    // Equal modifiers, and the same virtual key when both have one, else the
    // same character without regard to case (so 'a' equals 'A' with the
    // virtual key of "A", either way round).
    bool isEqual(const UKeyCode& other) const;
    bool isNotEqual(const UKeyCode& other) const { return !isEqual(other); }

    int32 toInt() const;
    void fromInt(int32 packed);

    // The canonical form of key-command tables: digits and letters as
    // virtual keys without character, a lone Shift dropped from a character
    // that has no case.
    void normalize();

    void fromText(const char* text, bool translated);
    void toText(FTypes::String& text, bool translated, bool modifiersOnly = false) const;

    // The untranslated name of a named key 1..64; null otherwise.
    static const char* getKeyName(int32 virtualKey);
    // Builds the translated tables (the "UKeyCode" initializer does it at
    // start-up); again after a change of language.
    static bool buildTranslatedNames();
};
