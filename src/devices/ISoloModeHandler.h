#pragma once
#include "core/FUnknown.h"

// The solo mode as components see it (offered by FHostClasses under
// ISoloModeHandler::iid; the face of the global solo manager, not a new
// object). Modes: 1 normal, 2 exclusive, 3 solo safe. Main thread.
class ISoloModeHandler : public FUnknown
{
public:
    virtual void setSoloMode(int32 mode) = 0;
    virtual int32 getSoloMode() = 0;

    static const FUID iid;

protected:
    ~ISoloModeHandler() = default;
};
