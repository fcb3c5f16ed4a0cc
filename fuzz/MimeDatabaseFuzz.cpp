// Feeds arbitrary bytes to the MIME database reader: the parts between 0xFF
// bytes become "globs2", "aliases", "icons" and "generic-icons" of a data
// folder; file names and types are then looked up through them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FreedesktopTablesFuzz.h"
#include "platform/draw/SystemIcons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<std::string> parts = splitInput(data, size, 5);
    const FuzzFolder& folder = dataRoot();
    const std::string base = nextDataFolder();
    const char* const tables[] = {"globs2", "aliases", "icons", "generic-icons"};
    for (size_t i = 0; i < 4; ++i)
        folder.write(base + "/mime/" + tables[i], parts[i]);
    for (const std::string& name : {std::string("a.txt"), std::string("Makefile"), std::string("x.TAR.GZ"), parts[4]}) {
        const std::string type = tw::platform::mimeTypeForFileName(name);
        for (const std::string& icon : tw::platform::iconNamesForMimeType(type))
            if (!tw::platform::isValidIconName(icon))
                __builtin_trap();  // names must be checked before they become paths
    }
    tw::platform::IconFileType type;
    type.unixExtension = parts[4];
    type.mimeType = parts[4];
    tw::platform::mimeTypeForFileType(type);
    return 0;
}
