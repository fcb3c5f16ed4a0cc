#pragma once
#include <atomic>

#include "core/FTypes.h"

namespace tw::platform {

// Text encoding numbers. Framework code stores these and dispatches on them, so
// they keep their historical values; the backend decides what each one means.
namespace encoding {
inline constexpr uint32 macRoman = 0x0000;
inline constexpr uint32 utf16 = 0x0100;  // machine byte order, no byte-order mark
inline constexpr uint32 ascii = 0x0600;
inline constexpr uint32 shiftJisX0213 = 0x0628;
inline constexpr uint32 utf8 = 0x08000100;
}

// An immutable, reference-counted UTF-16 text: the exchange form between the
// framework's 8-bit strings and every other text encoding.
// Create one with createWithBytes, createWithCString or createWithCharacters;
// it starts with one reference, which the creator gives back with release().
// Conversions are strict: bytes invalid in their encoding, an unknown encoding
// number, or a character the target encoding cannot represent make them fail
// (null or false); nothing is ever replaced by a substitute character.
// retain/release may be called from any thread, and the text never changes,
// so reading it is safe everywhere.
class UnicodeText
{
public:
    // Null when the bytes are not valid in the encoding or the encoding is
    // unknown. A byte count of 0 gives an empty text; a null pointer with a
    // positive count fails. UTF-16 input must have an even byte count.
    static UnicodeText* createWithBytes(const void* bytes, int32 byteCount, uint32 encoding);
    // The NUL-terminated text in the encoding; null for a null text.
    static UnicodeText* createWithCString(const char* text, uint32 encoding);
    // A copy of count UTF-16 units (taken as they are, unpaired surrogates included).
    static UnicodeText* createWithCharacters(const char16_t* units, int32 count);

    void retain();
    void release();  // deletes the text when the last reference goes
    int32 getRetainCount() const { return refCount.load(std::memory_order_acquire); }

    int32 getLength() const { return length; }  // in UTF-16 units
    const char16_t* getCharacters() const { return units; }  // never null
    char16_t getCharacterAt(int32 index) const;  // 0 outside the text

    // The whole text in the encoding followed by a NUL byte, into at most
    // capacity bytes. False, with the buffer's content unspecified, when a
    // character cannot be represented or the result does not fit.
    bool getCString(char* buffer, int32 capacity, uint32 encoding) const;

    UnicodeText(const UnicodeText&) = delete;
    UnicodeText& operator=(const UnicodeText&) = delete;

private:
    UnicodeText(char16_t* ownedUnits, int32 unitCount);
    ~UnicodeText();

    char16_t* units;  // unitCount + 1 units, the last one 0
    int32 length;
    std::atomic<int32> refCount{1};
};

}  // namespace tw::platform
