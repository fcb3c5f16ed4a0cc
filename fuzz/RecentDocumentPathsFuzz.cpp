// The recent documents as a start reads them back from the settings: the
// first byte picks the settings document (its "AutoSavers" member for the
// list, read with the pool's class filter) or the older binary settings'
// record of the list. Checks: the list holds only paths, of files that
// exist, at most the maximum less one, and what it stores restores to the
// same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSettings.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "frame/GRecentDocumentPaths.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

std::vector<std::string> pathsOf(GRecentDocumentPaths& recent)
{
    std::vector<std::string> texts;
    CmLinkedList& paths = recent.getPaths();
    for (int32 i = 0; i < paths.getCount(); ++i) {
        CmObject* path = paths.at(i);
        if (!path || !path->isA("FNPath") || !FNFileSystem::getInstance()->fileExists(static_cast<FPath*>(path)))
            __builtin_trap();
        FString text;
        static_cast<FPath*>(path)->getFullPath(text);
        texts.emplace_back(text.text());
    }
    if (int32(texts.size()) > recent.getMaximum() - 1)
        __builtin_trap();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* recent = new GRecentDocumentPaths;
    if (data[0] & 1) {
        FMemoryStream input(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
        FNewArchive archive(&input, false);
        recent->readArchive(archive);
    } else {
        auto* document = new FAttributes;
        readPoolDocument(data + 1, size - 1, *document);
        if (FAttributes* savers = document->getMember("AutoSavers"))
            if (FAttributes* state = savers->getMember("GRecentDocumentPaths"))
                recent->restoreAttributes(*state);
        document->release();
    }
    const std::vector<std::string> read = pathsOf(*recent);

    auto* stored = new FAttributes;
    recent->storeAttributes(*stored);
    auto* again = new GRecentDocumentPaths;
    again->restoreAttributes(*stored);
    if (pathsOf(*again) != read)
        __builtin_trap();
    again->release();
    stored->release();
    recent->release();
    return 0;
}
