#include "skin/FlagWords.h"

#include <cctype>
#include <cstring>

namespace {

bool isLetterAt(const char* text, const char* at)
{
    return at >= text && *at != 0 && std::isalpha(static_cast<unsigned char>(*at)) != 0;
}

bool occursAsWholeWord(const char* text, const char* word)
{
    const size_t length = std::strlen(word);
    if (length == 0)
        return false;
    const char* found = std::strstr(text, word);
    if (!found)
        return false;
    const bool letterBefore = found > text && isLetterAt(text, found - 1);
    return !letterBefore && !isLetterAt(text, found + length);
}

}  // namespace

int32 parseFlagWords(const char* text, const FlagWord* table)
{
    if (!text || !table)
        return 0;
    int32 flags = 0;
    for (const FlagWord* row = table; row->word; ++row)
        if (occursAsWholeWord(text, row->word))
            flags |= row->bits;
    return flags;
}
