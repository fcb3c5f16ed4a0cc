// Feeds arbitrary bytes, as a "KeyCommands" XML document, to the command
// manager's attribute restore (macros on and off): only attribute sets and
// texts may be built, the restore reads up to the first element without a
// name and keeps what it read, the table stays sound and the manager can be
// stored again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KeyCommandsFuzzSupport.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "io/FMemoryStream.h"

namespace {

bool documentClasses(const char* name)
{
    for (const char* allowed : {"FAttributes", "CmString"})
        if (std::strcmp(name, allowed) == 0)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (!fuzzInput(data, size, bytes))
        return 0;
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    auto* set = new FAttributes;
    {
        FXmlArchive reader(&source, false);
        reader.setClassFilter(documentClasses);
        if (!reader.read("KeyCommands", *set)) {
            set->release();
            return 0;
        }
    }
    for (const bool macros : {false, true}) {
        GCommandManager* manager = makeFuzzManager(macros);
        set->rewindAllLists();
        if (!manager->restoreAttributes(*set))
            __builtin_trap();
        checkFuzzManager(manager);
        FAttributes again;
        if (!manager->storeAttributes(again))
            __builtin_trap();
        releaseFuzzManager(manager);
    }
    set->release();
    return 0;
}
