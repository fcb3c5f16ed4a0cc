#include "platform/jack/JackClientName.h"

#include <jack/jack.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tw::platform {

std::string jackClientName(const std::string& wanted)
{
    std::string name = wanted;
    for (char& c : name)
        if (c == ':')
            c = '_';
    // The size libjack answers counts the final zero; jackd's own check takes
    // one character fewer than that leaves (65 answered, 63 the longest).
    const size_t longest = size_t(std::max(jack_client_name_size() - 2, 8));
    if (name.size() <= longest)
        return name;
    uint32_t hash = 2166136261u;  // FNV-1a: the same name at every start
    for (const unsigned char c : wanted)
        hash = (hash ^ c) * 16777619u;
    char tail[8];
    std::snprintf(tail, sizeof tail, "~%04x", unsigned(hash & 0xFFFFu));
    size_t cut = longest - 5;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + tail;
}

}  // namespace tw::platform
