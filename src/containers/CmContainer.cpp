#include "containers/CmContainer.h"

// TODO: being written (container base).
