#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// One running instance of an application per user. The first start listens
// on a local socket named after the application in a private runtime folder
// (LocalSockets.h: mode 0700, peers of other users refused; a name too long
// for a socket's path there is cut, with a hash of the whole name, by
// fittedName); a later start
// connects, hands over its command-line arguments (made absolute against its
// own working folder) in one bounded message and ends. The first instance
// gets each later start's arguments through the handler, called on the
// channel's own thread; a socket left by an instance that ended is taken
// over. A peer that sends nothing for a second, or anything but one well-
// formed message, is dropped. Main thread for claim and close.
class InstanceChannel
{
public:
    // The message: "TWIA", a 32-bit little-endian argument count, then per
    // argument a 32-bit little-endian length and its bytes (no NUL).
    static constexpr std::size_t kMaxMessageSize = 65536;
    static constexpr uint32 kMaxArguments = 1024;
    // How long the first instance waits for a connected peer's message.
    static constexpr int kPeerTimeoutMilliseconds = 1000;

    enum class Role
    {
        First,       // this process listens now
        HandedOver,  // a running instance took the arguments: end now
        Unavailable, // no private folder or no socket: run on alone
    };
    using ArgumentsHandler = void (*)(const std::vector<std::string>& arguments, void* userData);

    // Unavailable tells why in `problem` (one line, naming the folder or
    // the socket).
    static Role claim(const char* applicationName, const std::vector<std::string>& arguments,
                      ArgumentsHandler handler, void* userData, std::string* problem = nullptr);
    // Stops listening and removes the socket; waits for the channel's thread.
    static void close();
    static bool isListening();
    // Where the application's socket lies; empty when there is no private
    // folder, no name, or no room in the folder's path for a socket's name.
    static std::string socketPath(const char* applicationName);

    // The message's form; encoding keeps the arguments that fit, in order.
    static void encodeArguments(const std::vector<std::string>& arguments, std::vector<uint8>& message);
    static bool decodeArguments(const uint8* bytes, std::size_t size, std::vector<std::string>& arguments);
    // An argument as an absolute path against the given folder (unchanged
    // when it is absolute already or empty).
    static std::string absoluteArgument(const std::string& argument, const std::string& folder);
};

}  // namespace tw::platform
