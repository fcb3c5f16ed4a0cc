// Feeds arbitrary bytes to the ReWire library's registrations file (this
// user's list of device paths, one a line): a device is looked up in it,
// registered and unregistered, each of which reads the file and the last two
// write it back.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "platform/rewire/ReWireLocalSockets.h"

extern "C" int32_t RWPLoadDeviceImp(const char* devicePath);
extern "C" int32_t RWPRegisterDeviceImp(const char* devicePath);
extern "C" int32_t RWPUnregisterDeviceImp(const char* devicePath);

namespace {

// Made on first use: the fuzzing program holds every target, and the others
// need no folder.
const FuzzFolder& folder()
{
    static const FuzzFolder made;
    return made;
}

const std::string& registrations()
{
    static const std::string file = [] {
        ::setenv("XDG_CONFIG_HOME", folder().path().c_str(), 1);
        return tw::platform::rewire::registrationsFile();
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || registrations().empty())
        return 0;
    std::ofstream(registrations(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const char* device = "/fuzz/Device.bundle";
    RWPLoadDeviceImp(device);
    RWPRegisterDeviceImp(device);
    RWPUnregisterDeviceImp(device);
    RWPLoadDeviceImp(device);
    return 0;
}
