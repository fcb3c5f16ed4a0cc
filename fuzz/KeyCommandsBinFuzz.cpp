// Feeds arbitrary bytes, as the older binary file "Key Commands.bin", to the
// command manager's archive reader: a damaged record ends the reading with
// the alert, what came before it stays, and the table stays sound.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KeyCommandsFuzzSupport.h"
#include "archive/FNewArchive.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (!fuzzInput(data, size, bytes))
        return 0;
    GCommandManager* manager = makeFuzzManager(false);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    const int32 alerts = UAlert::countAlerts();
    bool read = false;
    {
        FNewArchive archive(&source, false);
        read = manager->readArchive(archive);
    }
    if (!read && (UAlert::countAlerts() != alerts + 1 ||
                  std::strcmp(UAlert::getLastMessage(), "Could not read keycommands") != 0))
        __builtin_trap();
    checkFuzzManager(manager);
    releaseFuzzManager(manager);
    return 0;
}
