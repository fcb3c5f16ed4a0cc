#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUID.h"

// A 16-byte identifier as a framework object, so that it can live in object
// containers, be archived and be created by class name ("CmUID"). Equal only
// to another CmUID with the same bytes. Text forms: toString/fromString (32 hex
// digits, read leniently) and toCompactString/fromCompactString (26 characters
// of 5 bits each). Bad texts never crash: null and short texts are refused or
// read as far as they go, as each operation says. Owned like any CmObject.
class CmUID : public CmObject, public FUID
{
    CM_REGISTERED_CLASS(CmUID, CmObject)

public:
    static constexpr int32 kCompactTextSize = 27;  // 26 characters + NUL

    CmUID() = default;
    explicit CmUID(const uint8* bytes) : FUID(bytes) {}
    CmUID(uint32 w0, uint32 w1, uint32 w2, uint32 w3) : FUID(w0, w1, w2, w3) {}
    explicit CmUID(const FUID& uid) : FUID(uid) {}

    bool isEqual(const CmObject* other) const override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // The 32 upper-case digits of formatHex (kHexTextSize bytes); nothing for null.
    void toString(char* buffer) const;
    // The same 32 digits as a string (empty only when memory is short).
    FString toString() const;
    // The lenient reader of stored identifiers: only the first 32 characters
    // count, pair k fills byte k, a character that is no hex digit (and the
    // text's end inside a pair) reads as 0, bytes beyond the pairs read keep
    // their values. An empty or null text changes nothing. Always true.
    bool fromString(const char* text);

    // 26 characters '0'-'9', 'A'-'V' and a NUL (kCompactTextSize bytes): the
    // 128 bits, byte 0 least significant, in 5-bit groups from the lowest.
    void toCompactString(char* buffer) const;
    // Reads the first 26 characters (lower case as upper case). False and
    // unchanged for null or a text shorter than 26 characters.
    bool fromCompactString(const char* text);
};
