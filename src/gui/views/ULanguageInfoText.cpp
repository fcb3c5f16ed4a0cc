// The double-byte text functions of ULanguageInfo.h: one walk from the start
// of the text, a lead byte taking the byte after it along as one character.
#include "core/FString.h"
#include "core/FTypesString.h"
#include "gui/views/ULanguageInfo.h"

// A language added here also needs its range in isDoubleByteLeadByte, since the walking functions
// ask only about the lead byte.
bool isDoubleByteLanguage(int32 language)
{
    return language == ULanguageInfo::japanese || language == ULanguageInfo::chinese ||
           language == ULanguageInfo::korean;
}

bool isDoubleByteLeadByte(int32 language, uint8 byte)
{
    switch (language) {
    // The gap from 0xA0 to 0xDF is left out because Shift-JIS keeps its half-width katakana there,
    // one byte each.
    case ULanguageInfo::japanese: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case ULanguageInfo::chinese: return byte >= 0x81 && byte <= 0xFC;
    case ULanguageInfo::korean: return byte >= 0x81 && byte <= 0xBF;
    default: return false;
    }
}

namespace {

// The byte length of the character at text (not at the NUL): 2 for a lead
// byte followed by another byte, else 1 (also for a lead byte right before
// the NUL, which ends the text).
int32 charLength(int32 language, const char* text)
{
    // The test of text[1] keeps a cut-off lead byte from carrying the walk past the NUL. In
    // Japanese, 0x82 0xA0 gives 2, but 0x82 right before the NUL gives 1.
    return isDoubleByteLeadByte(language, static_cast<uint8>(text[0])) && text[1] ? 2 : 1;
}

// The start of the character at index, or null when the index lies beyond
// the text (or is negative, or the text is null).
const char* charAt(int32 language, const char* text, int32 index)
{
    if (!text || index < 0)
        return nullptr;
    // The walk must begin at the start of the text, because a second byte can look like a lead
    // byte or a letter. In Japanese, the bytes 41 82 A0 42 (hex) have index 1 at byte 1, index 2
    // at byte 3 and nothing at index 3.
    for (; *text; text += charLength(language, text)) {
        if (index-- == 0)
            return text;
    }
    return nullptr;
}

bool isSingleByte(int32 language, const char* character)
{
    return charLength(language, character) == 1;
}

}  // namespace

int32 doubleByteCharCount(int32 language, const char* text)
{
    int32 count = 0;
    if (text)
        for (; *text; text += charLength(language, text))
            ++count;
    return count;
}

bool doubleByteSubString(int32 language, const char* text, int32 first, int32 count, FString& result)
{
    // Emptied first, so that each failure leaves an empty result; text must therefore not point
    // into result itself.
    result.assign("");
    if (count == 0 || count < -1)
        return false;
    const char* start = charAt(language, text, first);
    if (!start)
        return false;
    const char* end = start;
    // For the Japanese bytes 41 82 A0 42 (hex), first 1 and count 1 take bytes 1 and 2. A count
    // past the end stops at the NUL and still succeeds.
    for (int32 taken = 0; *end && (count == -1 || taken < count); ++taken)
        end += charLength(language, end);
    result.assign(start, static_cast<int32>(end - start));
    return true;
}

bool doubleByteReplaceChar(int32 language, char* text, char a, char b)
{
    bool replaced = false;
    if (text) {
        for (int32 length = 0; *text; text += length) {
            // Measured before the write, so that a b which is itself a lead byte or 0 can't change
            // the step to the next character.
            length = charLength(language, text);
            if (length == 1 && *text == a) {
                *text = b;
                replaced = true;
            }
        }
    }
    return replaced;
}

bool doubleByteIsCharAt(int32 language, const char* text, int32 index, char c)
{
    const char* character = charAt(language, text, index);
    return character && isSingleByte(language, character) && *character == c;
}

