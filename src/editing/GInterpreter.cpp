#include "editing/GInterpreter.h"

// Out of line so that the interface's type information lives in one place.
GInterpreter::~GInterpreter() = default;
