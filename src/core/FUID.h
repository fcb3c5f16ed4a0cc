#pragma once
#include "core/FTypes.h"

// A 16-byte class or interface identifier. Built from four 32-bit words, each
// stored most significant byte first, so the bytes are the same on every
// processor and can be exchanged with modules and files as they lie. All zero
// means "not set". Plain value; any thread may read a shared constant one.
class FUID
{
public:
    FUID();
    explicit FUID(const uint8* bytes);  // null gives all zero
    FUID(uint32 w0, uint32 w1, uint32 w2, uint32 w3);
    FUID(const FUID& other);
    virtual ~FUID();

    FUID& operator=(const FUID& other);
    bool operator==(const FUID& other) const;
    bool operator!=(const FUID& other) const { return !(*this == other); }

    void assign(const FUID& other);
    void assign(const uint8* bytes);
    void copyTo(uint8* bytes) const;
    const uint8* bytes() const { return data; }
    bool equals(const uint8* bytes) const;  // false for null

    uint32 getWord0() const;
    uint32 getWord1() const;
    uint32 getWord2() const;
    uint32 getWord3() const;

    bool isSet() const;
    bool createNew();

    void formatHex(char* buffer) const;      // 32 digits + NUL
    bool parseHex(const char* text);
    void formatBraced(char* buffer) const;   // 38 characters + NUL
    bool parseBraced(const char* text);
    int32 formatCode(char* buffer, int32 style) const;

protected:
    uint8 data[16];
};