bool doubleByteSetCharAt(int32 language, char* text, int32 index, char c)
{
    const char* character = charAt(language, text, index);
    if (!character || !isSingleByte(language, character))
        return false;
    // charAt gives a const pointer, so the write goes through the caller's own text. A c of 0 ends
    // the text here, and a lead byte joins with the byte after it on the next walk.
    text[character - text] = c;
    return true;
}

bool doubleByteGetCharAt(int32 language, const char* text, int32 index, char character[3])
{
    const char* found = charAt(language, text, index);
    if (!found)
        return false;
    const bool single = isSingleByte(language, found);
    character[0] = found[0];
    character[1] = single ? 0 : found[1];
    character[2] = 0;
    return true;
}

const char* doubleByteFindChar(int32 language, const char* text, char c)
{
    // The byte is compared only at character starts: Japanese 0x83 0x5C ends in the code of a
    // backslash, yet a search for a backslash steps over it. A c of 0 is never found, as the walk
    // stops at the NUL.
    if (text)
        for (; *text; text += charLength(language, text))
            if (*text == c && isSingleByte(language, text))
                return text;
    return nullptr;
}

const char* doubleByteFindLastChar(int32 language, const char* text, char c)
{
    // Walks forward and keeps the latest match, because from the end a byte can't be told from the
    // second half of a character.
    const char* last = nullptr;
    if (text)
        for (; *text; text += charLength(language, text))
            if (*text == c && isSingleByte(language, text))
                last = text;
    return last;
}

int32 doubleByteCountChar(int32 language, const char* text, char c)
{
    int32 count = 0;
    if (text)
        for (; *text; text += charLength(language, text))
            if (*text == c && isSingleByte(language, text))
                ++count;
    return count;
}

namespace {

template <typename Convert>
bool convertSingleBytes(char* text, Convert convert)
{
    if (!text)
        return false;
    const int32 language = ULanguageInfo::detectLanguage();
    for (int32 length = 0; *text; text += length) {
        length = charLength(language, text);
        // Double-byte characters are passed over whole, since converting a second byte that has
        // the value of a letter would make another character.
        if (length == 1)
            *text = convert(*text);
    }
    return true;
}

}  // namespace

bool doubleByteToLower(char* text)
{
    return convertSingleBytes(text, FTypes::charToLower);
}

bool doubleByteToUpper(char* text)
{
    return convertSingleBytes(text, FTypes::charToUpper);
}

// ---- the forms for the detected language ------------------------------------------------

int32 doubleByteCharCount(const char* text)
{
    // After setLanguage(japanese) where English was detected, 0x82 0xA0 still counts as two
    // characters here; to follow the choice, call the other form with getLanguage(). The first
    // call may run the detection and read the bundle's folders.
    return doubleByteCharCount(ULanguageInfo::detectLanguage(), text);
}

bool doubleByteSubString(const char* text, int32 first, int32 count, FString& result)
{
    return doubleByteSubString(ULanguageInfo::detectLanguage(), text, first, count, result);
}

bool doubleByteReplaceChar(char* text, char a, char b)
{
    return doubleByteReplaceChar(ULanguageInfo::detectLanguage(), text, a, b);
}

bool doubleByteIsCharAt(const char* text, int32 index, char c)
{
    return doubleByteIsCharAt(ULanguageInfo::detectLanguage(), text, index, c);
}

bool doubleByteSetCharAt(char* text, int32 index, char c)
{
    return doubleByteSetCharAt(ULanguageInfo::detectLanguage(), text, index, c);
}

bool doubleByteGetCharAt(const char* text, int32 index, char character[3])
{
    return doubleByteGetCharAt(ULanguageInfo::detectLanguage(), text, index, character);
}

const char* doubleByteFindChar(const char* text, char c)
{
    return doubleByteFindChar(ULanguageInfo::detectLanguage(), text, c);
}

const char* doubleByteFindLastChar(const char* text, char c)
{
    return doubleByteFindLastChar(ULanguageInfo::detectLanguage(), text, c);
}

int32 doubleByteCountChar(const char* text, char c)
{
    return doubleByteCountChar(ULanguageInfo::detectLanguage(), text, c);
}
