#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Names and IPv4 addresses (host byte order) through the system's resolver.
// Lookups may block for as long as the resolver takes; any thread may call.

// The dotted form "a.b.c.d" only (no name service); false for anything else.
bool parseDottedAddress(const char* text, uint32& address);
// "a.b.c.d", each byte from 0 to 255, into a buffer of at least 16 bytes.
void formatDottedAddress(uint32 address, char* buffer, int32 size);
// The first IPv4 address of the name (a dotted text is taken as it is).
bool resolveHostName(const char* name, uint32& address);
// Up to capacity distinct IPv4 addresses of the name; their number, -1 when
// the name does not resolve.
int32 resolveHostAddresses(const char* name, uint32* addresses, int32 capacity);
// The name the resolver gives the address (its dotted form when none).
bool reverseLookup(uint32 address, char* buffer, int32 size);
// This machine's host name, terminated.
bool localHostName(char* buffer, int32 size);

}  // namespace tw::platform
