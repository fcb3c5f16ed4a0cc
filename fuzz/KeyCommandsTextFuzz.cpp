// Feeds arbitrary bytes, as the older plain-text key-command file, to the
// import: a text refused for its first three lines changes nothing and says
// why; any other text is applied line by line and leaves a sound table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KeyCommandsFuzzSupport.h"
#include "commands/editor/GKeyCommandFiles.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (!fuzzInput(data, size, bytes))
        return 0;
    GCommandManager* manager = makeFuzzManager(false);
    const std::string before = fuzzKeyTable(manager);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    const int32 alerts = UAlert::countAlerts();
    if (!GKeyCommandFiles::importLegacyText(manager, source)) {
        const char* said = UAlert::getLastMessage();
        if (UAlert::countAlerts() != alerts + 1 || fuzzKeyTable(manager) != before ||
            (std::strcmp(said, "This is not a key commands file!") != 0 &&
             std::strcmp(said, "Can not import this version of key commands file!") != 0))
            __builtin_trap();
    }
    checkFuzzManager(manager);
    releaseFuzzManager(manager);
    return 0;
}
