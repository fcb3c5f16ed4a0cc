#pragma once
#include "core/FUID.h"

// The interface identifiers of the device model, in one table so that every
// unit of the device layer (and every component) agrees on them. Each is
// constant-initialised, so any unit's static initialiser may compare with
// them. Each interface class keeps its own static iid with the same words;
// the device tests check that every one of them agrees with this table.
namespace PDeviceInterfaceIds {
extern const FUID portRole;         // IPortRole
extern const FUID eventOwner;       // the interface of an event's owner
extern const FUID connector;        // IConnector
extern const FUID deviceNode1;      // first device-node interface (IDevice or IDevice2)
extern const FUID deviceNode2;      // second device-node interface
extern const FUID port;             // IPort
extern const FUID soloModeHandler;  // ISoloModeHandler
extern const FUID deviceList1;      // first device-list interface (IDeviceList or IDeviceList2)
extern const FUID deviceList2;      // second device-list interface
extern const FUID playbackObject;   // IPlaybackObject
extern const FUID portRegistry;     // IPortRegistry
}  // namespace PDeviceInterfaceIds
