#pragma once
// Looks up the MIDI source socket of an endpoint by its display name, as the
// application finds its stored port: through a query of the port registry;
// delivers the set-up changes the MIDI layer posted. Main thread only.
#include "containers/CmArray.h"
#include "core/FDependencies.h"
#include "core/FString.h"
#include "devices/PPort.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "platform/window/EventManager.h"

namespace miditest {

// The registered system MIDI output named so, or null.
inline PPort* findMidiSource(const char* name)
{
    PPortQuery query(PPortQuery::kOutputs, "midi");
    query.includeSubtype("system");
    CmArray ports(0, 10);
    PPortRegistry::instance()->collectPorts(query, ports);
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port->getSystemNameString().compareString(FString(name), 0) == 0)
            return port;
    }
    return nullptr;
}

// The set-up changes the MIDI layer posted to the main thread, and the
// changes they cause, delivered as the event loop would.
inline void settleMidiChanges()
{
    tw::platform::EventRef event = nullptr;
    while (tw::platform::receiveNextEvent({}, tw::platform::kEventDurationNoWait, tw::platform::EventPull::Remove,
                                          &event) == tw::platform::noErr) {
        tw::platform::sendEventToEventTarget(event, tw::platform::getEventDispatcherTarget());
        event->release();
    }
    FDependencies::instance()->deliverDeferredChanges(nullptr);
}

}  // namespace miditest
