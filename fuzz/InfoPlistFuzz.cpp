// Feeds arbitrary bytes to the reader of a bundle's Info.plist, as a user's
// changed bundle could hold them. Checks its promises: it never reads
// outside the given bytes (copied into a buffer of exactly their size), and
// a name or version it takes is text of bounded length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/UBundleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(UBundleInfo::kMaxFileSize))
        return 0;
    std::vector<char> bytes(data, data + size);
    UBundleInfo info;
    if (!info.parse(bytes.data(), int32(bytes.size()))) {
        if (!info.getName().isEmpty() || !info.getVersion().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (info.getName().length() > 8192 || info.getVersion().length() > 8192)
        __builtin_trap();
    return 0;
}
