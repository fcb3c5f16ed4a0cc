#include <ctime>

#include "platform/text/LocalTime.h"

namespace tw::platform {

namespace {

void fieldsOf(const std::tm& local, CivilDateTime& out)
{
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    // A leap second shows as 60; the framework's clocks count to 59.
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
}

}  // namespace

bool LocalTime::fromUtc(int64 utcSeconds, CivilDateTime& out, bool& daylightSaving)
{
    // localtime_r need not read TZ again by itself.
    tzset();
    const auto moment = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return false;
    fieldsOf(local, out);
    daylightSaving = local.tm_isdst > 0;
    return true;
}

bool LocalTime::now(CivilDateTime& out, bool& daylightSaving)
{
    const std::time_t moment = std::time(nullptr);
    if (moment == static_cast<std::time_t>(-1))
        return false;
    return fromUtc(moment, out, daylightSaving);
}

bool LocalTime::zoneObservesDaylightSaving()
{
    tzset();
    return daylight != 0;
}

bool LocalTime::isDaylightSaving(const CivilDateTime& standardTime)
{
    if (!zoneObservesDaylightSaving())
        return false;
    // With tm_isdst 0 the C library reads the fields as standard time, also
    // on a summer day (it takes the standard offset from a neighbouring
    // time); the moment found then tells whether the zone's rules put it in
    // daylight saving time.
    std::tm fields{};
    fields.tm_year = standardTime.year - 1900;
    fields.tm_mon = standardTime.month - 1;
    fields.tm_mday = standardTime.day;
    fields.tm_hour = standardTime.hour;
    fields.tm_min = standardTime.minute;
    fields.tm_sec = standardTime.second;
    fields.tm_isdst = 0;
    const std::time_t moment = std::mktime(&fields);
    if (moment == static_cast<std::time_t>(-1))
        return false;
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return false;
    return local.tm_isdst > 0;
}

}  // namespace tw::platform
