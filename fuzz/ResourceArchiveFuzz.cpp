// Opens arbitrary bytes as a resource archive over a memory stream, walks
// its tree through the file-system iterators and reads every entry to its
// end, as skin loading does with a skin that comes as a resource. The zlib
// engine (its code built into the target) is registered under its class, so
// archives that name it get their packed entries unpacked too.
#include <cstddef>
#include <cstdint>

#include "archive/FCompressionEngine.h"
#include "archive/FResourceArchive.h"
#include "core/CmDelegatingUnknown.h"
#include "core/FComponentRegistry.h"
#include "io/FFileIterator.h"
#include "io/FMemoryStream.h"
#include "platform/engines/ZlibEngine.h"

namespace {

void registerZlib()
{
    static const bool registered = [] {
        static const FUID classId(tw::platform::ZlibEngine::kClassIdWords[0],
                                  tw::platform::ZlibEngine::kClassIdWords[1],
                                  tw::platform::ZlibEngine::kClassIdWords[2],
                                  tw::platform::ZlibEngine::kClassIdWords[3]);
        return FComponentRegistry::instance()->registerClass(
            FCompressionEngine::kCategory, tw::platform::ZlibEngine::kName, 0x7FFFFFFF,
            [](CmObject*, FComponentDescription*) -> FUnknown* {
                // As the registry's plug-in wrapper makes it of the module's instance.
                auto* component = new CmDelegatingUnknown(new tw::platform::ZlibEngine);
                return FCompressionEngine::wrapComponent(component, nullptr);
            },
            &classId);
    }();
    (void)registered;
}

void readEntries(FResourceArchive* archive, FPath* folder, int depth)
{
    if (depth > FResourceArchive::kMaxDepth + 1)
        __builtin_trap();  // the reader refuses deeper trees
    FFileIterator* entries = archive->newIterator(folder, false);
    if (!entries)
        return;
    while (FPath* entry = entries->next()) {
        auto* path = static_cast<FPath*>(entry->clone());
        if (path->isFolder()) {
            readEntries(archive, path, depth + 1);
        } else {
            archive->getFileSize(path);
            if (FStream* stream = archive->openForRead(path, 5, nullptr)) {
                archive->getStreamSize(stream);
                uint8 sink[4096];
                while (stream->readRaw(sink, sizeof sink) > 0) {
                }
                archive->closeStream(stream);
            }
        }
        path->release();
    }
    entries->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    registerZlib();
    auto* stream = new FMemoryStream(const_cast<uint8_t*>(data), static_cast<int32>(size));
    auto* archive = new FResourceArchive(stream);
    stream->release();
    if (archive->open()) {
        FPath root("/", FPath::kFolder);
        readEntries(archive, &root, 0);
    }
    archive->release();
    return 0;
}
