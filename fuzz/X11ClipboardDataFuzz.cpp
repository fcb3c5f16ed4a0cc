// What another X client answers when the clipboard is read: a series of
// answer properties (the answer itself, then the chunks of an incremental
// transfer), each as the property reader gets it from the server. A record
// is a byte of flags (the INCR type, the format: 8, 16, 32 or another, and
// data left unread), a length byte and that many bytes of data (32-bit items
// as longs, as Xlib hands them out). Checks: 8-bit data are taken whole,
// 32-bit data give their first number, nothing else is taken, and text of
// the STRING target becomes valid UTF-8 that decodes back to the same
// characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/X11Clipboard.h"

namespace {

// The Latin-1 text that valid two-byte UTF-8 of U+0000 to U+00FF gives
// back; false for anything else.
bool backToLatin1(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += char(c);
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size())
            return false;
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80)
            return false;
        latin1 += char(((c & 0x03) << 6) | (next & 0x3F));
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kFormats[] = {8, 16, 32, 0};
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t flags = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* payload = data + at + 2;
        at += 2 + length;

        const bool incremental = flags & 1;
        const int format = kFormats[(flags >> 1) & 3];
        const unsigned long after = (flags & 8) ? 4 : 0;
        // What the server hands out: bytes, or an item per long.
        std::vector<long> items(length / sizeof(long));
        if (!items.empty())
            std::memcpy(items.data(), payload, items.size() * sizeof(long));
        const unsigned char* property =
            format == 32 ? reinterpret_cast<const unsigned char*>(items.data()) : payload;
        const unsigned long count = format == 32 ? items.size() : format == 16 ? length / 2 : length;
        const bool absent = flags & 16;  // the server gave no data at all

        std::string bytes = "stale";
        long number = -1;
        const bool taken = tw::platform::decodeX11SelectionProperty(incremental, format, absent ? nullptr : property,
                                                                    count, after, bytes, number);
        const bool readWhole = after == 0 && (!absent || count == 0);
        const bool expected = readWhole && (format == 8 || (format == 32 && (count > 0 || incremental)));
        if (taken != expected)
            __builtin_trap();
        if (!taken)
            continue;
        if (format == 8) {
            if (bytes != std::string(reinterpret_cast<const char*>(payload), count) || number != 0)
                __builtin_trap();
            std::string latin1;
            if (!backToLatin1(tw::platform::x11Latin1ToUtf8(bytes), latin1) || latin1 != bytes)
                __builtin_trap();
        } else if (!bytes.empty() || number != (count > 0 ? items[0] : 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
