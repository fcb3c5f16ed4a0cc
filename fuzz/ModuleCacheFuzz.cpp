// Feeds arbitrary bytes to the component registry's module cache as the
// settings document holds it: every group the document yields (read as the
// settings pool reads it) is taken as a module's cached description (vendor,
// flags and the class records) into a registry of this run's own.
#include <cstddef>
#include <cstdint>

#include "FuzzSettings.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmLinkedList.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "io/FNPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto* document = new FAttributes;
    const bool read = readPoolDocument(data, size, *document);
    auto* pool = new FDefaultPool;
    if (read)
        pool->restoreAttributes(*document);
    document->release();

    auto* registry = new FComponentRegistry;
    FNPath path("/nonexistent/Components/Fuzz.bundle", FPath::kFolder);
    auto* module = new FModule(&path);
    CmLinkedListIterator walk(&pool->getGroups());
    while (CmObject* group = walk.next())
        registry->restoreModuleInfo(static_cast<FDefaults*>(group), module);
    module->release();
    delete registry;
    pool->release();
    return 0;
}
