#include "app/StartupTrace.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/HostTime.h"

namespace tw::app {

void trace(const std::string& line)
{
    const char* file = std::getenv("TONEWRIGHT_TRACE");
    if (!file || !*file)
        return;
    if (std::FILE* out = std::fopen(file, "a")) {
        // With TONEWRIGHT_TRACE_CLOCK each line starts with the monotonic
        // clock in nanoseconds: the time of each step of a start.
        if (const char* clock = std::getenv("TONEWRIGHT_TRACE_CLOCK"); clock && *clock) {
            std::fprintf(out, "%llu ", static_cast<unsigned long long>(tw::platform::currentHostTime()));
        }
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

std::string format(const char* pattern, const char* argument)
{
    std::string text = pattern ? pattern : "";
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument ? argument : "");
    return text;
}

}  // namespace tw::app
