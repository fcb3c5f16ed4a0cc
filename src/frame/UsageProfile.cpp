/*
 * Turns usage records into single marked strings and back, and moves a whole list of them to and
 * from an attribute store. Storing writes the application's title and version, then one string for
 * each record and the sum of the counts. Restoring parses those strings and appends the records to
 * the list the profiler was given, after whatever it already holds. Both directions depend on the
 * same two markers and the same list name, so a change to either makes stored profiles unreadable.
 */
#include "frame/UsageProfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "frame/UApplication.h"

namespace {

constexpr const char* kProfilesList = "Profiles";

// The leading decimal number of text, held to the 32-bit range; 0 when
// there is none.
int32 readProfileCount(const char* text)
{
    errno = 0;
    char* end = nullptr;
    // strtoll skips leading blanks, stops at the first character that is no digit and saturates on
    // overflow, so the range checks below cover huge numbers too: "12abc" gives 12 and
    // "9999999999" gives 2147483647.
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (value > std::numeric_limits<int32>::max())
        return std::numeric_limits<int32>::max();
    if (value < std::numeric_limits<int32>::min())
        return std::numeric_limits<int32>::min();
    return static_cast<int32>(value);
}

}  // namespace

// ---- UsageProfile --------------------------------------------------------------------------------

UsageProfile::UsageProfile(const char* name, const char* key, int32 count)
    : name(name ? name : ""), key(key ? key : ""), count(count)
{
}

CmObject* UsageProfile::clone() const
{
    return new UsageProfile(*this);
}

void UsageProfile::addCount(int32 n)
{
    // Compared before adding: a signed sum past the maximum is undefined.
    if (n <= 0 || count > std::numeric_limits<int32>::max() - n)
        return;
    // With a count of 2147483640, adding 7 reaches the maximum exactly, while adding 10 changes
    // nothing.
    count += n;
}

// ---- UsageProfiler -------------------------------------------------------------------------------

CmObject* UsageProfiler::clone() const
{
    // The copy points to the same list; no records are duplicated.
    return new UsageProfiler(*this);
}

FString UsageProfiler::makeProfileString(const UsageProfile& record)
{
    // Key "GCommandFire-Edit", name "Undo" and count 3 give
    // "GCommandFire-Edit-//A//-Undo-//B//-3".
    FString text(record.getKey());
    text.append(kKeyMarker);
    text.append(record.getName());
    text.append(kNameMarker);
    FString count;
    count.format("%d", static_cast<int>(record.getCount()));
    text.append(count.text());
    return text;
}

UsageProfile* UsageProfiler::parseProfileString(const char* text)
{
    if (!text)
        return nullptr;
    const char* keyEnd = std::strstr(text, kKeyMarker);
    if (!keyEnd || keyEnd == text)
        return nullptr;
    const char* name = keyEnd + std::strlen(kKeyMarker);
    // The search starts behind the key marker, so a name marker inside the key is not mistaken for
    // the end of the name.
    const char* nameEnd = std::strstr(name, kNameMarker);
    if (!nameEnd || nameEnd == name)
        return nullptr;
    const FString key(text, static_cast<int32>(keyEnd - text));
    const FString nameText(name, static_cast<int32>(nameEnd - name));
    // A missing number does not drop the record: "K-//A//-N-//B//-" gives a record with count 0.
    return new UsageProfile(nameText.text(), key.text(), readProfileCount(nameEnd + std::strlen(kNameMarker)));
}

bool UsageProfiler::storeAttributes(FAttributes& attributes)
{
    UApplication* application = UApplication::getApplication();
    if (!application)
        return false;
    attributes.setString("Application Name", application->getTitle());
    attributes.setString("Application Version", application->getVersionText());
    // Summed in 64 bits, since a few large 32-bit counts would already overflow an int32.
    int64 total = 0;
    if (list) {
        for (int32 i = 0; i < list->getCount(); ++i) {
            auto* record = static_cast<UsageProfile*>(list->at(i));
            if (!record)
                continue;
            attributes.appendString(kProfilesList, makeProfileString(*record).text());
            total += record->getCount();
        }
    }
    attributes.setInt("Total Actions", total);
    return true;
}

bool UsageProfiler::restoreAttributes(FAttributes& attributes)
{
    const int32 count = attributes.countList(kProfilesList);
    attributes.resetList(kProfilesList);
    for (int32 i = 0; i < count; ++i) {
        FString text;
        if (!attributes.nextString(kProfilesList, text))
            continue;
        UsageProfile* record = parseProfileString(text.text());
        if (!record)
            continue;
        // The record arrives with one reference. It is given back here when there is no list or
        // the list refuses the record; otherwise it stays with the list.
        if (!list || !list->append(record))
            record->release();
    }
    return true;
}
