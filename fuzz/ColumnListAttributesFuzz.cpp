// Feeds arbitrary bytes, as an XML attribute document, to a column list's
// attribute reader and to the header's restoring of a "ColumnListSetup"
// entry: only columns may be built, at most UColumnList::kMaxColumns of
// them, and the list must stay usable.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnSetup.h"
#include "io/FMemoryStream.h"

namespace {

bool onlyColumns(const char* name)
{
    return std::strcmp(name, "UColumn") == 0 || std::strcmp(name, "FAttributes") == 0;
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
        reader.setClassFilter(onlyColumns);
        if (!reader.read("Table", *set)) {
            set->release();
            return 0;
        }
    }
    auto* list = new UColumnList;
    list->restoreAttributes(*set);
    if (list->getCount() > UColumnList::kMaxColumns)
        __builtin_trap();

    // The same document as a saved set-up applied to a list of three.
    auto* columns = new UColumnList(0x1F);
    for (int32 i = 0; i < 3; ++i)
        columns->addColumn(40, "Column", 30, i == 1 ? 0x10 : 0);
    UColumnSetup::apply(*columns, *set);
    if (columns->getCount() != 3)
        __builtin_trap();
    for (int32 i = 0; i < columns->getCount(); ++i) {
        const UColumn* column = columns->getColumn(i);
        if (column->width < column->minWidth || (!column->is(UColumn::kHideable) && !column->is(UColumn::kVisible)))
            __builtin_trap();
    }
    columns->release();
    list->release();
    set->release();
    return 0;
}
