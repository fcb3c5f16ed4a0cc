#pragma once
#include "core/CmObject.h"

// A moment as a count of seconds since 1 January 1901, 00:00 local standard
// time (daylight saving taken out), or a plain duration when its user says
// so. The file systems write file times into it with fromUTCDateTime.
// One thread at a time.
// TODO: the values issue adds the ITime face, dates, text forms, the
// framework's own daylight-saving rule and persistence.
class CmTime : public CmObject
{
    CM_REGISTERED_CLASS(CmTime, CmObject)

public:
    CmTime() = default;
    explicit CmTime(uint32 secondsSince1901) : seconds(secondsSince1901) {}
    CmTime(const CmTime& other) = default;
    CmTime& operator=(const CmTime& other) = default;

    uint32 getSeconds() const { return seconds; }
    void setSeconds(uint32 value) { seconds = value; }

    // From the system's UTC time (seconds since 1970-01-01 00:00 UTC) to
    // the local calendar of the system time zone. False, time unchanged,
    // when the moment cannot be converted or lies outside the range.
    bool fromUTCDateTime(int64 utcSeconds);

    bool isEqual(const CmObject* other) const override;

private:
    uint32 seconds = 0;
};
