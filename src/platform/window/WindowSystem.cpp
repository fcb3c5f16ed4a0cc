// The choice of the window backend.
#include "platform/window/WindowSystem.h"

#include "platform/window/WindowInternals.h"

namespace tw::platform {

WindowBackendKind selectedWindowBackend()
{
    // TODO: answer X11 when DISPLAY is set and TONEWRIGHT_PLATFORM is not
    // "headless", once the X11 backend exists; until then every process is headless.
    return WindowBackendKind::Headless;
}

WindowBackend& windowBackend()
{
    // TODO: the X11 backend, when selectedWindowBackend() answers X11.
    return headlessWindowBackend();
}

}  // namespace tw::platform
