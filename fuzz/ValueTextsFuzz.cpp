// Feeds arbitrary text to the text input of the numeric, colour, date and
// time values and to the date and time parsers, and checks that every value
// stays within its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/FDependencies.h"
#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"
#include "gui/values/UColorValue.h"
#include "gui/values/UDateValue.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UFormatedValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/URationalValue.h"
#include "gui/values/USecondsValue.h"

namespace {

// Gives one input text to a fresh object of each kind and aborts if a checked value has left its
// limits. Some are compared with their own minimum and maximum here, the float and the rational
// through their own getters. Several are then printed, so formatting runs on whatever the text
// left behind.
void checkRange(const UValue& value)
{
    if (value.getValue() < value.getMin() || value.getValue() > value.getMax())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("LC_TIME", "de_DE", 1);
    // One hour ahead of UTC, with summer time from the last Sunday in March to the last Sunday in
    // October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static FDependencies dependencies;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The parsers see the text up to its first NUL, while size still counts every byte.
    const char* chars = text.c_str();

    UIntValue integer(-50, 50);
    integer.setValue(7);
    integer.setText(chars);
    checkRange(integer);

    UFloatValue real(-1.0f, 1.0f);
    real.setText(chars);
    // Negating the in-range test makes NaN abort too, since both comparisons are false for it.
    if (!(real.getFloat() >= -1.0f && real.getFloat() <= 1.0f))
        std::abort();
    FString shown;
    // Ranges from -2 for empty input to 4094, so negative and very large precisions are both
    // tried.
    real.setPrecision(static_cast<int32>(size) - 2);
    real.getText(shown);

    URationalValue rational;
    rational.setText(chars);
    if (rational.getDenominator() < 1 || rational.getDenominator() > 0x7FFF || rational.getNumerator() < -0x8000 ||
        rational.getNumerator() > 0x7FFF)
        std::abort();

    UColorValue colour;
    colour.setText(chars);
    checkRange(colour);

    UDateValue date;
    date.setText(chars);
    checkRange(date);
    date.getText(shown);

    USecondsValue seconds;
    seconds.setText(chars);
    checkRange(seconds);
    seconds.getText(shown);

    UFormatedValue moment(UFormatedValue::kDateTime, 0, 1);
    moment.setText(chars);
    moment.getText(shown);

    CmDate parsedDate;
    // A date is printed only if its text was accepted; the time below follows the same rule.
    if (parsedDate.fromString(chars))
        parsedDate.toString(shown, 2);
    CmTime parsedTime;
    if (parsedTime.fromString(chars))
        parsedTime.toString(shown, true);

    FString copyName(chars);
    UFormatedValue::makeCopyName(copyName);
    return 0;
}
