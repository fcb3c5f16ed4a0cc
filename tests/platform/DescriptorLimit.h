#pragma once
#include <sys/resource.h>

namespace tw::test {

// Raises this process's limit of open descriptors to at least count, as far
// as the hard limit allows; false when it stays below.
inline bool raiseDescriptorLimit(rlim_t count)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur >= count)
        return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < count)
        return false;
    limit.rlim_cur = count;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace tw::test
