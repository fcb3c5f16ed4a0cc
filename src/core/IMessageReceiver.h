#pragma once
#include "core/FUnknown.h"

class IMessage;

// Implemented by components that receive messages from the messenger: notify
// is called on the delivering thread (the main thread) with a message the
// receiver must not release or keep without taking a reference. The result is
// the receiver's own; delivery does not use it.
class IMessageReceiver : public FUnknown
{
public:
    virtual int32 notify(IMessage* message) = 0;

    static const FUID iid;

protected:
    ~IMessageReceiver() = default;
};
