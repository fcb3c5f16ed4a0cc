// The XDG user-dirs.dirs file ($XDG_CONFIG_HOME/user-dirs.dirs) as the
// standard folders read it, for each of the user folders the application
// asks for. Checks: a folder found is absolute, not the home folder, and
// has no trailing slash (but for the root itself).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/system/StandardFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const char* const kKeys[] = {"XDG_MUSIC_DIR", "XDG_DOCUMENTS_DIR", "XDG_VIDEOS_DIR", "XDG_PICTURES_DIR"};
    static const char* const kHomes[] = {"/home/user", "/"};
    for (const char* home : kHomes) {
        for (const char* key : kKeys) {
            std::istringstream dirs(text);
            const std::string folder = tw::platform::userFolderFromDirs(dirs, key, home);
            if (folder.empty())
                continue;
            if (folder[0] != '/' || folder == home || (folder.size() > 1 && folder.back() == '/') ||
                folder.find('\n') != std::string::npos)
                __builtin_trap();
        }
    }
    return 0;
}
