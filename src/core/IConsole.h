#pragma once
#include "core/FUnknown.h"

// The console as components see it: deferWrite queues a text that the
// console writes on the main thread when the messenger delivers it (at once
// when there is no messenger). Any thread; answers 0.
class IConsole : public FUnknown
{
public:
    virtual int32 deferWrite(const char* text) = 0;

    static const FUID iid;

protected:
    ~IConsole() = default;
};
