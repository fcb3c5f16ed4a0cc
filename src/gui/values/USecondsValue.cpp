#include "gui/values/USecondsValue.h"

#include "gui/values/CmDateText.h"
#include "gui/values/CmTime.h"

CM_REGISTER_CLASS(USecondsValue, UIntValue, 0);

USecondsValue::USecondsValue(int32 newStyle) : UIntValue(0, 0x7FFFFFFF), style(newStyle)
{
}

CmObject* USecondsValue::clone() const
{
    return new USecondsValue(*this);
}

void USecondsValue::getText(FString& text) const
{
    const CmTime time(static_cast<uint32>(getValue()));
    tw::platform::CivilDateTime fields{1901, 1, 1, time.standardHour(), time.standardMinute(), time.second()};
    CmDateText::format(fields, CmDateText::Part::Time, tw::platform::DateStyle::Medium, text);
}

void USecondsValue::setText(const char* text)
{
    CmTime time;
    if (time.fromString(text))
        edit(time.getSeconds() > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32>(time.getSeconds()));
}
