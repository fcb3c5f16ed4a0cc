// Feeds arbitrary bytes to the usage profile's reader as the settings file
// "Usage Profile" gives them back (an XML attribute document with the root
// "UsageProfile"). Checks the reader's promises: no crash or leak on any
// input; every record read has a key and a name; each record's stored
// string reads back to the same record; and what was read survives a
// second restore, which appends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "containers/CmLinkedList.h"
#include "frame/UsageProfile.h"
#include "io/FMemoryStream.h"

namespace {

// The profile holds texts only.
bool profileClass(const char* name)
{
    return !std::strcmp(name, "FAttributes") || !std::strcmp(name, "CmString");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream input(const_cast<uint8_t*>(data), static_cast<int32>(size));
    auto* tree = new FAttributes;
    {
        FXmlArchive archive(&input, false);
        archive.setClassFilter(profileClass);
        archive.read("UsageProfile", *tree);
    }
    CmLinkedList list;
    list.setOwnership(CmContainer::kOwned);
    UsageProfiler profiler(&list);
    if (!profiler.restoreAttributes(*tree))
        std::abort();
    const int32 count = list.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* record = static_cast<UsageProfile*>(list.at(i));
        if (!record || !record->getKey()[0] || !record->getName()[0])
            std::abort();
        UsageProfile* again = UsageProfiler::parseProfileString(UsageProfiler::makeProfileString(*record).text());
        if (!again || std::strcmp(again->getKey(), record->getKey()) ||
            std::strcmp(again->getName(), record->getName()) || again->getCount() != record->getCount())
            std::abort();
        again->release();
    }
    tree->rewindAllLists();
    profiler.restoreAttributes(*tree);
    if (list.getCount() != 2 * count)
        std::abort();
    tree->release();
    return 0;
}
