#pragma once
#include <atomic>
#include <vector>

#include "core/FTypes.h"
#include "platform/audio/AudioHardware.h"

// The audio devices as the host sees them: one entry per device with its
// display name (the driver name, at most 31 characters), full name and
// manufacturer. Duplicate names are numbered "A (1)", "A (2)", ...; a built-in
// device is "Built-in Audio"; a long name keeps its numbered tail behind
// "...". The hardware's device-list notification marks the list changed (and
// asks the host for a reset); it is rebuilt when next consulted.
// One process-wide instance (instance()); rebuilt and read on the host's
// thread; the notification only sets the changed flag.
class HALAudioDeviceList
{
public:
    struct Entry
    {
        tw::platform::AudioObjectId device = 0;
        char displayName[32] = {};
        char fullName[128] = {};
        char manufacturer[128] = {};
    };

    static HALAudioDeviceList& instance();

    HALAudioDeviceList();
    ~HALAudioDeviceList();

    bool isChanged() const { return changed.load(std::memory_order_acquire); }
    void markChanged() { changed.store(true, std::memory_order_release); }
    int32 getCount() const { return static_cast<int32>(entries.size()); }
    const Entry* getEntry(int32 index) const;
    const Entry* find(const char* displayName) const;
    bool rebuild();

    // Applies the numbering of equal names and cuts the display names.
    static void nameEntries(std::vector<Entry>& entries);
    static void makeDisplayName(const char* fullName, char (&displayName)[32]);

    static tw::platform::AudioStatus hardwareListener(tw::platform::AudioPropertyCode code, void* clientData);

    HALAudioDeviceList(const HALAudioDeviceList&) = delete;
    HALAudioDeviceList& operator=(const HALAudioDeviceList&) = delete;

private:
    std::vector<Entry> entries;
    std::atomic<bool> changed{true};
};
