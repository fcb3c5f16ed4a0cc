/*
 * Holds one process-wide version number: the built-in default applies until a nonzero one is set,
 * and zero restores it.
 */
#include "platform/system/SystemVersion.h"

namespace tw::platform {
namespace {

constexpr uint32_t kDesktopLookVersion = 0x1040;
uint32_t chosenSystemVersion = 0;

}  // namespace

uint32_t getSystemVersion()
{
    return chosenSystemVersion != 0 ? chosenSystemVersion : kDesktopLookVersion;
}

void setSystemVersion(uint32_t version)
{
    chosenSystemVersion = version;
}

}  // namespace tw::platform
