#include "app/StartupTrace.h"

#include <cstdio>
#include <cstdlib>

namespace tw::app {

void trace(const std::string& line)
{
    const char* file = std::getenv("TONEWRIGHT_TRACE");
    if (!file || !*file)
        return;
    if (std::FILE* out = std::fopen(file, "a")) {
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
