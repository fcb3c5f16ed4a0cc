/*
 * Turns host names into IPv4 addresses and back through the system's resolver, with addresses in
 * host byte order on the caller's side. A name lookup tries the dotted form first and asks the
 * resolver only when that fails. The functions keep no state of their own, and failure shows in
 * the return value.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/net/HostNames.h"

namespace tw::platform {

bool parseDottedAddress(const char* text, uint32& address)
{
    if (!text)
        return false;
    // inet_pton takes exactly four decimal parts, none of the old short or
    // octal forms that would make "010" mean 8.
    in_addr parsed{};
    if (::inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

void formatDottedAddress(uint32 address, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return;
    // The highest byte comes first. A buffer that is too short gets a cut but terminated text.
    std::snprintf(buffer, static_cast<size_t>(size), "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
}

int32 resolveHostAddresses(const char* name, uint32* addresses, int32 capacity)
{
    if (!name || !*name || capacity < 0)
        return -1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver would list each address once for every type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return -1;
    int32 count = 0;
    // Repeats take no room: answers A, A, B with capacity 2 give A and B, in the resolver's order.
    for (const addrinfo* entry = found; entry && count < capacity; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        const uint32 value = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
        bool seen = false;
        for (int32 i = 0; i < count && !seen; ++i)
            seen = addresses[i] == value;
        if (!seen)
            addresses[count++] = value;
    }
    ::freeaddrinfo(found);
    return count;
}

bool resolveHostName(const char* name, uint32& address)
{
    if (parseDottedAddress(name, address))
        return true;
    uint32 first = 0;
    if (resolveHostAddresses(name, &first, 1) < 1)
        return false;
    address = first;
    return true;
}

bool reverseLookup(uint32 address, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return false;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    // With flags 0 the dotted form is returned when the address has no name. A buffer too small
    // for the result makes the call fail.
    return ::getnameinfo(reinterpret_cast<const sockaddr*>(&target), sizeof target, buffer,
                         static_cast<socklen_t>(size), nullptr, 0, 0) == 0;
}

bool localHostName(char* buffer, int32 size)
{
    // At least one character and the terminator must fit.
    if (!buffer || size <= 1)
        return false;
    if (::gethostname(buffer, static_cast<size_t>(size)) != 0)
        return false;
    buffer[size - 1] = 0;  // a cut name is not terminated by the system
    return buffer[0] != 0;
}

}  // namespace tw::platform
