#pragma once
#include "core/FTypes.h"
#include "platform/text/DateFormat.h"

namespace tw::platform {

// The local time zone of the process as the C library knows it (TZ, else
// the system's zone): wall-clock fields of moments, and whether daylight
// saving time applies by the zone's own rules. Any thread.
class LocalTime
{
public:
    // The local wall clock now; false when the C library cannot tell.
    static bool now(CivilDateTime& out, bool& daylightSaving);
    // The local wall clock of a moment given in seconds since 1970-01-01
    // 00:00 UTC; false when the C library cannot convert it.
    static bool fromUtc(int64 utcSeconds, CivilDateTime& out, bool& daylightSaving);
    // Whether the zone observes daylight saving time at all.
    static bool zoneObservesDaylightSaving();
    // Whether the moment whose fields are given in local standard time (no
    // daylight saving applied) lies in daylight saving time.
    static bool isDaylightSaving(const CivilDateTime& standardTime);
};

}  // namespace tw::platform
