// Feeds arbitrary bytes to a column list's binary archive reader, as a table
// set-up read from a file would: only columns may be built, at most
// UColumnList::kMaxColumns of them. A list that reads is then walked and
// written again, and that form must read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FNewArchive.h"
#include "gui/layout/UColumnList.h"
#include "io/FMemoryStream.h"

namespace {

// Walks what a header and a table would ask of the list.
void walkColumns(UColumnList& list)
{
    const int32 width = list.getVisibleWidth();
    for (int32 x = -1; x <= width && x < 4096; x += 7)
        (void)list.getColumnNumberAt(x);
    int32 left = 0;
    int32 right = 0;
    for (int32 i = 0; i < list.getCount(); ++i)
        (void)list.getExtentAt(i, left, right);
    (void)list.countVisible();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    UColumnList* list = nullptr;
    {
        FNewArchive reader(&source, false);
        CmObject* object = reader.readObject("UColumnList");
        if (!object)
            return 0;
        list = static_cast<UColumnList*>(object);
    }
    if (list->getCount() > UColumnList::kMaxColumns)
        __builtin_trap();
    walkColumns(*list);
    FMemoryStream sink;
    {
        FNewArchive writer(&sink, true);
        if (!writer.writeObject(list))
            __builtin_trap();
    }
    sink.rewind();
    {
        FNewArchive reader(&sink, false);
        CmObject* again = reader.readObject("UColumnList");
        if (!again)
            __builtin_trap();
        if (static_cast<UColumnList*>(again)->getCount() != list->getCount())
            __builtin_trap();
        again->release();
    }
    list->release();
    return 0;
}
