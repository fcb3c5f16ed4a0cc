// Feeds arbitrary bytes to the import of the legacy binary settings file
// ("<application> Defaults" in the settings folder): its groups join the pool
// and its auto-saver block waits for the auto-savers. The pool must then
// store itself again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSettings.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "frame/UController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::string name = std::string(UController::getApplicationTitle().text()) + " Defaults";
    writeSettingsFile(name.c_str(), std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    auto* pool = new FDefaultPool;
    pool->readLegacyDefaults(data[0] % 8);
    pool->finishLoading();
    auto* form = new FAttributes;
    pool->storeAttributes(*form);
    form->release();
    pool->release();
    return 0;
}
