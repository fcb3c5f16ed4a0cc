#include "gui/values/UFormatedValue.h"

#include <cstring>

#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"

UFormatedValue::UFormatedValue(int32 kind, int32 low, int32 high)
    : UIntValue(kind == kDateTime ? -2147483647 - 1 : low, kind == kDateTime ? 2147483647 : high), formatKind(kind)
{
    // A moment spans every 32-bit value but starts where it was asked to.
    enableChanges(false);
    setValue(low);
    enableChanges(true);
}

bool UFormatedValue::isA(const char* name) const
{
    return name && std::strcmp(name, "UFormatedValue") == 0;
}

bool UFormatedValue::isKindOf(const char* name) const
{
    return UFormatedValue::isA(name) || UIntValue::isKindOf(name);
}

CmObject* UFormatedValue::clone() const
{
    return new UFormatedValue(*this);
}

void UFormatedValue::getText(FString& text) const
{
    formatValue(formatKind, getValue(), text);
}

void UFormatedValue::setText(const char* text)
{
    if (formatKind != kDateTime) {
        UIntValue::setText(text);
        return;
    }
    CmTime time;
    if (time.fromString(text))
        edit(static_cast<int32>(time.getSeconds()));
}

void UFormatedValue::setTime(const CmTime& time)
{
    setValue(static_cast<int32>(time.getSeconds()));
}

bool UFormatedValue::getTime(CmTime& time) const
{
    if (formatKind != kDateTime)
        return false;
    time.setSeconds(static_cast<uint32>(getValue()));
    return true;
}

void UFormatedValue::formatValue(int32 kind, int64 value, FString& text)
{
    switch (kind) {
    case kPlainNumber:
        text.format("%lld", static_cast<long long>(value));
        break;
    case kSampleRate:
        text.format("%.3f kHz", static_cast<double>(static_cast<float>(value) / 1000.0f));
        break;
    case kChannels:
        formatChannels(static_cast<int32>(value), text);
        break;
    case kBitDepth:
        if (value == 32)
            text = "32 bit float";
        else
            text.format("%lld bit", static_cast<long long>(value));
        break;
    case kBitRate:
        text.format("%lld kBit/s", static_cast<long long>(value / 1000));
        break;
    case kByteSize:
        formatSize(static_cast<double>(value), text);
        break;
    case kDateTime:
        // The count of a moment is unsigned: its 32 bits are read as such.
        formatDateTime(static_cast<uint32>(value), text);
        break;
    case kDuration:
        formatDurationWords(value, true, text);
        break;
    default:
        text = "";
        break;
    }
}

void UFormatedValue::formatValue(int32 kind, int64 value, char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return;
    FString text;
    formatValue(kind, value, text);
    const char* chars = text.text() ? text.text() : "";
    std::strncpy(buffer, chars, static_cast<std::size_t>(size) - 1);
    buffer[size - 1] = 0;
}

void UFormatedValue::formatDateTime(uint32 seconds, FString& text)
{
    const CmTime time(seconds);
    FString timeText;
    time.date().toString(text, 0);
    time.toString(timeText, false);
    text.append(" ");
    text.appendString(timeText);
}
