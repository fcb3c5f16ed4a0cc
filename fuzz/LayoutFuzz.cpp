// Feeds arbitrary bytes to the layout record as style bits, margins,
// spacings, a cell size and frames: a container of row/columns and plain
// children is laid out, resized, clipped, fitted and laid out as a table.
// Every sum must stay within 32 bits (the undefined-behaviour checks stop
// the run on an overflow) and no child may be given a frame wider or higher
// than 32 bits can measure. Metrics and positions take the whole 32-bit
// range, extents up to the largest number.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/graphics/URect.h"
#include "gui/layout/URowColumn.h"

namespace {

class LayoutInput
{
public:
    LayoutInput(const uint8_t* data, size_t size) : data(data), size(size) {}
    int32 next()
    {
        uint32_t value = 0;
        const size_t take = size - at < 4 ? size - at : 4;
        std::memcpy(&value, data + at, take);
        at += take;
        return int32(value);
    }
    bool more() const { return at < size; }

    int32 metric() { return next(); }

    // A frame whose extents 32 bits can hold, as views are made with.
    URect frame()
    {
        const int32 left = next();
        const int32 top = next();
        const int64_t width = int64_t(uint32_t(next()) & 0x7FFFFFFF);
        const int64_t height = int64_t(uint32_t(next()) & 0x7FFFFFFF);
        const int64_t right = std::min<int64_t>(int64_t(left) + width, INT32_MAX);
        const int64_t bottom = std::min<int64_t>(int64_t(top) + height, INT32_MAX);
        return URect(left, top, int32(right), int32(bottom));
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

void checkFrames(const UView* container)
{
    for (UView* view = container->getFirstSubView(); view; view = container->getNextSubView(view))
    {
        const URect& frame = view->getFrame();
        if (int64_t(frame.right) - frame.left > INT32_MAX || int64_t(frame.bottom) - frame.top > INT32_MAX)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > 4096)
        return 0;
    LayoutInput input(data, size);
    const int32 style = input.next() & 0x7FF;
    auto* container = new URowColumn(input.frame(), style);
    container->suspended = true;
    container->setMargins(input.metric(), input.metric(), input.metric(), input.metric());
    container->cellSize = input.metric();
    std::vector<URowColumn*> lines;
    for (int i = 0; i < 24 && input.more(); i++)
    {
        const int32 kind = input.next();
        if (kind & 1)
        {
            auto* line = new URowColumn(input.frame(), kind >> 1);
            line->setMargins(input.metric(), input.metric(), input.metric(), input.metric());
            for (int k = 0; k < 3 && input.more(); k++)
                line->addSubView(new UView(input.frame()));
            container->addSubView(line);
            lines.push_back(line);
        }
        else
            container->addSubView(new UView(input.frame()));
    }
    container->suspended = false;
    container->layout();
    checkFrames(container);
    container->setFrame(input.frame(), true);
    container->hideOverflow(container);
    container->layoutTable(container);
    container->sizeToContent(input.metric(), input.metric());
    container->fitWrapped(container);
    checkFrames(container);
    for (URowColumn* line : lines)
    {
        line->layout();
        checkFrames(line);
    }
    container->release();
    return 0;
}
