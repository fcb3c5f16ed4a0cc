/*
 * Turns typed text into the next number for a value: readNumber parses the front of the text, and
 * apply looks at the last character alone to choose between arithmetic on the current value and
 * plain replacement.
 */
#include "gui/values/UValueCalculator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

double UValueCalculator::readNumber(const char* text)
{
    if (!text)
        return 0.0;
    // The number ends long before this; the rest of a longer text is cut.
    char buffer[128];
    std::size_t length = std::strlen(text);
    if (length >= sizeof buffer)
        length = sizeof buffer - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    if (char* comma = std::strchr(buffer, ','))
        *comma = '.';
    double number = 0.0;
    if (std::sscanf(buffer, "%lf", &number) != 1 || std::isnan(number))
        return 0.0;
    return number;
}

double UValueCalculator::apply(double current, const char* text, bool wholeNumbers)
{
    const double number = readNumber(text);
    const std::size_t length = text ? std::strlen(text) : 0;
    const char op = length > 0 ? text[length - 1] : 0;
    const double operand = wholeNumbers ? std::trunc(number) : number;
    // Products use the uncut number and sums the cut one. With current 7 and whole numbers, "2.5*"
    // gives trunc(17.5) = 17, while "2.5+" gives 7 + 2 = 9.
    switch (op) {
    case '*':
        return wholeNumbers ? std::trunc(current * number) : current * number;
    case '+':
        return current + operand;
    case '-':
        return current - operand;
    case '/':
        if (number == 0.0)
            return current;
        return wholeNumbers ? std::trunc(current / number) : current / number;
    default:
        return operand;
    }
}
