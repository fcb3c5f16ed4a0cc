/*
 * Serves a component's resources as read-only memory streams. Opening a path asks the component
 * twice through readResource, first for the size without a buffer and then for the bytes; the file
 * size query uses the first step alone. Without a resource interface, opening fails and sizes are
 * 0. Each instance, copies included, owns one reference on that interface until it ends.
 */
#include "gui/values/UPlugFileSys.h"

#include "gui/values/IPlugGuiProvider.h"
#include "io/FMemoryStream.h"
#include "io/FPath.h"

constinit const FUID IPlugResources::iid(0x4B99140E, 0x67E44D4C, 0xA93F8F4F, 0xCEE79F70);

namespace {

FString pathText(FPath* path)
{
    FString text;
    if (path)
        path->getFullPath(text);
    return text;
}

}  // namespace

UPlugFileSys::UPlugFileSys(IPlugResources* resourceInterface) : resources(resourceInterface)
{
}

UPlugFileSys::UPlugFileSys(const UPlugFileSys& other) : FFileSystem(other), resources(other.resources)
{
    if (resources)
        resources->addRef();
}

UPlugFileSys::~UPlugFileSys()
{
    if (resources)
        resources->release();
}

CmObject* UPlugFileSys::clone() const
{
    return new UPlugFileSys(*this);
}

int32 UPlugFileSys::resourceSize(const FString& path)
{
    // With a null buffer readResource is asked for the size only; -1 keeps a failed call apart
    // from an empty resource, which gives 0.
    int32 size = 0;
    if (!resources || resources->readResource(path.text(), nullptr, &size) != 0)
        return -1;
    return size;
}

FStream* UPlugFileSys::openForRead(FPath* path, int32 mode, int32*)
{
    // Mode 5 passes, since no bit is left outside 1 and 4, while mode 2 is refused.
    if (!resources || (mode & ~(1 | 4)) != 0)
        return nullptr;
    const FString text = pathText(path);
    const int32 size = resourceSize(text);
    if (size <= 0 || size > kMaxResourceSize)
        return nullptr;
    auto* stream = new FMemoryStream;
    // One byte more than the component reported, so a component that
    // writes a terminating zero stays inside the block.
    stream->setSize(int64(size) + 1);
    if (!stream->isOk() || !stream->getData()) {
        stream->release();
        return nullptr;
    }
    // With 100 reported the block has 101 bytes; a second answer of 40 leaves a stream of 40,
    // while 0 or 150 leaves 100.
    int32 read = size;
    if (resources->readResource(text.text(), stream->getData(), &read) != 0) {
        stream->release();
        return nullptr;
    }
    // The content is what the component said it copied, never more than
    // the block it was given.
    stream->setSize(read > 0 && read < size ? read : size);
    stream->rewind();
    return stream;
}

bool UPlugFileSys::closeStream(FStream* stream)
{
    if (!stream || !resources || !stream->isKindOf("FMemoryStream"))
        return false;
    stream->release();
    return true;
}

bool UPlugFileSys::fileExists(FPath*)
{
    return true;
}

int64 UPlugFileSys::getFileSize(FPath* path)
{
    if (!resources)
        return 0;
    return std::max<int32>(resourceSize(pathText(path)), 0);
}

int64 UPlugFileSys::getStreamSize(FStream* stream)
{
    return stream && stream->isKindOf("FMemoryStream") ? static_cast<FMemoryStream*>(stream)->getSize() : 0;
}
