// Feeds arbitrary bytes to a tree's binary archive reader, as a stored tree
// read from a file would: only trees, entries, the old entry list and named
// models may be built. A tree that reads is walked, written again, and that
// form must read back with the same entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/FNewArchive.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "io/FMemoryStream.h"

namespace {

bool treeClasses(const char* name)
{
    for (const char* allowed : {"GTree", "GContainerTree", "GTreeEntry", "CmIDLinkedList", "GModel"})
        if (std::strcmp(name, allowed) == 0)
            return true;
    return false;
}

GTree* readTree(FMemoryStream& stream)
{
    FNewArchive reader(&stream, false);
    reader.setClassFilter(treeClasses);
    CmObject* object = reader.readObject("GTree");
    return object ? static_cast<GTree*>(object) : nullptr;
}

// Walks the tree the ways viewers and queries do; answers the entry count.
int32 walk(GTree& tree)
{
    int32 count = 0;
    GTreeIterator forward(&tree, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = forward.next())
    {
        ++count;
        if (entry->getTree() != &tree)
            __builtin_trap();
        FString path;
        (void)tree.getPath(entry, path, '/', nullptr);
    }
    GTreeIterator backward(&tree, GTreeIterator::kEveryEntry);
    backward.last();
    int32 back = 0;
    while (backward.previous())
        ++back;
    if (back != count)
        __builtin_trap();
    tree.sort();
    (void)tree.findEntryById(tree.getLastId());
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    GTree* tree = readTree(source);
    if (!tree)
        return 0;
    if (!tree->getRoot())
        __builtin_trap();
    const int32 count = walk(*tree);
    FMemoryStream sink;
    {
        FNewArchive writer(&sink, true);
        if (!writer.writeObject(tree))
            __builtin_trap();
    }
    sink.rewind();
    GTree* again = readTree(sink);
    if (!again || walk(*again) != count)
        __builtin_trap();
    again->release();
    tree->release();
    return 0;
}
