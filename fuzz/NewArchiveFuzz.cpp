// Feeds arbitrary bytes to the binary object archive as an object graph: up
// to 16 objects are read, and while the reading archive still holds them
// (mode 0 containers borrow from it) they are written back through a writing
// archive, which walks every reference the reader built.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FNewArchive.h"
#include "core/CmObject.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Owning cycles (an owning array that holds itself) are legal data and
    // live forever under reference counting; they are not the leaks sought.
    __lsan::ScopedDisabler cyclesAreNotLeaks;
    FMemoryStream source(const_cast<uint8_t*>(data), static_cast<int32>(size));
    std::vector<CmObject*> objects;
    {
        FNewArchive reader(&source, false);
        for (int round = 0; round < 16 && source.tell() < source.getSize(); ++round) {
            CmObject* object = reader.readObject(nullptr);
            if (object)
                objects.push_back(object);
            if (reader.getError() != FArchive::kNoError)
                break;
        }
        FMemoryStream sink;
        FNewArchive writer(&sink, true);
        for (CmObject* object : objects)
            writer.writeObject(object);
        for (CmObject* object : objects)
            object->release();
    }
    return 0;
}
