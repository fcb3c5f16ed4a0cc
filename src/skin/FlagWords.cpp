/*
 * Matches option words against tables, in both directions. Both readers use the same whole-word
 * test and take a null or empty text as no match, while the writers turn bits back into words.
 * Each walk follows table order and stops at the row with the null word, so the order of rows
 * decides which choice wins and how a joined text reads.
 */
#include "skin/FlagWords.h"

#include <cctype>
#include <cstring>

namespace {

bool isLetter(char c)
{
    return c != 0 && std::isalpha(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool occursAsWholeWord(const char* text, const char* word)
{
    if (!text || !word)
        return false;
    const size_t length = std::strlen(word);
    if (length == 0)
        return false;
    // Only the first occurrence counts: a glued first one hides later ones.
    const char* found = std::strstr(text, word);
    if (!found)
        return false;
    const bool letterBefore = found > text && isLetter(found[-1]);
    // When the word ends the text, found[length] is the closing NUL, which isLetter refuses, so
    // the check stays inside the string.
    return !letterBefore && !isLetter(found[length]);
}

int32 parseFlagWords(const char* text, const FlagWord* table)
{
    if (!text || !*text || !table)
        return 0;
    int64 flags = 0;
    for (const FlagWord* row = table; row->word; ++row)
        if (occursAsWholeWord(text, row->word))
            flags |= row->bits;
    return int32(uint32(uint64(flags)));
}

int32 parseChoiceWord(const char* text, const FlagWord* table)
{
    if (!text || !*text || !table)
        return 0;
    for (const FlagWord* row = table; row->word; ++row)
        if (occursAsWholeWord(text, row->word))
            return int32(uint32(uint64(row->bits)));
    return 0;
}

void writeFlagWords(int32 value, const FlagWord* table, FString& text)
{
    text = "";
    if (!table)
        return;
    const int64 field = value;
    for (const FlagWord* row = table; row->word; ++row)
    {
        // One shared bit is enough: a row with bits 3 is written for the value 1.
        if ((row->bits & field) == 0)
            continue;
        if (!text.isEmpty())
            text.append("|");
        text.append(row->word);
    }
}

const char* writeChoiceWord(int32 value, const FlagWord* table)
{
    if (!table)
        return "";
    const int64 field = value;
    for (const FlagWord* row = table; row->word; ++row)
        if (row->bits == field)
            return row->word;
    return "";
}
