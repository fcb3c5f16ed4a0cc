#pragma once
#include <atomic>

// Whether this run is a ReWire slave: the result of the ReWire engine's open
// at start-up, fixed for the rest of the run. Start-up sets it once; the host
// callback reads it on whatever thread a plug-in calls from, hence atomic.
// TODO: the ReWire engine and the application's start-up own and set it once
// they exist; until then it stays false (stand-alone).
inline std::atomic<bool> gRewireSlaveMode{false};
