#include "platform/jack/JackClientName.h"

#include <jack/jack.h>

#include <algorithm>

#include "platform/system/FittedName.h"

namespace tw::platform {

std::string jackClientName(const std::string& wanted)
{
    std::string name = wanted;
    std::replace(name.begin(), name.end(), ':', '_');
    // The size libjack answers counts the final zero (65 on jackd), and
    // jackd takes a name one character shorter than that leaves (63). A name
    // a client of another process has already it makes unique with "-01" to
    // "-99", but only while the name has at most 60 characters: a longer one
    // it refuses. So a name is cut to 60, and a second player's clients
    // still open, under names of their own.
    const size_t longest = size_t(std::max(jack_client_name_size() - 5, 8));
    return fittedName(name, longest, wanted);
}

}  // namespace tw::platform
