#pragma once
#include "core/FString.h"

// One row of an option-word table: a word and the bits it stands for.
// Tables end with a row whose word is null. Values are 64-bit so that a
// row beyond the low 32 bits of a field never reads and is never written.
struct FlagWord
{
    const char* word;
    int64 bits;
};

// Whether word occurs in text as a whole word: its FIRST occurrence is
// neither preceded nor followed by a letter of the C locale ("vertical"
// occurs in "vertical-small", not in "verticals"; "left" does not occur in
// "lefttop left", whose first "left" is glued).
bool occursAsWholeWord(const char* text, const char* word);

// The flags reading of a text: the OR of the bits of every row whose word
// occurs whole, cut to 32 bits. 0 for a null text or table.
int32 parseFlagWords(const char* text, const FlagWord* table);
// The choice reading: the bits of the first row, in table order, whose word
// occurs whole; 0 when none.
int32 parseChoiceWord(const char* text, const FlagWord* table);
// The flags writer: the words of every row whose bits meet the field
// (widened with its sign), in table order, joined by '|'; empty for none.
void writeFlagWords(int32 value, const FlagWord* table, FString& text);
// The choice writer: the word of the first row whose bits equal the field
// exactly; "" when none.
const char* writeChoiceWord(int32 value, const FlagWord* table);
