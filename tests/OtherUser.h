#pragma once
// Tests of what another user may or may not do run a child process as the
// user and group "nobody" (they need root). A check of that user's reach
// comes first: a checkout or a temporary folder inside a folder only its
// owner may enter keeps the other user out before the test even starts.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::test {

inline constexpr uid_t kOtherUser = 65534;

// Makes this (child) process the other user; false when it could not.
inline bool becomeOtherUser()
{
    return ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
}

// Whether check() holds in a child process run as the other user.
template <class Check>
bool holdsForOtherUser(Check check)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(becomeOtherUser() && check() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tw::test
