// Feeds arbitrary bytes to the settings pool as its document: what reads
// whole is applied to a pool as loading does; what does not is salvaged as
// loading does (the entries read before the damage are applied). The pool
// must then store itself again. The first byte picks the path, which from
// time to time is the real one through the settings folder, with the rest
// after a 0xFF byte as the document's backup.
#include <cstddef>
#include <cstdint>

#include "FuzzSettings.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "core/FMessenger.h"

namespace {

void loadFromFiles(FDefaultPool& pool, const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = splitInput(data, size, 2);
    writeSettingsFile("Defaults.xml", parts[0]);
    if (parts[1].empty())
        removeSettingsFile("Defaults_old.xml");
    else
        writeSettingsFile("Defaults_old.xml", parts[1]);
    pool.load();
    removeSettingsFile("Defaults_damaged.xml");
    // The file system's change notices wait for a main loop.
    FMessenger::instance()->processMessages();
}

void loadFromMemory(FDefaultPool& pool, const uint8_t* data, size_t size)
{
    auto* document = new FAttributes;
    const bool whole = readPoolDocument(data, size, *document);
    if (whole || document->countEntries() > 0)
        pool.restoreAttributes(*document);
    document->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* pool = new FDefaultPool;
    if ((data[0] & 0x1F) == 0)
        loadFromFiles(*pool, data + 1, size - 1);
    else
        loadFromMemory(*pool, data + 1, size - 1);
    auto* form = new FAttributes;
    pool->storeAttributes(*form);
    form->release();
    pool->release();
    return 0;
}
