// Conversions, numbers and formatting of FTypes::String.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/FTypesString.h"
#include "platform/text/UnicodeText.h"

namespace FTypes {

using tw::platform::UnicodeText;
namespace encoding = tw::platform::encoding;

namespace {
constexpr int32 maxUnits = 0x3FFFFFFE;  // keeps 2 bytes per unit within int32
}

bool String::assignUnicode(const char16_t* source, int32 count)
{
    int32 units = count;
    if (units < 0)
    {
        units = 0;
        while (source && source[units] != 0 && units < maxUnits)
            ++units;
    }
    if (units == 0)
    {
        assign(nullptr);
        return true;
    }
    if (!source || units > maxUnits)
        return false;
    UnicodeText* unicode = UnicodeText::createWithBytes(source, units * 2, encoding::utf16);
    if (!unicode)
        return false;
    // Through the virtual conversion, so a derived class's version runs; in
    // ASCII, so a text with any other character fails.
    bool converted = fromCFString(unicode, encoding::ascii);
    unicode->release();
    return converted;
}

bool String::copyToUnicode(char16_t* destination, int32 capacity) const
{
    if (!destination)
        return false;
    if (capacity < 0)
        capacity = length();
    UnicodeText* unicode = createCFString(encoding::ascii);
    if (!unicode)
        return false;
    int32 count = std::min(capacity, unicode->getLength());
    if (count > 0)
        std::memcpy(destination, unicode->getCharacters(), static_cast<size_t>(count) * sizeof(char16_t));
    unicode->release();
    return count > 0;
}

bool String::assignWide(const char16_t* units, int32 count)
{
    if (!units)
    {
        assign(nullptr);
        return true;
    }
    // The unit at position count - 1 is where the terminator goes.
    const int32 limit = count < 0 ? maxUnits : std::max(count - 1, 0);
    int32 kept = 0;
    // A unit whose low byte is 0 would end the 8-bit text there as well.
    while (kept < limit && (units[kept] & 0xFF) != 0)
        ++kept;
    if (kept == 0)
    {
        assign(nullptr);
        return true;
    }
    auto* narrow = static_cast<char*>(std::malloc(static_cast<size_t>(kept) + 1));
    if (!narrow)
        return false;
    for (int32 i = 0; i < kept; ++i)
        narrow[i] = static_cast<char>(units[i] & 0xFF);
    narrow[kept] = 0;
    adopt(narrow);
    return true;
}

bool String::copyToWide(char16_t* destination, int32 capacity) const
{
    if (!destination)
        return false;
    const int32 units = capacity < 0 ? length() + 1 : capacity;
    if (units == 0)
        return true;
    // The empty string's one unit is its terminator; the rest of the buffer is
    // the caller's and stays as it was.
    if (isEmpty())
    {
        destination[0] = 0;
        return true;
    }
    const char* characters = text();
    for (int32 i = 0; i < units; ++i)
    {
        // Widened with the sign, as the 16-bit interfaces expect: 0xE9 becomes 0xFFE9.
        destination[i] = static_cast<char16_t>(static_cast<signed char>(characters[i]));
        if (characters[i] == 0)
            break;
    }
    destination[units - 1] = 0;
    return true;
}

int32 String::getCharSize() const
{
    return 1;
}

bool String::fromCFString(const UnicodeText* source, uint32 textEncoding)
{
    if (!source)
        return false;
    if (textEncoding == defaultEncoding)
        textEncoding = encoding::ascii;
    const int32 units = source->getLength();
    if (units > maxUnits)
        return false;
    // Two bytes per UTF-16 unit and the NUL: room for the single- and
    // double-byte encodings in use. A text that needs more does not convert.
    const int32 room = units * 2 + 1;
    auto* converted = static_cast<char*>(std::malloc(static_cast<size_t>(room) + 1));
    if (!converted)
        return false;
    if (!source->getCString(converted, room, textEncoding))
    {
        // The string keeps its text when the conversion fails.
        std::free(converted);
        return false;
    }
    const size_t convertedLength = std::strlen(converted);
    if (auto* fitted = static_cast<char*>(std::realloc(converted, convertedLength + 1)))
        converted = fitted;
    adopt(converted);
    return true;
}

UnicodeText* String::createCFString(uint32 textEncoding) const
{
    if (textEncoding == defaultEncoding)
        textEncoding = encoding::ascii;
    return UnicodeText::createWithCString(text(), textEncoding);
}

uint8* String::copyToPascal(uint8* destination) const
{
    if (!destination)
        return nullptr;
    const int32 count = std::min(length(), 255);
    destination[0] = static_cast<uint8>(count);
    if (count == 0)
        return destination;
    std::memcpy(destination + 1, buffer, static_cast<size_t>(count));
    if (count < 255)
        destination[count + 1] = 0;
    return destination;
}

String& String::assignPascal(const uint8* source)
{
    if (!source || source[0] == 0)
        return assign(nullptr);
    return assign(reinterpret_cast<const char*>(source + 1), source[0]);
}

int64 String::getInt64() const
{
    return std::strtoll(text(), nullptr, 10);
}

bool String::getNumber(int32& value) const
{
    const char* digits = text();
    while (*digits && (*digits < '0' || *digits > '9'))
        ++digits;
    if (!*digits)
    {
        value = 0;
        return false;
    }
    // Clamped rather than cut to 32 bits: the number read is never negative.
    const long long number = std::strtoll(digits, nullptr, 10);
    value = static_cast<int32>(std::min<long long>(number, INT_MAX));
    return true;
}

String& String::format(const char* formatText, ...)
{
    if (!formatText)
        return assign(nullptr);
    // Formatted into a buffer of its own first: the arguments may be this
    // string's own text.
    char formatted[formatCapacity];
    va_list arguments;
    va_start(arguments, formatText);
    const int written = std::vsnprintf(formatted, sizeof formatted, formatText, arguments);
    va_end(arguments);
    if (written < 0)
        formatted[0] = 0;
    return assign(formatted);
}

}  // namespace FTypes
