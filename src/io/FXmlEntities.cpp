#include "io/FXmlEntities.h"

#include <cctype>
#include <cstring>
#include <new>

// The order is part of the format: lookups take the first match, so
// documents written with these names read back to these bytes.
constinit const FXmlEntity FXmlEntity::table[kCount] = {
    {0x22, "quot", 1}, {0x26, "amp", 1}, {0x3C, "lt", 1}, {0x3E, "gt", 1},
    {0x5C, "bsol", 0}, {0x27, "apos", 0}, {0x21, "excl", 0}, {0x23, "num", 0},
    {0x24, "dollar", 1}, {0x25, "percnt", 0}, {0x28, "lpar", 0}, {0x29, "rpar", 0},
    {0x2A, "ast", 0}, {0x2B, "plus", 0}, {0x2C, "comma", 0}, {0x2D, "hyphen", 0},
    {0x2E, "period", 0}, {0x2F, "sol", 0}, {0x3A, "colon", 0}, {0x3B, "semi", 0},
    {0x3D, "equals", 0}, {0x3F, "quest", 0}, {0x40, "commat", 0}, {0x5B, "lsqb", 0},
    {0x5D, "rsqb", 0}, {0x5E, "circ", 1}, {0x5F, "horbar", 0}, {0x60, "grave", 1},
    {0x7B, "lcub", 0}, {0x7C, "verbar", 0}, {0x7D, "rcub", 0}, {0x7E, "tilde", 0},
    {0x0A, "nl", 1}, {0x0D, "cr", 1},
    // The Latin-1 characters 0xA0 to 0xFF (without the soft hyphen, with
    // "half" after "frac12") at their Mac Roman codes; 255 for those that
    // Mac Roman lacks. The names at the places of 0xC0 to 0xC2 are shifted
    // in files written long ago, which is why 0xCB bears "iquest".
    {0xFF, "nbsp", 1}, {0xC1, "iexcl", 1}, {0xA2, "cent", 1}, {0xA3, "pound", 1},
    {0xDB, "curren", 1}, {0xB4, "yen", 1}, {0xFF, "brvbar", 1}, {0xA4, "sect", 1},
    {0xAC, "uml", 1}, {0xA9, "copy", 1}, {0xBB, "ordf", 1}, {0xC7, "laquo", 1},
    {0xC2, "not", 1}, {0xA8, "reg", 1}, {0xF8, "macr", 1}, {0xA1, "deg", 1},
    {0xB1, "plusmn", 1}, {0xFF, "sup2", 1}, {0xFF, "sup3", 1}, {0xAB, "acute", 1},
    {0xB5, "micro", 1}, {0xA6, "para", 1}, {0xE1, "middot", 1}, {0xFC, "cedil", 1},
    {0xFF, "sup1", 1}, {0xBC, "ordm", 1}, {0xC8, "raquo", 1}, {0xFF, "frac14", 1},
    {0xFF, "frac12", 1}, {0xFF, "half", 1}, {0xFF, "frac34", 1}, {0xC0, "iquest", 1},
    {0xCB, "iquest", 1}, {0xE7, "Agrave", 1}, {0xE5, "Aacute", 1}, {0xCC, "Atilde", 1},
    {0x80, "Auml", 1}, {0x81, "Aring", 1}, {0xAE, "AElig", 1}, {0x82, "Ccedil", 1},
    {0xE9, "Egrave", 1}, {0x83, "Eacute", 1}, {0xE6, "Ecirc", 1}, {0xE8, "Euml", 1},
    {0xED, "Igrave", 1}, {0xEA, "Iacute", 1}, {0xEB, "Icirc", 1}, {0xEC, "Iuml", 1},
    {0xFF, "ETH", 1}, {0x84, "Ntilde", 1}, {0xF1, "Ograve", 1}, {0xEE, "Oacute", 1},
    {0xEF, "Ocirc", 1}, {0xCD, "Otilde", 1}, {0x85, "Ouml", 1}, {0xFF, "times", 1},
    {0xAF, "Oslash", 1}, {0xF4, "Ugrave", 1}, {0xF2, "Uacute", 1}, {0xF3, "Ucirc", 1},
    {0x86, "Uuml", 1}, {0xFF, "Yacute", 1}, {0xFF, "THORN", 1}, {0xA7, "szlig", 1},
    {0x88, "agrave", 1}, {0x87, "aacute", 1}, {0x89, "acirc", 1}, {0x8B, "atilde", 1},
    {0x8A, "auml", 1}, {0x8C, "aring", 1}, {0xBE, "aelig", 1}, {0x8D, "ccedil", 1},
    {0x8F, "egrave", 1}, {0x8E, "eacute", 1}, {0x90, "ecirc", 1}, {0x91, "euml", 1},
    {0x93, "igrave", 1}, {0x92, "iacute", 1}, {0x94, "icirc", 1}, {0x95, "iuml", 1},
    {0xFF, "eth", 1}, {0x96, "ntilde", 1}, {0x98, "ograve", 1}, {0x97, "oacute", 1},
    {0x99, "ocirc", 1}, {0x9B, "otilde", 1}, {0x9A, "ouml", 1}, {0xD6, "divide", 1},
    {0xBF, "oslash", 1}, {0x9D, "ugrave", 1}, {0x9C, "uacute", 1}, {0x9E, "ucirc", 1},
    {0x9F, "uuml", 1}, {0xFF, "yacute", 1}, {0xFF, "thorn", 1}, {0xD8, "yuml", 1},
};

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int32 digitValue(char c, int32 base)
{
    int32 value = 36;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Reads a number the way a formatted-input "%x" or "%d" conversion does
// (leading white space, a sign, for base 16 an optional "0x") from the bytes
// [text, end). Overlong numbers wrap instead of overflowing: only the low 8
// bits are used. False when no digit comes.
bool scanNumber(const char* text, const char* end, int32 base, uint32& value)
{
    while (text < end && isSpace(*text))
        ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-'))
        negative = *text++ == '-';
    if (base == 16 && end - text >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        digitValue(text[2], 16) >= 0)
        text += 2;
    uint32 result = 0;
    const char* first = text;
    for (int32 digit; text < end && (digit = digitValue(*text, base)) >= 0; ++text)
        result = result * static_cast<uint32>(base) + static_cast<uint32>(digit);
    if (text == first)
        return false;
    value = negative ? 0u - result : result;
    return true;
}

// For each byte, the name the writer uses, computed once from the table.
struct WritableNames
{
    const char* names[256] = {};

    WritableNames()
    {
        for (int32 c = 0; c < 256; ++c) {
            const char* name = FXmlEntity::findByCharacter(static_cast<uint8>(c));
            if (name && FXmlEntity::findByName(name, static_cast<int32>(std::strlen(name))) == c)
                names[c] = name;
        }
    }
};

}  // namespace

