#pragma once
#include "core/FUID.h"

class CmObject;
class FUnknown;

// How the host finds its own framework object behind an interface pointer
// that came back from a component. Every CmObject answers a process-private
// identifier, made at random on first use, with itself (no reference added).
// Components never learn it from the framework's headers, so a component
// that answers the well-known all-zero identifier with an object of its own
// (or of another copy of the framework) is never taken for a host object.
// Any thread.
const FUID& hostObjectIid();

// The host's object behind the interface, lent; null for null and for any
// object the host did not make.
CmObject* findHostObject(FUnknown* unknown);

// As findHostObject, and only when the object is a kind of className.
CmObject* findHostObject(FUnknown* unknown, const char* className);
