// Feeds arbitrary bytes to the binary window-layout readers: the manager
// record, a layout list with an index, and a single layout record. Reads
// stay within their bounds (states, layouts, legacy bytes); whatever reads
// is walked, written again, and that form must read back alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FNewArchive.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowState.h"
#include "gui/graphics/URect.h"
#include "io/FMemoryStream.h"

namespace {

void walk(UWindowLayout& layout)
{
    if (layout.countStates() > UWindowLayout::kMaxStates || int32(layout.getZOrder().size()) > layout.countStates())
        __builtin_trap();
    for (int32 i = 0; i < layout.countStates(); ++i) {
        URect rect;
        FString id;
        (void)layout.getWindowRect(i, rect, id);
        if (layout.getState(i)->getLegacyData().getSize() >= UWindowState::kMaxLegacyBytes)
            __builtin_trap();
    }
}

void roundTrip(UWindowLayout& layout)
{
    FMemoryStream sink;
    {
        FNewArchive writer(&sink, true);
        if (!layout.writeArchive(writer))
            __builtin_trap();
    }
    sink.rewind();
    auto* again = new UWindowLayout;
    {
        FNewArchive reader(&sink, false);
        if (!again->readArchive(reader) || again->countStates() != layout.countStates())
            __builtin_trap();
    }
    again->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    {
        FMemoryStream source(bytes.data(), static_cast<int32>(size));
        FNewArchive reader(&source, false);
        auto* manager = new UWindowManager;
        if (manager->readArchive(reader)) {
            CmLinkedList& layouts = manager->getGlobalLayouts();
            if (layouts.getCount() > UWindowManager::kMaxLayouts)
                __builtin_trap();
            for (int32 i = 0; i < layouts.getCount(); ++i)
                walk(*static_cast<UWindowLayout*>(layouts.at(i)));
        }
        manager->release();
    }
    {
        FMemoryStream source(bytes.data(), static_cast<int32>(size));
        FNewArchive reader(&source, false);
        if (UWindowLayout* layout = UWindowManager::readLayoutFromArchive(reader)) {
            walk(*layout);
            layout->release();
        }
    }
    {
        FMemoryStream source(bytes.data(), static_cast<int32>(size));
        FNewArchive reader(&source, false);
        auto* layout = new UWindowLayout;
        if (layout->readArchive(reader)) {
            walk(*layout);
            // Version-3 states hold no attributes and are written without any.
            bool plain = true;
            for (int32 i = 0; i < layout->countStates(); ++i)
                plain = plain && layout->getState(i)->getLegacyData().getSize() == 0;
            if (plain)
                roundTrip(*layout);
        }
        layout->release();
    }
    return 0;
}
