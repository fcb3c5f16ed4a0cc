// Feeds arbitrary text to the mountinfo reader, then filters and classifies
// the volumes it finds (against a /sys folder that does not exist).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/Volumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const tw::platform::MountEntry& entry : tw::platform::parseMountInfo(text))
        tw::platform::isPseudoFileSystem(entry.fileSystemType);
    tw::platform::volumesFromMountInfo(text, "/nonexistent-sys");
    return 0;
}
