#pragma once
#include "core/FUnknown.h"

// The application's splash text, which tells the user what start-up is
// doing. Main thread.
class ISplashDisplay : public FUnknown
{
public:
    virtual int32 setSplashText(const char* text) = 0;

    static const FUID iid;

protected:
    ~ISplashDisplay() = default;
};
