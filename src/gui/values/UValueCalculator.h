#pragma once
#include "core/FTypes.h"

// The text input of the numeric values: a number, optionally followed by an
// operator as the text's last character that applies it to the current
// value ("12" sets 12, "2*" doubles, "10+" adds, "3-" subtracts, "4/"
// divides; division by 0 keeps the value). The number is read from the start
// of the text with the first comma taken as a decimal point; a text that
// does not start with a number counts as 0. Numbers are read as doubles, so
// every 32-bit integer is read exactly. Any thread.
struct UValueCalculator
{
    // The number at the start of the text; 0 when none (also for NaN).
    static double readNumber(const char* text);
    // The new value for current and the text. With wholeNumbers the operand
    // and the products and quotients are truncated toward zero.
    static double apply(double current, const char* text, bool wholeNumbers);
};
