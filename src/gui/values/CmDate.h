#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/UObjectFace.h"

// The face of a date that components see; every operation answers 0.
class IDate : public FUnknown
{
public:
    virtual int32 getDay(int32* day) = 0;
    virtual int32 getMonth(int32* month) = 0;
    virtual int32 getYear(int32* year) = 0;
    virtual int32 setToday() = 0;
    // The text of toString in that style, cut to 127 characters and a NUL,
    // into 128 bytes.
    virtual int32 getString(int32 style, char* buffer) = 0;

    static const FUID iid;

protected:
    ~IDate() = default;
};

class CmDate;

class CmDateFace final : public UObjectFace<IDate>
{
public:
    explicit CmDateFace(CmDate* owner);

    int32 getDay(int32* day) override;
    int32 getMonth(int32* month) override;
    int32 getYear(int32* year) override;
    int32 setToday() override;
    int32 getString(int32 style, char* buffer) override;

private:
    CmDate* date;
};

// A calendar date held as its Julian day number in the proleptic Gregorian
// calendar (1 January 2000 is 2451545); 0 means no valid date, and every
// constructor and setter that meets an impossible date stores 0. Weekdays
// count 1 Monday to 7 Sunday. Years below 100 given with a day and a month
// mean 1900 plus the year. Texts follow the user's locale (LC_TIME); a
// text the framework's encoding cannot hold falls back to neutral English.
// A plain value: any thread, one at a time. Components see it as IDate.
class CmDate : public CmObject
{
    CM_REGISTERED_CLASS(CmDate, CmObject)

public:
    // The day number of 1 January 1901, from which CmTime counts.
    static constexpr uint32 kEpochDay = 2415386;

    CmDate();
    explicit CmDate(uint32 dayNumber);
    // A day of the year: with year 0 counted from 1 January 1901 (day 0 is
    // that date), otherwise day 1 is 1 January of the year (1 to 100 mean
    // 1900 plus the year).
    CmDate(int32 dayOfYear, int32 year);
    CmDate(int32 day, int32 month, int32 year);
    CmDate(int32 day, const char* monthName, int32 year);
    CmDate(const CmDate& other);
    CmDate& operator=(const CmDate& other);

    // IDate answers the date face, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    uint32 hash(uint32 tableSize) const override;
    // The day number as one unsigned 32-bit integer.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // The integer attribute "Julian"; restoring answers false without it.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    bool operator==(const CmDate& other) const { return dayNumber == other.dayNumber; }

    uint32 getDayNumber() const { return dayNumber; }
    void setDayNumber(uint32 value) { dayNumber = value; }
    bool isValid() const { return dayNumber != 0; }

    // ---- the calendar ----
    // The day number, 0 for an impossible date or one beyond 32 bits.
    static uint32 julianDay(int32 day, int32 month, int32 year);
    static bool isValidDate(int32 day, int32 month, int32 year);
    static bool isLeapYear(int32 year);
    // 0 for a month outside 1 to 12.
    static int32 daysInMonth(int32 month, int32 year);
    // Full English names in any case ("march"), 0 when none matches.
    static int32 monthNumber(const char* text);
    static int32 weekdayNumber(const char* text);
    // The English name, null outside the range.
    static const char* monthName(int32 month);
    static const char* weekdayName(int32 weekday);
    // The fields of a day number (0, 0, 0 for 0).
    static void fromDayNumber(uint32 dayNumber, int32& day, int32& month, int32& year);

    void getMonthDayYear(int32& month, int32& day, int32& year) const;
    int32 day() const;
    int32 month() const;
    int32 year() const;
    int32 dayOfYear() const;
    int32 weekday() const;
    bool isLeapYear() const;
    const char* monthName() const;
    const char* weekdayName() const;
    // The day of the year on which the month begins in the date's year; 0
    // for a month outside 1 to 12.
    int32 firstDayOfMonth(int32 month) const;
    int32 firstDayOfMonth() const;
    // The latest date strictly before this one on that weekday (a Sunday's
    // previous Sunday is a week earlier); the date 0 for no weekday.
    CmDate previous(int32 weekday) const;
    CmDate previous(const char* weekdayName) const;
    // False, unchanged, for a day the month does not have.
    bool setDay(int32 day);
    // False, unchanged, for a month outside 1 to 12; true otherwise, the
    // date becoming 0 when the day does not exist in that month.
    bool setMonth(int32 month);
    // False, unchanged, when the day does not exist in that year.
    bool setYear(int32 year);
    // The local date now (the C library's clock and zone).
    CmDate& setToday();

    // style 1 medium, 2 long, any other short; the date 0 gives "". True.
    bool toString(FString& text, int32 style = 0) const;
    // The locale's short date form; false, unchanged, when it does not parse.
    bool fromString(const char* text);

    IDate* getFace() { return &face; }

private:
    uint32 dayNumber = 0;
    CmDateFace face{this};
};
