// What an XDND peer sends: the fields of its client messages (the first
// byte picks the kind, then five 64-bit words), and selection data as a
// text/uri-list whose URIs become paths, and type names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/FNPath.h"
#include "platform/window/XdndProtocol.h"

namespace xdnd = tw::platform::xdnd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 + 5 * sizeof(long))
        return 0;
    const auto kind = static_cast<xdnd::MessageKind>(data[0] % 6);
    long words[5];
    std::memcpy(words, data + 1, sizeof words);
    const xdnd::Message message = xdnd::decode(kind, words);
    if (message.types.size() > 3)
        __builtin_trap();
    long again[5];
    xdnd::encode(message, again);
    const xdnd::Message twice = xdnd::decode(kind, again);
    if (twice.source != message.source || twice.x != message.x || twice.y != message.y ||
        twice.accepted != message.accepted || twice.types != message.types)
        __builtin_trap();

    const std::string_view rest(reinterpret_cast<const char*>(data + 1 + sizeof words), size - 1 - sizeof words);
    xdnd::flavorForTypeName(rest);
    for (const std::string& uri : xdnd::splitUriList(rest))
    {
        if (uri.find('\n') != std::string::npos)
            __builtin_trap();
        FNPath path("/before", FPath::kFile);
        if (!path.setURL(uri))
        {
            char posix[FNPath::kPosixBufferSize];
            path.getPosixPath(posix, sizeof posix);
            if (std::strcmp(posix, "/before") != 0)
                __builtin_trap();
        }
    }
    return 0;
}
