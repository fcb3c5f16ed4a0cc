#include "core/FException.h"

#include <cstring>

FException::FException(int32 errorCode, const char* text) : code(errorCode), message{}
{
    // Same result as strncpy over the whole array followed by a NUL in the
    // last byte: at most kMessageSize - 1 characters, the rest NUL-padded.
    if (text)
        std::memcpy(message, text, ::strnlen(text, kMessageSize - 1));
}

FException::~FException() = default;
