#pragma once
#include <atomic>

// Whether this run is a ReWire slave: the result of the ReWire engine's open
// at the application's start-up, fixed for the rest of the run (false, the
// stand-alone mode, until then). Start-up sets it once; the host callback
// reads it on whatever thread a plug-in calls from, hence atomic.
inline std::atomic<bool> gRewireSlaveMode{false};
