#pragma once
#include "core/FUnknown.h"

// The role a port plays for its device (for example which channel of an audio
// bus it carries), as a C string. A port that does not answer this interface
// has an empty role. Port descriptors store the role and, for audio ports,
// match a port by it when its names have changed.
class IPortRole : public FUnknown
{
public:
    virtual const char* getRole() = 0;

    static const FUID iid;

protected:
    ~IPortRole() = default;
};