int32 FXmlEntity::findByName(const char* name, int32 length)
{
    if (!name || length <= 0 || length > kLongestName)
        return -1;
    for (const FXmlEntity& entry : table)
        if (std::strlen(entry.name) == static_cast<size_t>(length) &&
            std::memcmp(entry.name, name, static_cast<size_t>(length)) == 0)
            return entry.character;
    return -1;
}

const char* FXmlEntity::findByCharacter(uint8 character)
{
    for (const FXmlEntity& entry : table)
        if (entry.writable && entry.character == character)
            return entry.name;
    return nullptr;
}

const char* FXmlEntity::findWritableName(uint8 character)
{
    static const WritableNames writable;
    return writable.names[character];
}

uint8 FXmlEntity::decodeReference(const char* name, int32 length)
{
    if (!name || length <= 0)
        return 0;
    const char* end = name + length;
    if (name[0] == '#') {
        uint32 value = 0;
        if (length >= 2 && name[1] == 'x' && scanNumber(name + 2, end, 16, value))
            return static_cast<uint8>(value);
        return scanNumber(name + 1, end, 10, value) ? static_cast<uint8>(value) : 0;
    }
    const int32 found = findByName(name, length);
    return found > 0 ? static_cast<uint8>(found) : 0;
}

int32 decodeEntities(char* text, int32 length)
{
    if (!text || length <= 0)
        return 0;
    int32 out = 0;
    int32 in = 0;
    while (in < length) {
        const auto* amp = static_cast<char*>(std::memchr(text + in, '&', static_cast<size_t>(length - in)));
        const int32 plainEnd = amp ? static_cast<int32>(amp - text) : length;
        if (out != in)
            std::memmove(text + out, text + in, static_cast<size_t>(plainEnd - in));
        out += plainEnd - in;
        in = plainEnd;
        if (!amp)
            break;
        // The first ';' after the '&' ends the reference; searching for it
        // once per '&' would make a run of '&' quadratic, and a ';' found
        // stays the next one for every '&' before it.
        const auto* semi = static_cast<char*>(std::memchr(text + in + 1, ';', static_cast<size_t>(length - in - 1)));
        if (!semi) {
            // No reference can end: the rest is plain text.
            std::memmove(text + out, text + in, static_cast<size_t>(length - in));
            out += length - in;
            break;
        }
        const int32 semiAt = static_cast<int32>(semi - text);
        while (in < semiAt) {
            if (text[in] != '&') {
                text[out++] = text[in++];
                continue;
            }
            if (const uint8 c = FXmlEntity::decodeReference(text + in + 1, semiAt - in - 1)) {
                text[out++] = static_cast<char>(c);
                in = semiAt + 1;
                break;
            }
            text[out++] = text[in++];
        }
    }
    return out;
}

