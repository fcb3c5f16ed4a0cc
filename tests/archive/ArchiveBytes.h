#pragma once
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "archive/FNewArchive.h"
#include "core/CmObject.h"
#include "io/FMemoryStream.h"

// Helpers for tests of binary archive forms: the bytes an FNewArchive writes
// for some objects, a reader over given bytes, and an owning reference holder
// for the objects a reader hands out.
namespace archivetest {

using Bytes = std::vector<uint8>;

struct Releaser
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};
template <typename T = CmObject>
using Ref = std::unique_ptr<T, Releaser>;

inline Bytes contentOf(const FMemoryStream& stream)
{
    const uint8* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// The archive of the objects, one writeObject each; empty when a write failed.
inline Bytes archiveOf(std::initializer_list<CmObject*> objects)
{
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    for (CmObject* object : objects)
        if (!archive.writeObject(object))
            return {};
    return contentOf(stream);
}

// A reading archive over a copy of the bytes.
class Reader
{
public:
    explicit Reader(const Bytes& bytes)
        : copy(bytes.empty() ? Bytes(1) : bytes), stream(copy.data(), int32(bytes.size()))
    {
        archive = std::make_unique<FNewArchive>(&stream, false);
    }
    template <typename T = CmObject>
    Ref<T> read(const char* className = nullptr)
    {
        return Ref<T>(static_cast<T*>(archive->readObject(className)));
    }
    FNewArchive& operator*() { return *archive; }
    FNewArchive* operator->() { return archive.get(); }
    int64 position() { return stream.tell(); }
    // Destroys the archive, which lets go of the references it held.
    void finish() { archive.reset(); }

private:
    Bytes copy;
    FMemoryStream stream;
    std::unique_ptr<FNewArchive> archive;
};

// Writes the object, reads it back and answers the copy; the bytes of both
// writes in first and second.
inline Ref<> roundTrip(CmObject* object, Bytes& first, Bytes& second)
{
    first = archiveOf({object});
    Reader reader(first);
    Ref<> copy = reader.read();
    reader.finish();
    second = copy ? archiveOf({copy.get()}) : Bytes();
    return copy;
}

}  // namespace archivetest
