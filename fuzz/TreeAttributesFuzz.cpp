// Feeds arbitrary bytes, as an XML attribute document, to a tree's attribute
// restore: only entries, named models and nested sets may be built. A tree
// that restores must stay whole: every entry reachable once, each knowing
// its tree, and storing it again must work.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "io/FMemoryStream.h"

namespace {

bool treeClasses(const char* name)
{
    for (const char* allowed : {"GTreeEntry", "GModel", "FAttributes"})
        if (std::strcmp(name, allowed) == 0)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    auto* set = new FAttributes;
    {
        FXmlArchive reader(&source, false);
        reader.setClassFilter(treeClasses);
        if (!reader.read("Tree", *set))
        {
            set->release();
            return 0;
        }
    }
    auto* tree = new GTree("Old", nullptr, 0);
    GTreeEntry* old = tree->getRoot();
    const bool restored = tree->restoreAttributes(*set);
    if (!restored && tree->getRoot() != old)
        __builtin_trap();
    int32 count = 0;
    GTreeIterator iterator(tree, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
    {
        if (entry->getTree() != tree || ++count > 10000000)
            __builtin_trap();
        (void)tree->getEntryName(entry);
    }
    tree->sort();
    auto* again = new FAttributes;
    if (!tree->storeAttributes(*again))
        __builtin_trap();
    again->release();
    tree->release();
    set->release();
    return 0;
}
