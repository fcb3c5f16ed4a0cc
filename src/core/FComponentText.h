#pragma once
#include <cstring>

#include "core/FString.h"

// Texts that components hand the host are copied at once and at most this
// long: a component may hand a null pointer, a buffer it frees right after
// the call, or one without a terminating zero.
inline constexpr size_t kMaxComponentText = 4096;

// A copy of a component's text: null reads as empty, and nothing beyond
// kMaxComponentText bytes is read.
inline FString copyComponentText(const char* text)
{
    if (!text)
        return FString();
    return FString(text, int32(::strnlen(text, kMaxComponentText)));
}
