#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/values/CmTime.h"
#include "gui/values/UFormatedValue.h"

namespace {

UTranslatableString kTextKB("KB");
UTranslatableString kTextMB("MB");
UTranslatableString kTextGB("GB");
UTranslatableString kTextBytes("Bytes");
UTranslatableString kTextMono("Mono");
UTranslatableString kTextStereo("Stereo");
UTranslatableString kTextChannels("Channels");
UTranslatableString kTextCopy("Copy");

// More decimals than a double holds only make the text long.
constexpr int32 kMaxDecimals = 20;

void copyBounded(const FString& text, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return;
    const char* chars = text.text() ? text.text() : "";
    const std::size_t length = std::strlen(chars);
    const std::size_t count = length < static_cast<std::size_t>(size) - 1 ? length : static_cast<std::size_t>(size) - 1;
    std::memcpy(buffer, chars, count);
    buffer[count] = 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

void UFormatedValue::formatNumber(double x, int32 decimals, FString& text)
{
    if (decimals < 0) {
        FString full;
        full.format("%.2lf", x);
        const char* chars = full.text();
        const char* point = chars ? std::strchr(chars, '.') : nullptr;
        text = full;
        if (!point || !point[1] || !point[2])
            return;
        const auto cut = static_cast<int32>(point - chars);
        if (point[1] == '0' && point[2] == '0')
            text.assign(chars, cut);
        else if (point[2] == '0')
            text.assign(chars, cut + 2);
        return;
    }
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    // A negative number that rounds to zero is written without its sign.
    if (x < 0 && -x * std::pow(10.0, decimals) < 0.5)
        x = 0.0;
    text.format("%.*lf", static_cast<int>(decimals), x);
}

void UFormatedValue::formatNumber(double x, int32 decimals, char* buffer, int32 size)
{
    FString text;
    formatNumber(x, decimals, text);
    copyBounded(text, buffer, size);
}

void UFormatedValue::formatSize(double bytes, FString& text)
{
    if (!(bytes > 1024.0)) {
        text.format("%d %s", static_cast<int>(truncToInt(bytes)), kTextBytes.getText());
        return;
    }
    double amount = bytes / 1024.0;
    const char* unit = kTextKB.getText();
    if (amount > 1024.0) {
        amount /= 1024.0;
        unit = kTextMB.getText();
        if (amount > 1024.0) {
            amount /= 1024.0;
            unit = kTextGB.getText();
        }
    }
    text.format("%.2f %s", amount, unit);
}

void UFormatedValue::formatChannels(int32 count, FString& text)
{
    if (count == 1)
        text = kTextMono.getText();
    else if (count == 2)
        text = kTextStereo.getText();
    else
        text.format("%d %s", static_cast<int>(count), kTextChannels.getText());
}

void UFormatedValue::formatDurationWords(int64 seconds, bool dropSeconds, FString& text)
{
    if (seconds <= 60) {
        text.format("%lld %s", static_cast<long long>(seconds), CmTime::unitWord(CmTime::kSecondUnit, seconds == 1));
        return;
    }
    const int64 hours = seconds / 3600;
    const int64 minutes = seconds % 3600 / 60;
    const int64 rest = dropSeconds && hours != 0 ? 0 : seconds % 60;
    const int64 parts[3] = {hours, minutes, rest};
    text = "";
    for (int32 unit = 0; unit < 3; ++unit) {
        if (parts[unit] == 0)
            continue;
        FString part;
        part.format("%lld %s", static_cast<long long>(parts[unit]), CmTime::unitWord(unit, parts[unit] == 1));
        if (!text.isEmpty())
            text.append(", ");
        text.appendString(part);
    }
}

void UFormatedValue::formatDuration(int64 seconds, bool leadingZero, int32 unitStyle, char* buffer, int32 size)
{
    const auto hours = static_cast<long long>(seconds / 3600);
    const auto minutes = static_cast<long long>(seconds % 3600 / 60);
    const auto rest = static_cast<long long>(seconds % 60);
    FString text;
    int32 largestUnit = CmTime::kSecondUnit;
    long long largest = rest;
    if (hours != 0) {
        text.format(leadingZero ? "%.2lld:%.2lld:%.2lld" : "%lld:%.2lld:%.2lld", hours, minutes, rest);
        largestUnit = CmTime::kHourUnit;
        largest = hours;
    } else if (minutes != 0) {
        text.format(leadingZero ? "%.2lld:%.2lld" : "%lld:%.2lld", minutes, rest);
        largestUnit = CmTime::kMinuteUnit;
        largest = minutes;
    } else {
        text.format(leadingZero ? "%.2lld" : "%lld", rest);
    }
    if (unitStyle != 0) {
        static const char* const kLetters[3] = {"h", "m", "s"};
        text.append(" ");
        text.append(unitStyle == 2 ? CmTime::unitWord(largestUnit, largest == 1) : kLetters[largestUnit]);
    }
    copyBounded(text, buffer, size);
}

void UFormatedValue::formatClock(int64 seconds, bool leadingZero, char* buffer, int32 size)
{
    FString text;
    text.format(leadingZero ? "%.2lld:%.2lld:%.2lld" : "%lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    copyBounded(text, buffer, size);
}

void UFormatedValue::makeCopyName(FString& name)
{
    const char* word = kTextCopy.getText();
    const char* chars = name.text() ? name.text() : "";
    const std::size_t wordLength = std::strlen(word);
    const char* last = nullptr;
    if (wordLength > 0)
        for (const char* found = std::strstr(chars, word); found; found = std::strstr(found + 1, word))
            last = found;
    FString result;
    if (!last) {
        result.format("%s %s", chars, word);
        name = result;
        return;
    }
    // The base ends before the white space in front of the word; a word
    // glued to the text before it leaves the whole text as the base.
    FString base(chars);
    if (last > chars && isBlank(last[-1])) {
        const char* end = last;
        while (end > chars && isBlank(end[-1]))
            --end;
        base.assign(chars, static_cast<int32>(end - chars));
    }
    const char* after = last + wordLength;
    while (isBlank(*after))
        ++after;
    // Numbers are the framework's 32-bit longs; a longer run of digits
    // counts as the largest one.
    long long number = 1;
    const char* digits = *after == '-' || *after == '+' ? after + 1 : after;
    if (*digits >= '0' && *digits <= '9') {
        number = std::strtoll(after, nullptr, 10);
        if (number > 2147483647LL)
            number = 2147483647LL;
        else if (number < -2147483648LL)
            number = -2147483648LL;
    }
    result.format("%s %s %lld", base.text() ? base.text() : "", word, number + 1);
    name = result;
}
