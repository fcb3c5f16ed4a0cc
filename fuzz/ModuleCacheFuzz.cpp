// Feeds arbitrary bytes to the component registry's module cache as the
// settings document holds it: every group the document yields (read as the
// settings pool reads it) is taken as a module's cached description (vendor,
// flags and the class records) into a registry of this run's own.
#include <cstddef>
#include <cstdint>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "archive/FXmlArchive.h"
#include "containers/CmLinkedList.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
    auto* document = new FAttributes;
    bool read = false;
    {
        FXmlArchive archive(&input, false);
        archive.setClassFilter(FDefaultPool::isObjectClassAllowed);
        read = archive.read(FDefaultPool::kDocumentName, *document);
    }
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
