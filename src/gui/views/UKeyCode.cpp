#include "gui/views/UKeyCode.h"

#include <cstring>

#include "core/FInitializer.h"
#include "core/FString.h"
#include "core/FTypesString.h"
#include "frame/UController.h"
#include "frame/UTranslator.h"

namespace {

// Virtual keys 1..64 by table index + 1. "Next" is there twice (8 and 62);
// reading the text "Next" gives 8.
constexpr const char* kKeyNames[UKeyCode::kNamedKeyCount] = {
    "Backspace", "Tab", "Clear", "Return", "Pause", "Esc", "Space", "Next",
    "End", "Home", "Left Arrow", "Up Arrow", "Right Arrow", "Down Arrow", "PgUp", "PgDown",
    "Select", "F13", "Enter", "Print Screen", "Insert", "Del", "Help", "Pad0",
    "Pad1", "Pad2", "Pad3", "Pad4", "Pad5", "Pad6", "Pad7", "Pad8",
    "Pad9", "Pad *", "Pad +", "Separator", "Pad -", "Pad .", "Pad /", "F1",
    "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12", "NumLock", "Scroll", "Shift", "Command", "Option",
    "Equals", "AppKey", "Play", "Stop", "Prev", "Next", "VolUp", "VolDown",
};

// The order of the modifiers in a key text.
struct Modifier
{
    uint8 bit;
    const char* name;
};
constexpr Modifier kModifiers[4] = {
    {UKeyCode::kCommand, "Command"},
    {UKeyCode::kControl, "Control"},
    {UKeyCode::kOption, "Option"},
    {UKeyCode::kShift, "Shift"},
};

// The translated tables, filled by the "UKeyCode" initializer; an entry not
// filled yet reads as its English name.
FString translatedKeyNames[UKeyCode::kNamedKeyCount];
FString translatedModifierNames[4];

const char* translatedKeyName(int32 index)
{
    return translatedKeyNames[index].isEmpty() ? kKeyNames[index] : translatedKeyNames[index].text();
}

const char* translatedModifierName(int32 index)
{
    return translatedModifierNames[index].isEmpty() ? kModifiers[index].name : translatedModifierNames[index].text();
}

// The translation of "<name>[Key]", cut at a "[Key]" still in it, so an
// untranslated entry is the plain English name.
void translate(const char* name, FString& target)
{
    FString key(name);
    key.append("[Key]");
    const char* translation = UTranslator::instance() ? UTranslator::instance()->lookup(key.text()) : nullptr;
    target.assign(translation ? translation : key.text());
    const int32 marker = target.findText("[Key]", -1, 1);
    if (marker > 0)
        target.remove(marker, -1);
}

bool isDigitOrLetter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

uint8 characterKey(char upper)
{
    return static_cast<uint8>(static_cast<uint8>(upper) + UKeyCode::kCharacterKeyOffset);
}

bool hasNoCase(char c)
{
    return FTypes::charToUpper(c) == FTypes::charToLower(c);
}

const FInitializer keyCodeInitializer(UKeyCode::buildTranslatedNames, "UKeyCode", nullptr);

}  // namespace

bool UKeyCode::buildTranslatedNames()
{
    for (int32 i = 0; i < kNamedKeyCount; ++i)
        translate(kKeyNames[i], translatedKeyNames[i]);
    for (int32 i = 0; i < 4; ++i)
        translate(kModifiers[i].name, translatedModifierNames[i]);
    return true;
}

const char* UKeyCode::getKeyName(int32 key)
{
    return key >= 1 && key <= kNamedKeyCount ? kKeyNames[key - 1] : nullptr;
}

bool UKeyCode::isEqual(const UKeyCode& other) const
{
    if (modifiers != other.modifiers)
        return false;
    // Two keys that both name their virtual key are that key: two named keys
    // (whose characters are both 0) must not match through their characters.
    // Otherwise the characters decide, either way round, so a typed 'a' finds
    // the stored 'A' that also carries its virtual key.
    if (virtualKey != 0 && other.virtualKey != 0)
        return virtualKey == other.virtualKey;
    return FTypes::charToUpper(character) == FTypes::charToUpper(other.character);
}

