#pragma once
#include <string>
#include <vector>

#include "core/FTypes.h"

class UFont;

// The framework's text layout for plain texts: a text broken into lines that
// fit a width (at newline characters, then between words; a word wider than
// the width is cut between characters), measured in a font without a device.
// Main thread (the fonts' text engine).
// TODO: the controls layer adds styled runs, tabs and the double-byte rules.
class UFormatString
{
public:
    // The lines of the text laid out in width pixels (at least one line, ""
    // for an empty text); a width of 0 or less keeps only the newline breaks.
    static std::vector<std::string> breakLines(const char* text, int32 width, const UFont& font);
    // The height of one line of the font: ascent + descent + leading.
    static int32 lineHeight(const UFont& font);
    // The line count times the line height of the text laid out in width.
    static int32 measureHeight(const char* text, int32 width, const UFont& font);
};
