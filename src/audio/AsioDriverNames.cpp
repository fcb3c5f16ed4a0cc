/*
 * Keeps the current driver by its name and looks its position up again whenever it is asked for,
 * since positions in the device list can shift. Loading refreshes the count, walks the names until
 * one matches, remembers that entry and then selects its device. Lookups by index go through
 * getName, which asks the driver layer afresh on each call.
 */
#include "audio/AsioDriverNames.h"

#include <cstring>

#include "audio/AsioInterface.h"

AsioDriverNames* AsioDriverNames::instance = nullptr;

AsioDriverNames::AsioDriverNames()
{
    refresh();
    if (count < 0)
        count = 0;
}

AsioDriverNames* AsioDriverNames::createInstance()
{
    if (!instance)
        instance = new AsioDriverNames();
    return instance;
}

void AsioDriverNames::deleteInstance()
{
    delete instance;
    instance = nullptr;
}

void AsioDriverNames::refresh()
{
    // Zero or a negative error code leaves the previous count in place.
    const int32 n = getHalDeviceCount();
    if (n > 0)
        count = n;
}

bool AsioDriverNames::getName(int32 index, char* buffer) const
{
    buffer[0] = 0;
    if (index < 0)
        return false;
    // One zeroed byte lies past the 32 offered to the driver layer, so a full-length name stays
    // terminated.
    char name[kNameLength + 1] = {};
    if (getHalDeviceName(index, name, kNameLength) != 0)
        return false;
    std::memcpy(buffer, name, kNameLength + 1);
    return true;
}

int32 AsioDriverNames::getNames(char** names, int32 max) const
{
    int32 n = 0;
    while (n < max && getName(n, names[n]))
        ++n;
    return n;
}

bool AsioDriverNames::getCurrentName(char* buffer) const
{
    buffer[0] = 0;
    if (currentIndex < 0)
        return false;
    std::memcpy(buffer, currentName, kNameLength + 1);
    return true;
}

int32 AsioDriverNames::getCurrentIndex() const
{
    if (currentIndex < 0)
        return -1;
    char candidate[kNameLength + 1];
    // The remembered position is tried first, which avoids the search while the list is unchanged.
    if (getName(currentIndex, candidate) && std::strcmp(candidate, currentName) == 0)
        return currentIndex;
    for (int32 i = 0; i < 255 && getName(i, candidate); ++i)
        if (std::strcmp(candidate, currentName) == 0)
            return i;
    return -1;
}

bool AsioDriverNames::loadDriver(const char* name)
{
    refresh();
    char candidate[kNameLength + 1];
    for (int32 i = 0; i < 255; ++i) {
        if (!getName(i, candidate))
            break;
        // Compares at most 32 characters, so a longer name matches on its first 32.
        if (std::strncmp(candidate, name, kNameLength) == 0) {
            currentIndex = i;
            std::memcpy(currentName, candidate, kNameLength + 1);
            return selectHalDevice(i) == 0;
        }
    }
    return false;
}

bool loadAsioDriver(const char* name)
{
    return AsioDriverNames::createInstance()->loadDriver(name);
}
