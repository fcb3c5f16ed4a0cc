#include "gui/values/UDateValue.h"

#include "gui/values/CmDate.h"

CM_REGISTER_CLASS(UDateValue, UIntValue, 0);

namespace {

constexpr int32 kFirstDay = 2305814;   // 1 January 1601
constexpr int32 kLastDay = 13689325;   // 31 December 32767

int32 dayValueOf(uint32 dayNumber)
{
    return dayNumber > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32>(dayNumber);
}

}  // namespace

UDateValue::UDateValue(int32 newStyle) : UIntValue(kFirstDay, kLastDay), style(newStyle)
{
    setDiscrete(true);
    CmDate today;
    today.setToday();
    enableChanges(false);
    setValue(dayValueOf(today.getDayNumber()));
    enableChanges(true);
}

CmObject* UDateValue::clone() const
{
    return new UDateValue(*this);
}

void UDateValue::getText(FString& text) const
{
    CmDate(static_cast<uint32>(getValue())).toString(text, style);
}

void UDateValue::setText(const char* text)
{
    CmDate date;
    if (date.fromString(text))
        edit(dayValueOf(date.getDayNumber()));
}

void UDateValue::setStyle(int32 newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    changed(1);
}

void UDateValue::setDate(const CmDate& date)
{
    setValue(dayValueOf(date.getDayNumber()));
}
