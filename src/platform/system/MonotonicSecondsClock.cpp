// Seconds over the host time's monotonic clock.
#include "platform/system/SecondsClock.h"

#include "platform/system/HostTime.h"

namespace tw::platform {

double currentSeconds()
{
    return double(hostTimeToNanoseconds(currentHostTime())) / 1e9;
}

}  // namespace tw::platform
