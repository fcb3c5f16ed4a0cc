#include "platform/system/UniqueId.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace tw::platform {

bool createRandomUniqueId(std::uint8_t* bytes)
{
    if (!bytes)
        return false;

    std::uint8_t fresh[16];
    std::size_t filled = 0;
    while (filled < sizeof fresh) {
        const ssize_t got = getrandom(fresh + filled, sizeof fresh - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }

    // Mark it as a random identifier: version 4 in the high nibble of byte 6,
    // the RFC 4122 variant (binary 10) in the top bits of byte 8.
    fresh[6] = static_cast<std::uint8_t>((fresh[6] & 0x0F) | 0x40);
    fresh[8] = static_cast<std::uint8_t>((fresh[8] & 0x3F) | 0x80);
    std::memcpy(bytes, fresh, sizeof fresh);
    return true;
}

}  // namespace tw::platform
