#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/UObjectFace.h"

class CmDate;

// The face of a time that components see.
class ITime : public FUnknown
{
public:
    // The wall-clock hour and minute (daylight saving applied); 0.
    virtual int32 getHour(int32* hour) = 0;
    virtual int32 getMinute(int32* minute) = 0;
    // The seconds within the minute; 0.
    virtual int32 getSecond(int32* second) = 0;
    virtual int32 setNow() = 0;
    // Sets a CmDate (the object behind the argument) to this time's
    // wall-clock date: 0; 2 when the argument is no date.
    virtual int32 getDate(FUnknown* date) = 0;

    static const FUID iid;

protected:
    ~ITime() = default;
};

class CmTime;

class CmTimeFace final : public UObjectFace<ITime>
{
public:
    explicit CmTimeFace(CmTime* owner);

    int32 getHour(int32* hour) override;
    int32 getMinute(int32* minute) override;
    int32 getSecond(int32* second) override;
    int32 setNow() override;
    int32 getDate(FUnknown* date) override;

private:
    CmTime* time;
};

// A moment as a count of seconds since 1 January 1901, 00:00 local standard
// time (daylight saving taken out), or a plain duration or time of day where
// its user treats it so. The count is 32 bits unsigned (to early 2037);
// every computation runs in 64 bits, and a moment beyond the count is
// refused (false, or 0 from a constructor) rather than wrapped. Daylight
// saving follows the rules of the C library's local zone; its hour is 3600
// seconds. Texts follow the user's locale (LC_TIME). A plain value: any
// thread, one at a time. Components see it as ITime.
class CmTime : public CmObject
{
    CM_REGISTERED_CLASS(CmTime, CmObject)

public:
    // The units of the duration words.
    static constexpr int32 kHourUnit = 0;
    static constexpr int32 kMinuteUnit = 1;
    static constexpr int32 kSecondUnit = 2;

    CmTime();
    explicit CmTime(uint32 secondsSince1901);
    // A duration or time of day: hours × 3600 + minutes × 60 + seconds.
    CmTime(int32 hours, int32 minutes, int32 seconds);
    // A moment from a date and a local wall-clock time.
    CmTime(const CmDate& date, int32 hours, int32 minutes, int32 seconds);
    // A date with the wall-clock hour, minute and second of another time.
    CmTime(const CmDate& date, const CmTime& time);
    CmTime(const CmTime& other);
    CmTime& operator=(const CmTime& other);

    // ITime answers the time face, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;
    // The seconds as one unsigned 32-bit integer.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // The integer attribute "Seconds"; restoring answers false without it.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    uint32 getSeconds() const { return seconds; }
    void setSeconds(uint32 value) { seconds = value; }

    // Sets the moment of a date and a local wall-clock time (the
    // daylight-saving hour taken out); false, unchanged, beyond the count.
    bool setDateTime(const CmDate& date, int64 hours, int64 minutes, int64 seconds);

    int32 standardHour() const;
    int32 standardMinute() const;
    int32 second() const;
    // With the daylight-saving hour added when it applies (unchanged when
    // that would leave the count).
    CmTime localTime() const;
    int32 hour() const;
    int32 minute() const;
    // The wall-clock date.
    CmDate date() const;
    bool isDST() const;
    // The moments at which daylight saving begins and ends in that year by
    // the zone's rules (standard time); the time 0 when it does not.
    static CmTime beginDST(int32 year);
    static CmTime endDST(int32 year);
    // The local date and time now; false, unchanged, when unavailable.
    bool setNow();
    // From seconds since 1970-01-01 00:00 UTC, through the local zone.
    bool fromUTCDateTime(int64 utcSeconds);

    // The wall-clock time in the locale's short style (medium with
    // seconds). True.
    bool toString(FString& text, bool withSeconds) const;
    // The locale's short, medium, long and full time forms in turn; a text
    // holding a time alone gives the time of day. False, unchanged, when
    // none parses.
    bool fromString(const char* text);
    // The seconds as a duration in words.
    void toDurationText(FString& text, bool dropSeconds) const;

    // The translated words of durations: "hour"/"hours", ...
    static const char* unitWord(int32 unit, bool singular);

    ITime* getFace() { return &face; }

private:
    uint32 seconds = 0;
    CmTimeFace face{this};
};
