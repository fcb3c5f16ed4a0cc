#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Words as the edit fields move and select by them: runs of letters, digits,
// '_' and every character beyond ASCII.
inline bool isWordCharacter(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// The start of the word before `from` (past the non-word characters first),
// in a text of any character width.
template <typename Text>
int32 wordLeft(const Text& text, int32 from)
{
    while (from > 0 && !isWordCharacter(char32_t(text[size_t(from - 1)])))
        --from;
    while (from > 0 && isWordCharacter(char32_t(text[size_t(from - 1)])))
        --from;
    return from;
}

// The end of the word after `from`.
template <typename Text>
int32 wordRight(const Text& text, int32 from)
{
    const int32 length = int32(text.size());
    while (from < length && !isWordCharacter(char32_t(text[size_t(from)])))
        ++from;
    while (from < length && isWordCharacter(char32_t(text[size_t(from)])))
        ++from;
    return from;
}

}  // namespace tw::platform
