#pragma once
#include "core/FTypes.h"

// The host's list of driver names (the driver layer's device display names,
// at most 32 characters) and of the current driver. One process-wide
// instance: created by the first AsioSetup or loadAsioDriver, deleted by the
// AsioSetup destructor. loadDriver makes a name current and selects that
// device in the driver layer; a name not listed fails and leaves the current
// driver as it was. The current driver is kept by its name: when devices come
// or go, the list's indexes move, and the current index follows the name (-1
// while the device is gone). User-interface thread.
class AsioDriverNames
{
public:
    static constexpr int32 kNameLength = 32;

    AsioDriverNames();

    static AsioDriverNames* getInstance() { return instance; }
    static AsioDriverNames* createInstance();  // the existing one when there is one
    static void deleteInstance();

    int32 getCount() const { return count; }
    // Where the current driver's name is in the list now; -1 without one.
    int32 getCurrentIndex() const;
    // buffer: at least kNameLength + 1 characters.
    bool getName(int32 index, char* buffer) const;
    int32 getNames(char** names, int32 max) const;
    bool getCurrentName(char* buffer) const;
    bool loadDriver(const char* name);
    void refresh();

private:
    static AsioDriverNames* instance;
    int32 count = 0;
    int32 currentIndex = -1;  // where the current name was when it was loaded
    char currentName[kNameLength + 1] = {};
};

// Makes the named driver current, creating the name list first when needed.
bool loadAsioDriver(const char* name);
