#include "core/CmUID.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"

CM_REGISTER_CLASS(CmUID, CmObject, 0);

namespace {

constexpr int kCompactLength = 26;

// Value of a hex digit, 0 for anything else: stored identifiers were written
// by many versions and are read as far as they make sense.
uint8 lenientNibble(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8>(c - 'a' + 10);
    return 0;
}

}  // namespace

CmObject* CmUID::clone() const
{
    return new CmUID(*this);
}

bool CmUID::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("CmUID"))
        return false;
    return *static_cast<const FUID*>(static_cast<const CmUID*>(other)) == *this;
}

// Binary form: the 32 upper-case digits as one string in its stream form.
// Reading is lenient (see fromString), as stored identifiers were written by
// many versions; it fails only when no string can be read.
bool CmUID::readArchive(FArchive& archive)
{
    FString digits;
    if (!digits.readArchive(archive))
        return false;
    fromString(digits.text());
    return true;
}

bool CmUID::writeArchive(FArchive& archive)
{
    return toString().writeArchive(archive);
}

// Attribute form: the 32 upper-case digits under "GUID". Restoring needs
// exactly 32 digits; anything else (an absent entry too) fails and keeps the
// identifier.
bool CmUID::storeAttributes(FAttributes& attributes)
{
    char digits[kHexTextSize];
    formatHex(digits);
    return attributes.setString("GUID", digits, true);
}

bool CmUID::restoreAttributes(FAttributes& attributes)
{
    const char* digits = attributes.getString("GUID");
    return parseHex(digits ? digits : "");
}

void CmUID::toString(char* buffer) const
{
    formatHex(buffer);
}

FString CmUID::toString() const
{
    char digits[kHexTextSize];
    formatHex(digits);
    return FString(digits);
}

bool CmUID::fromString(const char* text)
{
    if (!text)
        return true;
    const size_t length = ::strnlen(text, 32);
    for (size_t k = 0; 2 * k < length; ++k) {
        const char high = text[2 * k];
        const char low = 2 * k + 1 < length ? text[2 * k + 1] : '\0';
        data[k] = static_cast<uint8>((lenientNibble(high) << 4) | lenientNibble(low));
    }
    return true;
}

void CmUID::toCompactString(char* buffer) const
{
    if (!buffer)
        return;
    // Bit b of byte i is bit 8i + b of one 128-bit number; group k is bits
    // 5k .. 5k+4 of it (the last group has only three).
    for (int k = 0; k < kCompactLength; ++k) {
        int value = 0;
        for (int j = 0; j < 5; ++j) {
            const int bit = 5 * k + j;
            if (bit < 128 && (data[bit / 8] >> (bit % 8)) & 1)
                value |= 1 << j;
        }
        buffer[k] = static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
    }
    buffer[kCompactLength] = '\0';
}

bool CmUID::fromCompactString(const char* text)
{
    if (!text || ::strnlen(text, kCompactLength) < size_t(kCompactLength))
        return false;
    uint8 bytes[16] = {};
    for (int k = 0; k < kCompactLength; ++k) {
        const uint32 c = static_cast<uchar>(text[k]);
        // Only the low five bits count, so 'a'-'v' read like 'A'-'V' and
        // stray characters give some value rather than an error.
        const uint32 value = (c < 'A' ? c - '0' : c - 'A' + 10) & 31;
        for (int j = 0; j < 5; ++j) {
            const int bit = 5 * k + j;
            if (bit < 128 && (value >> j) & 1)
                bytes[bit / 8] = static_cast<uint8>(bytes[bit / 8] | (1 << (bit % 8)));
        }
    }
    assign(bytes);
    return true;
}
