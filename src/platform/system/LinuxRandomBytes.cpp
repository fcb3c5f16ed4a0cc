#include "platform/system/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tw::platform {

bool fillRandomBytes(uint8* bytes, int32 count)
{
    if (count <= 0)
        return true;
    if (!bytes)
        return false;
    // Into a scratch block first, so a failing source leaves the caller's bytes alone.
    std::vector<uint8> fresh(static_cast<size_t>(count));
    size_t filled = 0;
    while (filled < fresh.size()) {
        const ssize_t got = getrandom(fresh.data() + filled, fresh.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    std::memcpy(bytes, fresh.data(), fresh.size());
    return true;
}

}  // namespace tw::platform
