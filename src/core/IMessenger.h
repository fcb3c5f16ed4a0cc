#pragma once
#include "core/FUnknown.h"

class IMessage;

// The messenger as components see it: postMessage queues a message for the
// receiver and takes over the caller's reference to it (messages that are not
// the framework's own are ignored); the main thread delivers it later.
// removeMessages drops the receiver's pending messages (only those with the
// filter's id when a filter is given). Any thread may call these.
class IMessenger : public FUnknown
{
public:
    virtual void postMessage(FUnknown* receiver, IMessage* message) = 0;
    virtual void removeMessages(FUnknown* receiver, IMessage* filter) = 0;
    virtual bool hasMessages(FUnknown* receiver) = 0;

    static const FUID iid;

protected:
    ~IMessenger() = default;
};