int32 UKeyCode::toInt() const
{
    const uint32 packed = uint32(static_cast<uint8>(character)) | (uint32(virtualKey) << 16) | (uint32(modifiers) << 24);
    return static_cast<int32>(packed);
}

void UKeyCode::fromInt(int32 packed)
{
    const auto bits = static_cast<uint32>(packed);
    character = static_cast<char>(bits & 0xFF);
    virtualKey = static_cast<uint8>((bits >> 16) & 0xFF);
    modifiers = static_cast<uint8>((bits >> 24) & 0xFF);
}

void UKeyCode::normalize()
{
    character = FTypes::charToUpper(character);
    if (virtualKey != 0) {
        character = 0;
    } else if (isDigitOrLetter(character)) {
        virtualKey = characterKey(character);
        character = 0;
    }
    if (modifiers == kShift && virtualKey == 0 && hasNoCase(character))
        modifiers = 0;
}

void UKeyCode::fromText(const char* text, bool translated)
{
    set(0, 0, 0);
    if (!text)
        return;
    if (translated) {
        for (int32 i = 0; i < 4; ++i)
            if (std::strstr(text, translatedModifierName(i)))
                modifiers |= kModifiers[i].bit;
    } else {
        modifiers = static_cast<uint8>(UController::parseModifierText(text));
    }

    // The key part follows the last "+" once there are modifiers; a text
    // ending in "+" has the key "+" itself.
    const char* keyPart = text;
    if (modifiers != 0) {
        const char* lastPlus = std::strrchr(text, '+');
        if (!lastPlus) {
            modifiers = 0;
        } else if (lastPlus[1] != 0) {
            keyPart = lastPlus + 1;
        } else {
            keyPart = lastPlus;
            for (const char* p = lastPlus - 1; p >= text; --p) {
                if (*p == '+') {
                    keyPart = p + 1;
                    break;
                }
            }
        }
    }

    const FTypes::String keyText(keyPart);
    for (int32 i = 0; i < kNamedKeyCount; ++i) {
        const char* name = translated ? translatedKeyName(i) : kKeyNames[i];
        if (keyText.compare(name, 0) == 0) {
            virtualKey = static_cast<uint8>(i + 1);
            return;
        }
    }
    if (!*keyPart)
        return;
    // A digit or letter becomes its virtual key (the canonical form); any
    // other character stays a character key as typed.
    const char upper = FTypes::charToUpper(keyPart[0]);
    if (isDigitOrLetter(upper))
        virtualKey = characterKey(upper);
    else
        character = keyPart[0];
}

void UKeyCode::toText(FTypes::String& text, bool translated, bool modifiersOnly) const
{
    text.assign("");
    const char upper = FTypes::charToUpper(character);
    uint8 key = virtualKey;
    if (key == 0 && isDigitOrLetter(upper))
        key = characterKey(upper);

    uint8 shown = modifiers;
    if (shown == kShift && key == 0 && hasNoCase(character))
        shown = 0;
    if (shown == 0 && modifiersOnly)
        return;
    if (shown != 0) {
        for (int32 i = 0; i < 4; ++i) {
            if (!(shown & kModifiers[i].bit))
                continue;
            if (!text.isEmpty())
                text.append("+");
            text.append(translated ? translatedModifierName(i) : UController::getModifierText(kModifiers[i].bit));
        }
        if (modifiersOnly)
            return;
        text.append("+");
    }

    if (key >= kFirstDigitKey) {
        const char printed[2] = {static_cast<char>(key - kCharacterKeyOffset), 0};
        text.append(printed);
    } else if (key >= 1 && key <= kNamedKeyCount) {
        text.append(translated ? translatedKeyName(key - 1) : kKeyNames[key - 1]);
    } else if (upper != 0) {
        const char printed[2] = {upper, 0};
        text.append(printed);
    } else {
        text.assign("");
    }
}
