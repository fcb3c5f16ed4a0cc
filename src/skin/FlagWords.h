#pragma once
#include "core/CmObject.h"

// One row of an option-word table: a word and the bits it stands for.
// Tables end with a row whose word is null.
struct FlagWord
{
    const char* word;
    int32 bits;
};

// The flags reading of a text: the OR of the bits of every row whose word
// occurs in the text as a whole word, that is, its first occurrence is
// neither preceded nor followed by a letter ("vertical" occurs in
// "vertical-small", not in "verticals"). 0 for a null text or table.
// TODO: the skin description model reads every element's option words
// through this and adds the writer and the choice reading beside it.
int32 parseFlagWords(const char* text, const FlagWord* table);
