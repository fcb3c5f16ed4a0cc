#pragma once
#include <cstdint>

namespace tw::platform {

// Fills bytes[0..15] with a new random (version 4, RFC 4122 variant) universally
// unique identifier taken from the kernel's random source. Returns false and
// leaves the bytes untouched when the random source fails or bytes is null.
// Any thread may call it; it may block briefly early in boot until the kernel's
// random pool is ready.
bool createRandomUniqueId(std::uint8_t* bytes);

}  // namespace tw::platform
