// Items of a drag from another program as the drag package reads them:
// the input is cut into flavours (item number, four-character type, 16-bit
// length, bytes) on a drag record, from which a foreign package is built.
#include <cstddef>
#include <cstdint>

#include "editing/UDragPack.h"
#include "platform/window/DragAndDrop.h"

namespace tp = tw::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tp::DragRef drag = tp::newDrag();
    size_t at = 0;
    while (at + 7 <= size)
    {
        const auto item = tp::DragItemRef(data[at] & 7);
        const uint32_t type = uint32_t(data[at + 1]) << 24 | uint32_t(data[at + 2]) << 16 |
                              uint32_t(data[at + 3]) << 8 | data[at + 4];
        size_t length = size_t(data[at + 5]) << 8 | data[at + 6];
        at += 7;
        if (length > size - at)
            length = size - at;
        tp::addDragItemFlavor(drag, item, type, data + at, length, 0);
        at += length;
    }
    {
        UDragPack pack(drag);
        for (int32 i = 0; i < pack.getCount(); ++i)
            if (!pack.getItem(i, nullptr))
                __builtin_trap();
    }
    if (UDragPack::getCurrent() != nullptr)
        __builtin_trap();
    tp::disposeDrag(drag);
    return 0;
}
