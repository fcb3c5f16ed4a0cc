#pragma once
#include <atomic>

#include "core/FTypes.h"

class FString;

// The application's user-interface language as an index into a fixed table
// of 50 languages (0 English "us", 1 German "de", 3 Japanese "jp", 9 Chinese
// "zh", 17 Korean "ko", ...; the codes are the framework's own, as the
// translator stores them). getLanguage() answers the language the
// application chose with setLanguage(), else the detected one. Detection
// runs once and is cached: Japanese when the application text encoding is
// Japanese, else the first of the user's preferred localizations of the
// application bundle (its Contents/Resources/<Name>.lproj folders) whose
// name is a language's English name, else English. String conversions ask
// the language at each conversion, so a change takes effect at once.
// Detect and set on the main thread (detection runs first at start-up);
// reading is safe from any thread.
class ULanguageInfo
{
public:
    static constexpr int32 kLanguageCount = 50;
    static constexpr int32 english = 0;
    static constexpr int32 german = 1;
    static constexpr int32 japanese = 3;
    static constexpr int32 chinese = 9;
    static constexpr int32 korean = 17;

    static int32 getLanguage();
    static int32 detectLanguage();
    static void setLanguage(int32 index);

    // Code and English name of an index 0..49; "" outside the table.
    static const char* getLanguageCode(int32 index);
    static const char* getLanguageName(int32 index);
    // Exact, case-sensitive; 0 (English) when not found or null.
    static int32 findLanguageCode(const char* code);
    static int32 findLanguageName(const char* name);

    // -1 unknown, 0 U.S., 1 metric, from the user's locale settings.
    static int32 getMeasurementSystem();

    // The detection itself, uncached, for the bundle whose Contents folder
    // is given (null: no bundle); detectLanguage caches it for the
    // application's own bundle.
    static int32 detectLanguageFor(const char* contentsFolder);

private:
    static std::atomic<int32> overrideLanguage;
    static std::atomic<bool> overrideValid;
    static std::atomic<int32> detectedLanguage;
    static std::atomic<bool> detectedValid;
};

// Double-byte languages (Japanese, Chinese, Korean) write some characters as
// a lead byte and the byte after it; in every other language one byte is one
// character. The functions below walk a NUL-terminated 8-bit text that way,
// so that searching, cutting and case changes never split a character: a
// searched or replaced byte is only ever matched against single-byte
// characters, and character indexes count characters, not bytes. A lead
// byte right before the NUL counts as one character and ends the text. Each
// function has a form with an explicit language index and one that uses the
// detected language (not the chosen one). Null texts count as empty.
// Indexes beyond the text make the index functions answer false without
// touching memory outside the text.
bool isDoubleByteLanguage(int32 language);
bool isDoubleByteLeadByte(int32 language, uint8 byte);

int32 doubleByteCharCount(int32 language, const char* text);
int32 doubleByteCharCount(const char* text);
// Copies count characters (-1: to the end) from character index first.
// False, result empty, when first lies beyond the text or count is 0 or
// below -1.
bool doubleByteSubString(int32 language, const char* text, int32 first, int32 count, FString& result);
bool doubleByteSubString(const char* text, int32 first, int32 count, FString& result);
// Replaces every single-byte character a by b in place; true when any was.
bool doubleByteReplaceChar(int32 language, char* text, char a, char b);
bool doubleByteReplaceChar(char* text, char a, char b);
bool doubleByteIsCharAt(int32 language, const char* text, int32 index, char c);
bool doubleByteIsCharAt(const char* text, int32 index, char c);
// Replaces the character at index when it is a single-byte one.
bool doubleByteSetCharAt(int32 language, char* text, int32 index, char c);
bool doubleByteSetCharAt(char* text, int32 index, char c);
// character[0] the first byte, [1] the second (0 for single-byte), [2] 0.
bool doubleByteGetCharAt(int32 language, const char* text, int32 index, char character[3]);
bool doubleByteGetCharAt(const char* text, int32 index, char character[3]);
// The first / last single-byte character c, null when none.
const char* doubleByteFindChar(int32 language, const char* text, char c);
const char* doubleByteFindChar(const char* text, char c);
const char* doubleByteFindLastChar(int32 language, const char* text, char c);
const char* doubleByteFindLastChar(const char* text, char c);
int32 doubleByteCountChar(int32 language, const char* text, char c);
int32 doubleByteCountChar(const char* text, char c);
// Every single-byte character in place; false only for a null text.
bool doubleByteToLower(char* text);
bool doubleByteToUpper(char* text);
