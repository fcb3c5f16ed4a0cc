/*
 * Hands a URL to xdg-open, refusing text with a leading dash, which would read as an option.
 */
#include "platform/system/OpenUrl.h"

#include "platform/system/ProcessLaunch.h"

namespace tw::platform {

bool openUrlWithDefaultHandler(const char* url)
{
    if (!url || !url[0] || url[0] == '-')
        return false;
    int32 processId = 0;
    return launchProcess({"xdg-open", url}, true, processId);
}

}  // namespace tw::platform
