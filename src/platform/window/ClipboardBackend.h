#pragma once
#include <cstddef>
#include <string>

#include "core/FTypes.h"

namespace tw::platform {

// One clipboard backend: the operations of Clipboard.h, with their checks
// (flavour size cap, UTF-8 validity) already made by the caller. Each backend
// offers one of these; Clipboard.cpp picks the one of the window backend
// selected at the time of each call.
struct ClipboardBackend
{
    bool (*available)();
    bool (*clear)();
    bool (*put)(uint32 flavor, const void* bytes, size_t size);
    int64 (*size)(uint32 flavor);
    bool (*get)(uint32 flavor, std::string& bytes);
};

const ClipboardBackend& headlessClipboardBackend();
const ClipboardBackend& x11ClipboardBackend();

}  // namespace tw::platform
