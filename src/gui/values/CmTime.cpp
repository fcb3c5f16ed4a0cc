/*
 * Keeps a moment as unsigned seconds since 1901 on the standard-time clock and converts it to and
 * from wall-clock fields, text, archives and attributes. Input with a date goes through
 * setDateTime, which takes the daylight hour out and checks the range; hour, minute and date put
 * that hour back when read. Both directions ask inDaylightSaving, so they follow the same zone
 * rules. The count is all that is compared, hashed and stored, and components reach it through the
 * face, which forwards to the owning object.
 */
#include "gui/values/CmTime.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "frame/UTranslatableString.h"
#include "gui/values/CmDate.h"
#include "gui/values/CmDateText.h"
#include "gui/values/UFormatedValue.h"
#include "io/FStream.h"
#include "platform/text/LocalTime.h"

CM_REGISTER_CLASS(CmTime, CmObject, 0);

constinit const FUID ITime::iid(0xAB108A08, 0x4C06492A, 0xB99ED679, 0x43466024);

using tw::platform::CivilDateTime;
using tw::platform::LocalTime;

namespace {

UTranslatableString kTextHour("hour");
UTranslatableString kTextHours("hours");
UTranslatableString kTextMinute("minute");
UTranslatableString kTextMinutes("minutes");
UTranslatableString kTextSecond("second");
UTranslatableString kTextSeconds("seconds");

constexpr int64 kSecondsPerDay = 86400;
constexpr int64 kDaylightHour = 3600;
constexpr int64 kMaxSeconds = 0xFFFFFFFFLL;

// C++ division rounds toward zero; this rounds down, so -1 divided by 86400 gives -1 instead of 0.
// A moment before 1901 then falls on the day before, and its second of the day is not negative.
int64 floorDivide(int64 a, int64 b)
{
    const int64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The fields of a count of seconds since 1901 on the standard-time clock.
CivilDateTime fieldsOfSeconds(int64 count)
{
    // For a count of -1 the day is -1 and the second of the day 86399, which reads 31 December
    // 1900, 23:59:59.
    const int64 days = floorDivide(count, kSecondsPerDay);
    const int64 inDay = count - days * kSecondsPerDay;
    CivilDateTime fields;
    const int64 dayNumber = int64(CmDate::kEpochDay) + days;
    CmDate::fromDayNumber(dayNumber > 0 && dayNumber <= 0xFFFFFFFFLL ? static_cast<uint32>(dayNumber) : 0, fields.day,
                          fields.month, fields.year);
    fields.hour = static_cast<int32>(inDay / 3600);
    fields.minute = static_cast<int32>(inDay % 3600 / 60);
    fields.second = static_cast<int32>(inDay % 60);
    return fields;
}

bool inDaylightSaving(int64 standardSeconds)
{
    return LocalTime::zoneObservesDaylightSaving() && LocalTime::isDaylightSaving(fieldsOfSeconds(standardSeconds));
}

// Seconds since 1901 of midnight, standard time, on 1 January of the year.
int64 startOfYear(int32 year)
{
    // 1901 gives 0, 1902 gives 365 × 86400 = 31536000, and years before 1901 are negative.
    return (int64(CmDate::julianDay(1, 1, year)) - CmDate::kEpochDay) * kSecondsPerDay;
}

// The first second from which daylight saving is `wanted` within the year
// (searched day by day, then to the second); -1 when it never turns so.
int64 findTransition(int32 year, bool wanted)
{
    // Years below 100 would be read as 1900 plus the year by julianDay, so they are refused here.
    if (year < 100 || CmDate::julianDay(1, 1, year) == 0 || !LocalTime::zoneObservesDaylightSaving())
        return -1;
    const int64 first = startOfYear(year);
    // The end is midnight of the next 1 January, so a change during 31 December is still seen.
    const int64 last = first + (CmDate::isLeapYear(year) ? 366 : 365) * kSecondsPerDay;
    bool previous = inDaylightSaving(first);
    for (int64 day = first + kSecondsPerDay; day <= last; day += kSecondsPerDay) {
        const bool current = inDaylightSaving(day);
        if (current != previous && current == wanted) {
            int64 low = day - kSecondsPerDay;  // not wanted
            int64 high = day;                  // wanted
            // Each pass halves the span while low stays outside the wanted state and high inside
            // it; 86400 seconds need at most 17 passes, and high ends on the first wanted second.
            while (high - low > 1) {
                const int64 middle = low + (high - low) / 2;
                (inDaylightSaving(middle) == wanted ? high : low) = middle;
            }
            return high;
        }
        previous = current;
    }
    return -1;
}

FUnknown* newTimeForComponent()
{
    return (new CmTime)->getFace();
}

// The constant exists for its initializer, which hands over the function that offers ITime to
// components; the comma operator discards the call's result and gives true.
[[maybe_unused]] const bool timeClassOffered =
    (addStartupFunction([] { FHostClasses::addClass(ITime::iid, newTimeForComponent); }), true);

}  // namespace

// ---- the component face ----

CmTimeFace::CmTimeFace(CmTime* owner) : UObjectFace<ITime>(owner), time(owner)
{
}

int32 CmTimeFace::getHour(int32* hour)
{
    if (hour)
        *hour = time->hour();
    return 0;
}

int32 CmTimeFace::getMinute(int32* minute)
{
    if (minute)
        *minute = time->minute();
    return 0;
}

int32 CmTimeFace::getSecond(int32* second)
{
    if (second)
        *second = time->second();
    return 0;
}

int32 CmTimeFace::setNow()
{
    time->setNow();
    return 0;
}

int32 CmTimeFace::getDate(FUnknown* date)
{
    void* object = nullptr;
    if (!date || date->queryInterface(FUID().bytes(), &object) != 0 || !object)
        return 2;
    auto* framework = static_cast<CmObject*>(static_cast<FUnknown*>(object));
    // The kind must be checked before the cast to CmDate, as a caller may pass in some other
    // object and only a date can take the assignment.
    if (!framework->isKindOf("CmDate"))
        return 2;
    *static_cast<CmDate*>(framework) = time->date();
    return 0;
}

// ---- the time ----

CmTime::CmTime() = default;

CmTime::CmTime(uint32 secondsSince1901) : seconds(secondsSince1901)
{
}

CmTime::CmTime(int32 hours, int32 minutes, int32 secondsPart)
{
    // The parts are summed in 64 bits and only the sum is checked: 1, 30, 0 gives 5400, and 1,
    // -30, 0 gives 1800. A sum out of range leaves the count at 0.
    const int64 total = int64(hours) * 3600 + int64(minutes) * 60 + secondsPart;
    if (total >= 0 && total <= kMaxSeconds)
        seconds = static_cast<uint32>(total);
}

CmTime::CmTime(const CmDate& date, int32 hours, int32 minutes, int32 secondsPart)
{
    setDateTime(date, hours, minutes, secondsPart);
}

CmTime::CmTime(const CmDate& date, const CmTime& time)
{
    // The wall-clock fields are passed on, so 14:00 taken from a summer time stays 14:00 on a
    // winter date, and setDateTime applies the daylight rule of the new date.
    setDateTime(date, time.hour(), time.minute(), time.second());
}

// The face is not copied: its initializer binds it to this object, while a copied pointer would
// still lead to the other time.
CmTime::CmTime(const CmTime& other) : CmObject(other), seconds(other.seconds)
{
}

CmTime& CmTime::operator=(const CmTime& other)
{
    seconds = other.seconds;
    return *this;
}

CmObject* CmTime::clone() const
{
    return new CmTime(*this);
}

int32 CmTime::queryInterface(const uint8* iid, void** obj)
{
    return face.answerQuery(iid, obj) ? 0 : CmObject::queryInterface(iid, obj);
}

bool CmTime::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf("CmTime"))
        return static_cast<const CmTime*>(other)->seconds == seconds;
    return CmObject::isEqual(other);
}

