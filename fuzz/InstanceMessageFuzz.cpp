// Feeds arbitrary bytes to the decoder of the message a later start of the
// application sends the running one. Checks its promises: no read outside
// the message (copied into a buffer of exactly its size), a refused message
// leaves no arguments, an accepted one holds no NUL and encodes back to the
// very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/InstanceChannel.h"

using tw::platform::InstanceChannel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> message(data, data + size);
    std::vector<std::string> arguments;
    if (!InstanceChannel::decodeArguments(message.data(), message.size(), arguments)) {
        if (!arguments.empty())
            __builtin_trap();
        return 0;
    }
    if (arguments.size() > InstanceChannel::kMaxArguments)
        __builtin_trap();
    for (const std::string& argument : arguments)
        if (argument.find('\0') != std::string::npos)
            __builtin_trap();
    std::vector<uint8_t> again;
    InstanceChannel::encodeArguments(arguments, again);
    if (again != message)
        __builtin_trap();
    return 0;
}
