#pragma once
#include "core/FTypes.h"

// The process-wide count of live interface objects that are not framework
// objects (result holders and the like handed to components): their
// constructors increment it, their destructors decrement it. Nothing depends on
// the value; it shows leaks in tests. Atomic: any thread may change it.
void incrementInstanceCount();
void decrementInstanceCount();
int32 getInstanceCount();