int32 CmTime::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("CmTime"))
        return CmObject::compare(other);
    const uint32 theirs = static_cast<const CmTime*>(other)->seconds;
    // Compared rather than subtracted, since an unsigned difference would wrap for the smaller
    // time.
    return seconds == theirs ? 0 : (seconds > theirs ? 1 : -1);
}

uint32 CmTime::hash(uint32 tableSize) const
{
    return tableSize ? seconds % tableSize : 0;
}

bool CmTime::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    stream->writeUInt32(seconds);
    return archive.getError() == FArchive::kNoError;
}

bool CmTime::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    uint32 value = 0;
    if (!stream || !stream->readUInt32(value)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Stored only after a successful read, so a failed one leaves the time as it was.
    seconds = value;
    return true;
}

bool CmTime::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("Seconds", seconds);
    return true;
}

bool CmTime::restoreAttributes(FAttributes& attributes)
{
    return attributes.getInt("Seconds", seconds);
}

bool CmTime::setDateTime(const CmDate& date, int64 hours, int64 minutes, int64 secondsPart)
{
    if (!date.isValid())
        return false;
    // 2 January 1901, 01:00 gives 86400 + 3600 = 90000, and 3600 less when daylight saving
    // applies.
    int64 total = (int64(date.getDayNumber()) - CmDate::kEpochDay) * kSecondsPerDay + hours * 3600 + minutes * 60 +
                  secondsPart;
    if (inDaylightSaving(total))
        total -= kDaylightHour;
    // Checked after the correction, because the daylight hour can carry the total across either
    // limit.
    if (total < 0 || total > kMaxSeconds)
        return false;
    seconds = static_cast<uint32>(total);
    return true;
}

