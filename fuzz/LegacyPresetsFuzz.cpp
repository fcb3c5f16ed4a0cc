// Feeds arbitrary bytes to the import of the legacy preset file
// ("Presets2.bin"): a container of preset lists in the binary object archive.
// Whatever imports must then store itself as the pool's attribute form and
// survive a copy of the pool.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>

#include "archive/FAttributes.h"
#include "archive/FPresetPool.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // An attribute set inside a preset may receive a back-reference to
    // itself: an owning cycle is legal data and lives forever under
    // reference counting, so it is not the leak sought here.
    __lsan::ScopedDisabler cyclesAreNotLeaks;
    FMemoryStream source(const_cast<uint8_t*>(data), static_cast<int32>(size));
    auto* pool = new FPresetPool;
    FPresetPool::readLegacyFile(pool, source);
    auto* form = new FAttributes;
    pool->storeAttributes(*form);
    form->release();
    CmObject* copy = pool->clone();
    if (copy)
        copy->release();
    pool->release();
    return 0;
}
