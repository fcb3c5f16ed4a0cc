// The shared body of the object-archive fuzz targets: up to 16 objects are
// read from the bytes, and while the reading archive still holds them (its
// containers may borrow from it) they are written back through a writing
// archive of the same kind, which walks every reference the reader built.
#pragma once

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FArchive.h"
#include "core/CmObject.h"
#include "io/FMemoryStream.h"

template <class Archive>
int readAndWriteBackObjects(const uint8_t* data, size_t size)
{
    // Owning cycles (an object that holds itself through a back-reference)
    // are legal data and live forever under reference counting; they are not
    // the leaks sought.
    __lsan::ScopedDisabler cyclesAreNotLeaks;
    FMemoryStream source(const_cast<uint8_t*>(data), static_cast<int32>(size));
    std::vector<CmObject*> objects;
    {
        Archive reader(&source, false);
        for (int round = 0; round < 16 && source.tell() < source.getSize(); ++round) {
            CmObject* object = reader.readObject(nullptr);
            if (object)
                objects.push_back(object);
            if (reader.getError() != FArchive::kNoError)
                break;
        }
        FMemoryStream sink;
        Archive writer(&sink, true);
        for (CmObject* object : objects)
            writer.writeObject(object);
        for (CmObject* object : objects)
            object->release();
    }
    return 0;
}
