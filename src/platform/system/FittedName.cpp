/*
 * Shortens a name to a byte limit and marks the cut with a hash of the whole name.
 */
#include "platform/system/FittedName.h"

#include <cstdint>
#include <cstdio>

namespace tw::platform {

std::string fittedName(std::string_view text, std::size_t longest, std::string_view whole)
{
    if (text.size() <= longest)
        return std::string(text);
    if (longest < kFittedNameEnding)
        return {};
    uint32_t hash = 2166136261u;  // FNV-1a: the same name at every start
    for (const unsigned char c : whole)
        hash = (hash ^ c) * 16777619u;
    char ending[kFittedNameEnding + 1];
    std::snprintf(ending, sizeof ending, "~%04x", unsigned(hash & 0xFFFFu));
    // text is longer than longest here, so text[cut] exists. Stepping back over continuation bytes
    // (10xxxxxx) drops a split character whole.
    std::size_t cut = longest - kFittedNameEnding;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + ending;
}

}  // namespace tw::platform
