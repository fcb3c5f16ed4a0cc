#pragma once
#include "core/FTypes.h"

namespace tw::platform {
class UnicodeText;
}

namespace FTypes {

class String;

// A view of some characters of a string, for building new strings from them
// without copying first: getRange() makes one, String(range) copies it out.
// It points into its owner's buffer and is valid only until the owner is
// edited; using it after that reads or writes freed memory. Same thread as
// its owner.
class StringRange
{
public:
    StringRange() = default;
    StringRange(const char* startOfRange, int32 rangeLength, String* ownerOfRange)
        : start(startOfRange), length(rangeLength), owner(ownerOfRange)
    {
    }

    const char* getStart() const { return start; }
    int32 getLength() const { return length; }
    String* getOwner() const { return owner; }

    // The range against the start of the other text, over the range's length
    // (a null text counts as empty); case modes as String::compare.
    int32 compare(const char* text, int32 mode = 0) const;
    int32 compare(const String& text, int32 mode = 0) const;
    int32 compare(const String* text, int32 mode = 0) const;

    // Writes at most the range's length of characters of the source over the
    // range in the owner's buffer, padding with NULs (as strncpy) when the
    // source is shorter; a NUL written this way ends the owner's text there.
    // Returns the owner.
    String* copyFrom(const char* text, int32 sourceLength = -1);
    String* copyFrom(const String& text, int32 sourceLength = -1);
    String* copyFrom(const StringRange& range, int32 sourceLength = -1);

private:
    const char* start = "";
    int32 length = 0;
    String* owner = nullptr;
};

// The framework's 8-bit text value: a NUL-terminated byte string on the C heap
// (malloc/realloc/free) sized exactly to the text and its NUL, copied by value.
// The empty string holds no buffer; text() then answers a shared "", never null.
// A negative length means "up to the source's NUL"; an explicit length never
// reads past it. Case modes: 0 follows the process-wide switch
// (setCaseSensitivity, case-sensitive at start), 2 case-insensitive, any other
// value case-sensitive. Bad positions and counts make edits do nothing and
// searches answer -1; out of memory leaves the string unchanged; nothing throws.
// One owner (thread) at a time; the case switch belongs to the main thread.
class String
{
public:
    static constexpr uint32 defaultEncoding = 0xFFFF;  // "the class default" in conversions

    constexpr String() {}
    String(const char* text, int32 length = -1);
    String(const String& other, int32 length = -1);
    String(int32 count, char character);
    String(const StringRange& range);
    String(String&& other) noexcept;

    String& operator=(const String& other) { return assignString(other); }
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text) { return assign(text); }

    // Never null; "" for the empty string.
    const char* text() const { return buffer ? buffer : ""; }
    int32 length() const;
    bool isEmpty() const { return !buffer || buffer[0] == 0; }

    // Assignment. Assigning the string's own buffer, or itself, does nothing.
    String& assign(const char* text, int32 length = -1);
    String& assignString(const String& other, int32 length = -1);
    String& assignChars(char character, int32 count);  // count 0 empties
    void swap(String& other);
    char* take();                     // the buffer (null when empty); free() it
    String& adopt(char* heapBuffer);  // keeps a malloc'ed buffer without copying
    String& adoptString(String& other);
    bool resize(int32 newLength);

    // Appending, inserting, replacing and removing; each returns the string.
    String& append(const char* text, int32 length = -1);  // own buffer: nothing
    String& appendString(const String& other, int32 length = -1);  // itself: nothing
    String& appendChars(char character, int32 count);
    String& insert(int32 position, const char* text, int32 length = -1);
    String& insertString(int32 position, const String& other, int32 length = -1);
    String& insertChars(int32 position, char character, int32 count);
    String& replace(int32 position, int32 count, const char* text, int32 length = -1);
    String& replaceString(int32 position, int32 count, const String& other, int32 length = -1);
    String& replaceChars(int32 position, int32 count, char character, int32 number);
    int32 replaceText(const char* searched, const char* replacement, bool all = false);  // 0, 1 or 2
    String& replaceChar(char from, char to);
    String& remove(int32 position, int32 count = -1);
    String& removeChar(char character);

    String operator+(const char* text) const;
    String operator+(const String& other) const;
    String operator+(char character) const;
    String subString(int32 position, int32 count = -1) const;
    StringRange getRange(int32 position, int32 count) const;

    // Comparing: negative, 0 or positive. An empty string sorts after every
    // other text in compare/compareString, before it in compareN without count.
    int32 compare(const char* text, int32 mode = 0) const;
    int32 compareString(const String& other, int32 mode = 0) const;
    int32 compareN(const char* text, int32 count = -1, int32 mode = 0) const;
    int32 compareNString(const String& other, int32 count = -1, int32 mode = 0) const;

    // Searching: the index of the match, -1 when none.
    int32 findText(const char* text, int32 length = -1, int32 mode = 0) const;
    int32 findString(const String& other, int32 length = -1, int32 mode = 0) const;
    int32 findLastText(const char* text, int32 length = -1, int32 mode = 0) const;
    int32 findLastString(const String& other, int32 length = -1, int32 mode = 0) const;
    int32 findChar(char character, int32 mode = 0) const;
    int32 findLastChar(char character, int32 mode = 0) const;  // NUL: the length

    String& toUpper();  // ASCII letters only
    String& toLower();
    String& trim();
    String& trimLeading();
    String& trimTrailing();
    String& trimToAlpha(bool lettersOnly = true);

    // Copies count characters from the position and a NUL; count -1 is the
    // whole length of the text (so only from position 0). 0, nothing written,
    // when the range lies outside the text or the buffer is null.
    int32 copyTo(char* destination, int32 position = 0, int32 count = -1) const;

    static int32 getCaseSensitivity();
    static void setCaseSensitivity(int32 state);

    // Conversions (FTypesStringConvert.cpp). The virtual ones run through
    // fromCFString/createCFString, which derived classes may give another
    // default encoding; encodings are the tw::platform::encoding numbers.
    virtual bool assignUnicode(const char16_t* text, int32 count = -1);
    virtual bool copyToUnicode(char16_t* destination, int32 capacity = -1) const;
    virtual bool assignWide(const char16_t* units, int32 count = -1);
    virtual bool copyToWide(char16_t* destination, int32 capacity = -1) const;
    virtual int32 getCharSize() const;
    virtual bool fromCFString(const tw::platform::UnicodeText* source, uint32 encoding = defaultEncoding);
    virtual tw::platform::UnicodeText* createCFString(uint32 encoding = defaultEncoding) const;  // caller releases
    // Virtual so that a derived string deleted through this class frees its
    // text; declared after the seven conversions so that they keep the first
    // slots.
    virtual ~String();

    uint8* copyToPascal(uint8* destination) const;  // destination holds 256 bytes
    String& assignPascal(const uint8* source);
    int64 getInt64() const;
    bool getNumber(int32& value) const;
    String& format(const char* formatText, ...) __attribute__((format(printf, 2, 3)));

    static constexpr int32 formatCapacity = 4096;  // format keeps at most 4095 characters

private:
    friend class StringRange;

    bool ownsPointer(const char* pointer) const;
    bool splice(int32 position, int32 count, const char* source, int32 sourceLength, char fill);
    int32 findTextFrom(int32 from, const char* text, int32 length, int32 mode) const;

    char* buffer = nullptr;
};

String operator+(const char* text, const String& string);
String operator+(char character, const String& string);

char charToUpper(char character);
char charToLower(char character);

}  // namespace FTypes
