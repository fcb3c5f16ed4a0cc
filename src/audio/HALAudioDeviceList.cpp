/*
 * Keeps a snapshot of the hardware's audio devices and gives each a name that can be told apart in
 * 31 characters. The hardware's notification only sets a flag and asks for a reset, while rebuild
 * does the reading: it fetches the device ids, reads each device's texts, numbers equal names,
 * then cuts the display names. Numbering comes before cutting, so the number is part of the tail
 * that the cut preserves.
 */
#include "audio/HALAudioDeviceList.h"

#include <cstdio>
#include <cstring>

#include "audio/AsioInterface.h"
#include "audio/HALAudioDevice.h"

using namespace tw::platform;

HALAudioDeviceList& HALAudioDeviceList::instance()
{
    static HALAudioDeviceList list;
    return list;
}

HALAudioDeviceList::HALAudioDeviceList()
{
    addAudioHardwareListener(kAudioPropertyDevices, &hardwareListener, this);
}

HALAudioDeviceList::~HALAudioDeviceList()
{
    removeAudioHardwareListener(kAudioPropertyDevices, &hardwareListener, this);
}

const HALAudioDeviceList::Entry* HALAudioDeviceList::getEntry(int32 index) const
{
    // The pointer leads into the vector, so it holds only until the next rebuild; the same goes
    // for find.
    return index >= 0 && index < getCount() ? &entries[static_cast<size_t>(index)] : nullptr;
}

const HALAudioDeviceList::Entry* HALAudioDeviceList::find(const char* displayName) const
{
    for (const Entry& e : entries) {
        if (std::strcmp(e.displayName, displayName) == 0)
            return &e;
    }
    return nullptr;
}

AudioStatus HALAudioDeviceList::hardwareListener(AudioPropertyCode code, void* clientData)
{
    if (code == kAudioPropertyDevices) {
        static_cast<HALAudioDeviceList*>(clientData)->markChanged();
        requestDriverResetPromptly();
    }
    return kAudioOk;
}

bool HALAudioDeviceList::rebuild()
{
    // Cleared first, so a failed read leaves an empty list and the changed flag as it was.
    entries.clear();
    uint32 size = 0;
    bool writable = false;
    if (getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, &writable) != kAudioOk)
        return false;
    std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
    if (!ids.empty()) {
        size = static_cast<uint32>(ids.size() * sizeof(AudioObjectId));
        if (getAudioHardwareProperty(kAudioPropertyDevices, &size, ids.data()) != kAudioOk)
            return false;
        // The second call reports the size it really filled, which may be smaller if a device went
        // away in between.
        ids.resize(size / sizeof(AudioObjectId));
    }
    std::vector<Entry> fresh(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        Entry& e = fresh[i];
        e.device = ids[i];
        // Converted before numbering and cutting, so that both count Mac
        // Roman characters and never split one.
        if (!readDeviceText(ids[i], kAudioPropertyName, e.fullName) ||
            !readDeviceText(ids[i], kAudioPropertyManufacturer, e.manufacturer)) {
            std::snprintf(e.fullName, sizeof e.fullName, "%s", "Invalid Device");
        }
        uint32 transport = 0;
        uint32 transportSize = sizeof transport;
        if (getDeviceProperty(ids[i], 0, false, kAudioPropertyTransport, &transportSize, &transport) == kAudioOk &&
            transport == kAudioTransportBuiltIn)
            std::snprintf(e.fullName, sizeof e.fullName, "%s", "Built-in Audio");
    }
    nameEntries(fresh);
    entries = std::move(fresh);
    changed.store(false, std::memory_order_release);
    return true;
}

void HALAudioDeviceList::nameEntries(std::vector<Entry>& list)
{
    const int32 n = static_cast<int32>(list.size());
    // Each pass takes the last bearer of a name and numbers the earlier ones in order, then
    // itself. Three devices "A" become "A (1)" and "A (2)", then the last "A (3)"; the later
    // passes find no equals.
    for (int32 j = n - 1; j >= 0; --j) {
        char base[128];
        // A copy, because the entry itself is rewritten from it below.
        std::memcpy(base, list[static_cast<size_t>(j)].fullName, sizeof base);
        int32 matched = 0;
        for (int32 k = 0; k < j; ++k) {
            Entry& e = list[static_cast<size_t>(k)];
            if (std::strcmp(e.fullName, base) == 0)
                std::snprintf(e.fullName, sizeof e.fullName, "%.110s (%d)", base, ++matched);
        }
        if (matched > 0)
            std::snprintf(list[static_cast<size_t>(j)].fullName, sizeof base, "%.110s (%d)", base, matched + 1);
    }
    for (Entry& e : list)
        makeDisplayName(e.fullName, e.displayName);
}

void HALAudioDeviceList::makeDisplayName(const char* fullName, char (&displayName)[32])
{
    std::memset(displayName, 0, sizeof displayName);
    std::strncpy(displayName, fullName, 31);
    const int32 length = static_cast<int32>(std::strlen(fullName));
    if (length <= 31)
        return;
    // A long name keeps its distinguishing tail, "(2)" or "2.0", behind "...".
    int32 pos = 30;
    // Copies digits, dots and parentheses from the end of the name to the end of the field, until
    // another character stops it. For a long name ending in "Output (2)", "(2)" lands at 28 to 30
    // and the dots at 25 to 27, after the first 25 characters. A tail of 22 such characters ends
    // the loop with no dots.
    for (int32 i = length - 1; i >= 0 && pos > 8; --i) {
        const char c = fullName[i];
        if ((c >= '0' && c <= '9') || c == '.' || c == '(' || c == ')') {
            displayName[pos--] = c;
        } else {
            displayName[pos] = displayName[pos - 1] = displayName[pos - 2] = '.';
            break;
        }
    }
}
