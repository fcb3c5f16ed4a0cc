/*
 * Converts text to and from Base64 by moving 24-bit groups between three bytes and four six-bit
 * digits. Both directions collect the result in a separate string and assign it only after the
 * last group, so a failure halfway leaves the caller's text as it was.
 */
#include "io/Base64.h"

#include <string>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for any character outside the alphabet, '=' included.
int32 valueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

bool Base64::encode(FString& text)
{
    const int32 length = text.length();
    if (length == 0)
        return false;
    const auto* bytes = reinterpret_cast<const uint8*>(text.text());
    for (int32 i = 0; i < length; ++i) {
        if (bytes[i] >= 128)
            return false;
    }
    std::string out;
    out.reserve(static_cast<size_t>((length + 2) / 3 * 4));
    // Missing bytes count as zero bits and their digits become '='. "Hi" is 72 and 105, so the
    // group is 0x486900, its digits are 18, 6, 36 and the text is "SGk=".
    for (int32 i = 0; i < length; i += 3) {
        const uint32 b0 = bytes[i];
        const uint32 b1 = i + 1 < length ? bytes[i + 1] : 0;
        const uint32 b2 = i + 2 < length ? bytes[i + 2] : 0;
        const uint32 group = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < length ? kAlphabet[group & 63] : '=';
    }
    text = out.c_str();
    return true;
}

bool Base64::decode(FString& text)
{
    const int32 length = text.length();
    if (length == 0 || length % 4 != 0)
        return false;
    const char* chars = text.text();
    int32 padding = 0;
    // Counts two at most; an '=' further left reaches valueOf() and fails the decode.
    while (padding < 2 && chars[length - 1 - padding] == '=')
        ++padding;
    std::string out;
    out.reserve(static_cast<size_t>(length / 4 * 3));
    for (int32 i = 0; i < length; i += 4) {
        uint32 group = 0;
        for (int32 k = 0; k < 4; ++k) {
            const int32 at = i + k;
            int32 value;
            if (at >= length - padding) {
                value = 0;
            } else {
                value = valueOf(chars[at]);
                if (value < 0)
                    return false;
            }
            group = (group << 6) | static_cast<uint32>(value);
        }
        // Only the last group may be short: "SGk=" has padding 1 and yields 2 bytes.
        const int32 bytesHere = i + 4 < length ? 3 : 3 - padding;
        const uint8 decoded[3] = {static_cast<uint8>(group >> 16), static_cast<uint8>(group >> 8),
                                  static_cast<uint8>(group)};
        for (int32 k = 0; k < bytesHere; ++k) {
            // A zero byte would end the C string assigned below and cut the text short.
            if (decoded[k] == 0 || decoded[k] >= 128)
                return false;
            out += static_cast<char>(decoded[k]);
        }
    }
    text = out.c_str();
    return true;
}
