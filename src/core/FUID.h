#pragma once
#include "core/FTypes.h"

// A 16-byte class or interface identifier. Built from four 32-bit words, each
// stored most significant byte first, so the bytes are the same on every
// processor and can be exchanged with modules and files as they lie. All zero
// means "not set". Plain value; any thread may read a shared constant one.
//
// The word constructors are constexpr so that static interface identifiers are
// built at compile time and can be used by any other unit's static initialiser.
// Text forms: formatHex/parseHex (32 digits), formatBraced/parseBraced
// ({8-4-4-4-12}), formatCode (source text). Buffers must have the sizes below.
class FUID
{
public:
    static constexpr int32 kHexTextSize = 33;     // 32 digits + NUL
    static constexpr int32 kBracedTextSize = 39;  // 38 characters + NUL
    static constexpr int32 kCodeTextSize = 80;    // longest formatCode style + NUL

    constexpr FUID() : data{} {}
    explicit FUID(const uint8* bytes);  // null gives all zero
    constexpr FUID(uint32 w0, uint32 w1, uint32 w2, uint32 w3) : data{}
    {
        const uint32 words[4] = {w0, w1, w2, w3};
        for (int i = 0; i < 4; ++i) {
            data[4 * i + 0] = static_cast<uint8>(words[i] >> 24);
            data[4 * i + 1] = static_cast<uint8>(words[i] >> 16);
            data[4 * i + 2] = static_cast<uint8>(words[i] >> 8);
            data[4 * i + 3] = static_cast<uint8>(words[i]);
        }
    }
    constexpr FUID(const FUID& other) : data{}
    {
        for (int i = 0; i < 16; ++i)
            data[i] = other.data[i];
    }
    virtual ~FUID();

    FUID& operator=(const FUID& other);
    bool operator==(const FUID& other) const;
    bool operator!=(const FUID& other) const { return !(*this == other); }

    void assign(const FUID& other);
    void assign(const uint8* bytes);         // null leaves the identifier unchanged
    void copyTo(uint8* bytes) const;         // nothing for null
    const uint8* bytes() const { return data; }
    bool equals(const uint8* bytes) const;  // false for null

    uint32 getWord0() const;
    uint32 getWord1() const;
    uint32 getWord2() const;
    uint32 getWord3() const;

    bool isSet() const;
    // A new random identifier from the platform; false and unchanged when the
    // platform cannot make one.
    bool createNew();

    void formatHex(char* buffer) const;      // kHexTextSize bytes; nothing for null
    bool parseHex(const char* text);         // exactly 32 characters, else false and unchanged
    void formatBraced(char* buffer) const;   // kBracedTextSize bytes; nothing for null
    bool parseBraced(const char* text);      // exactly 38 characters, else false and unchanged
    // Writes the four words as source text: style 0 INLINE_UID, 1 DECLARE_UID,
    // 2 FUID, any other DECLARE_CLASS_IID. Returns the characters written.
    int32 formatCode(char* buffer, int32 style) const;  // kCodeTextSize bytes
    int32 formatCode(char* buffer, int32 bufferSize, int32 style) const;  // cut to fit

protected:
    uint8 data[16];
};
