// Feeds arbitrary bytes to the icon theme reader as a theme's "index.theme"
// (and, after a 0xFF byte, as the index of the theme it may inherit), then
// looks up icons through it: the folder chosen must lie inside the theme.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FreedesktopTablesFuzz.h"
#include "platform/draw/SystemIcons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<std::string> parts = splitInput(data, size, 2);
    const FuzzFolder& folder = dataRoot();
    const std::string base = nextDataFolder();
    folder.write(base + "/icons/fuzz/index.theme", parts[0]);
    folder.write(base + "/icons/hicolor/index.theme", parts[1]);
    for (const char* name : {"folder", "text-x-generic", "fuzz"})
        for (const int side : {16, 32, 48}) {
            const std::string file = tw::platform::findIconFile(name, side);
            if (!file.empty() && file.rfind(folder.path() + "/" + base + "/icons/", 0) != 0)
                __builtin_trap();  // a theme led outside its folder
        }
    return 0;
}
