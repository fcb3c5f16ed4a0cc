#include "gui/values/CmTime.h"

#include <ctime>

CM_REGISTER_CLASS(CmTime, CmObject, 0);

namespace {

// Days from 1 January 1901 to the given Gregorian date (month 1..12).
int64 daysSince1901(int64 year, int64 month, int64 day)
{
    // Counted from March, so the leap day ends a year.
    if (month <= 2) {
        year -= 1;
        month += 9;
    } else {
        month -= 3;
    }
    const int64 century = year / 100;
    const int64 inCentury = year % 100;
    const int64 julian = (146097 * century) / 4 + (1461 * inCentury) / 4 + (153 * month + 2) / 5 + day + 1721119;
    constexpr int64 kJulian1901 = 2415386;
    return julian - kJulian1901;
}

}  // namespace

CmObject* CmTime::clone() const
{
    return new CmTime(*this);
}

bool CmTime::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("CmTime") && static_cast<const CmTime*>(other)->seconds == seconds;
}

bool CmTime::fromUTCDateTime(int64 utcSeconds)
{
    const std::time_t moment = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return false;
    int64 value = daysSince1901(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
                  local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Held in standard time: the daylight-saving hour is taken out.
    if (local.tm_isdst > 0)
        value -= 3600;
    if (value < 0 || value > 0xFFFFFFFFLL)
        return false;
    seconds = static_cast<uint32>(value);
    return true;
}
