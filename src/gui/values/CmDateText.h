#pragma once
#include "core/FString.h"
#include "platform/text/DateFormat.h"

// The text forms of dates and times between the platform's formatter and the
// framework's 8-bit strings: formatting falls back to neutral English when
// the user's text has no form in the framework's encoding, and to digits
// when no formatter can be had; parsing converts the framework's text first.
// Used by CmDate and CmTime. Any thread.
struct CmDateText
{
    enum class Part
    {
        Date,
        Time
    };

    static void format(const tw::platform::CivilDateTime& fields, Part part, tw::platform::DateStyle style,
                       FString& text);
    // False when the text is null, longer than any date (256 characters),
    // cannot be converted or does not parse.
    static bool parse(const char* text, Part part, tw::platform::DateStyle style, tw::platform::CivilDateTime& out);
};
