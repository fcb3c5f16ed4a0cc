#pragma once
#include "core/FString.h"

// Standard Base64 (A-Z, a-z, 0-9, '+', '/', '=' padding to whole groups of
// four) on 7-bit texts, changed in place. encode fails, text untouched, for
// an empty text or one holding a byte of 128 or more; decode fails, text
// untouched, unless the text is whole groups of the alphabet with at most
// two '=' at its end and every decoded byte is below 128 and not 0.
class Base64
{
public:
    static bool encode(FString& text);
    static bool decode(FString& text);
};