void decodeEntities(char* text)
{
    if (!text)
        return;
    const auto length = static_cast<int32>(std::strlen(text));
    const int32 decoded = decodeEntities(text, length);
    text[decoded] = 0;
}

FXmlTextDecoder::FXmlTextDecoder(int32 flags, int32 capacity) : flags(flags)
{
    reserve(capacity);
}

bool FXmlTextDecoder::reserve(int32 size)
{
    if (size <= capacity)
        return true;
    std::unique_ptr<char[]> grown(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!grown)
        return false;
    text = std::move(grown);
    capacity = size;
    return true;
}

int32 FXmlTextDecoder::decode(const char* data, int32 length)
{
    // Sized here rather than trusted to the owner: the output never exceeds
    // the input, so this bounds every write below.
    if (!data || length <= 0 || !reserve(length))
        return 0;
    char* out = text.get();
    int32 written = 0;
    bool lineStart = true;
    int32 i = 0;
    while (i < length) {
        const char c = data[i];
        if (lineStart && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        lineStart = false;
        if (c == '\r' || c == '\n') {
            out[written++] = (flags & kLineEndsAsSpaces) ? ' ' : '\n';
            ++i;
            if (i < length && (data[i] == '\r' || data[i] == '\n'))
                ++i;
            lineStart = true;
            continue;
        }
        if (c == '&' && (flags & kDecodeEntities)) {
            if (i == length - 1)
                break;  // a lone '&' at the very end is dropped
            int32 end = i + 1;
            while (end < length && end - (i + 1) < kLongestReference && data[end] != ';' && !isSpace(data[end]))
                ++end;
            if (end < length && data[end] == ';') {
                if (const uint8 decoded = FXmlEntity::decodeReference(data + i + 1, end - i - 1)) {
                    out[written++] = static_cast<char>(decoded);
                    i = end + 1;
                    continue;
                }
            }
            out[written++] = '&';
            ++i;
            continue;
        }
        out[written++] = c;
        ++i;
    }
    return written;
}
