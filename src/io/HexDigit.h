#pragma once
#include "core/FTypes.h"

// The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other
// character. Shared by the readers of hex texts (escapes in URLs, stored
// key bytes); no state, any thread.
inline int32 hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
