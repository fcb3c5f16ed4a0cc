/*
 * Passes positive process ids on to the window backend, and refuses others.
 */
#include "platform/window/ProgramWindows.h"

#include "platform/window/WindowInternals.h"

namespace tw::platform {

bool activateProgramWindows(int32 processId)
{
    return processId > 0 && windowBackend().activateProgramWindows(processId);
}

}  // namespace tw::platform
