#pragma once
#include "core/FUnknown.h"

// What a device detector tells about itself: the device category it serves,
// a free text (unused by the studio) and the kind of detection it does.
struct PDeviceDetectorInfo
{
    const char* category;
    const char* text;
    const char* kind;
};

// Interface of components of the category "Device Detection": after their
// initialize, the studio asks getInfo and, when category and kind fit, calls
// detect, which adds what it finds through IDeviceList2. Both answer 0 on
// success. Called on the main thread.
class IDeviceDetector : public FUnknown
{
public:
    virtual int32 detect() = 0;
    virtual int32 getInfo(PDeviceDetectorInfo* info) = 0;

    static const FUID iid;

protected:
    ~IDeviceDetector() = default;
};
