#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Fills count bytes with fresh bytes from the kernel's random source, fit
// for keys. False, and the bytes left as they were, when the source fails
// or bytes is null with a positive count. Any thread; may block briefly
// early in boot until the kernel's random pool is ready.
bool fillRandomBytes(uint8* bytes, int32 count);

}  // namespace tw::platform
