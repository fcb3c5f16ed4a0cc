// Host time over CLOCK_MONOTONIC, in nanoseconds.
#include "platform/system/HostTime.h"

#include <time.h>

namespace tw::platform {

uint64 currentHostTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64(now.tv_sec) * 1000000000u + uint64(now.tv_nsec);
}

uint64 hostTimeToNanoseconds(uint64 hostTime)
{
    return hostTime;
}

uint64 nanosecondsToHostTime(uint64 nanoseconds)
{
    return nanoseconds;
}

}  // namespace tw::platform