int32 CmTime::standardHour() const
{
    return static_cast<int32>(seconds % 86400 / 3600);
}

int32 CmTime::standardMinute() const
{
    return static_cast<int32>(seconds % 3600 / 60);
}

int32 CmTime::second() const
{
    return static_cast<int32>(seconds % 60);
}

// The result carries wall-clock seconds, so its standardHour is the wall-clock hour; calling hour
// on it can add the daylight hour a second time.
CmTime CmTime::localTime() const
{
    const int64 wall = int64(seconds) + (isDST() ? kDaylightHour : 0);
    return CmTime(wall <= kMaxSeconds ? static_cast<uint32>(wall) : seconds);
}

int32 CmTime::hour() const
{
    // Added in 64 bits, so the last hour of the count does not wrap.
    const int64 wall = int64(seconds) + (isDST() ? kDaylightHour : 0);
    return static_cast<int32>(wall % kSecondsPerDay / 3600);
}

int32 CmTime::minute() const
{
    const int64 wall = int64(seconds) + (isDST() ? kDaylightHour : 0);
    return static_cast<int32>(wall % 3600 / 60);
}

CmDate CmTime::date() const
{
    const int64 wall = int64(seconds) + (isDST() ? kDaylightHour : 0);
    return CmDate(static_cast<uint32>(wall / kSecondsPerDay + CmDate::kEpochDay));
}

bool CmTime::isDST() const
{
    return inDaylightSaving(seconds);
}

CmTime CmTime::beginDST(int32 year)
{
    const int64 moment = findTransition(year, true);
    return CmTime(moment >= 0 && moment <= kMaxSeconds ? static_cast<uint32>(moment) : 0);
}

CmTime CmTime::endDST(int32 year)
{
    const int64 moment = findTransition(year, false);
    return CmTime(moment >= 0 && moment <= kMaxSeconds ? static_cast<uint32>(moment) : 0);
}

bool CmTime::setNow()
{
    CivilDateTime now;
    bool summer = false;
    // Without the clock, the first second of the C library's epoch.
    if (!LocalTime::now(now, summer) && !LocalTime::fromUtc(1, now, summer))
        return false;
    // The summer flag goes unused because setDateTime works out the daylight hour from the date
    // and time.
    return setDateTime(CmDate(now.day, now.month, now.year), now.hour, now.minute, now.second);
}

bool CmTime::fromUTCDateTime(int64 utcSeconds)
{
    CivilDateTime local;
    bool summer = false;
    if (!LocalTime::fromUtc(utcSeconds, local, summer))
        return false;
    return setDateTime(CmDate(local.day, local.month, local.year), local.hour, local.minute, local.second);
}

bool CmTime::toString(FString& text, bool withSeconds) const
{
    CivilDateTime fields;
    date().getMonthDayYear(fields.month, fields.day, fields.year);
    fields.hour = hour();
    fields.minute = minute();
    fields.second = second();
    CmDateText::format(fields, CmDateText::Part::Time,
                       withSeconds ? tw::platform::DateStyle::Medium : tw::platform::DateStyle::Short, text);
    return true;
}

bool CmTime::fromString(const char* text)
{
    using tw::platform::DateStyle;
    for (DateStyle style : {DateStyle::Short, DateStyle::Medium, DateStyle::Long, DateStyle::Full}) {
        CivilDateTime fields;
        if (!CmDateText::parse(text, CmDateText::Part::Time, style, fields))
            continue;
        // The date 1 January 1970 is taken to mean a text without a date, so 07:30 is stored as
        // 27000 seconds, with no daylight correction.
        if (fields.year == 1970 && fields.month == 1 && fields.day == 1) {
            seconds = static_cast<uint32>(fields.hour * 3600 + fields.minute * 60 + fields.second);
            return true;
        }
        return setDateTime(CmDate(fields.day, fields.month, fields.year), fields.hour, fields.minute,
                           fields.second);
    }
    return false;
}

void CmTime::toDurationText(FString& text, bool dropSeconds) const
{
    UFormatedValue::formatDurationWords(seconds, dropSeconds, text);
}

const char* CmTime::unitWord(int32 unit, bool singular)
{
    switch (unit) {
    case kHourUnit:
        return singular ? kTextHour.getText() : kTextHours.getText();
    case kMinuteUnit:
        return singular ? kTextMinute.getText() : kTextMinutes.getText();
    default:
        return singular ? kTextSecond.getText() : kTextSeconds.getText();
    }
}
