/*
 * Turns a key's character into UTF-8 by way of a platform string made in the framework's encoding,
 * and maps modifier bits one by one; a failed conversion gives "" just as an unprintable key does.
 */
#include "gui/controls/UTextKeys.h"

#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/EventCodes.h"

namespace tp = tw::platform;

namespace UTextKeys {

namespace {

constexpr int32 kJapanese = 3;

// "" when the character has no form.
std::string characterAsUtf8(char character)
{
    if (character == 0)
        return {};
    const char bytes[2] = {character, 0};
    tp::UnicodeText* unicode = tp::UnicodeText::createWithCString(bytes, frameworkEncoding());
    if (!unicode)
        return {};
    char utf8[8] = {};
    const bool converted = unicode->getCString(utf8, sizeof utf8, tp::encoding::utf8);
    unicode->release();
    return converted ? std::string(utf8) : std::string();
}

}  // namespace

uint32 frameworkEncoding()
{
    // Asked anew at each call, so a changed interface language takes effect with the next key.
    return ULanguageInfo::getLanguage() == kJapanese ? tp::encoding::shiftJisX0213 : tp::encoding::macRoman;
}

uint32 toPlatformModifiers(uint8 modifiers)
{
    uint32 bits = 0;
    if (modifiers & UKeyCode::kShift)
        bits |= tp::shiftKey;
    if (modifiers & UKeyCode::kOption)
        bits |= tp::optionKey;
    if (modifiers & UKeyCode::kCommand)
        bits |= tp::cmdKey;
    if (modifiers & UKeyCode::kControl)
        bits |= tp::controlKey;
    return bits;
}

std::string typedText(const UKeyCode& key)
{
    const char character = UCarbonEventHandler::getTypedCharacter(key);
    // The cast matters where char is signed: byte 0x8E would compare as -114 and be dropped as a
    // control character, but as 142 it goes on to the conversion.
    if (uint8(character) < 0x20 || character == 0x7F)
        return {};
    return characterAsUtf8(character);
}

}  // namespace UTextKeys
