// Feeds arbitrary bytes, as the XML document of "Window Layouts" or of a
// project's attributes, to the window manager's attribute readers: only
// plain layout data may be built, lists stay within their bounds, and a
// document beyond them changes nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowState.h"
#include "gui/graphics/URect.h"
#include "io/FMemoryStream.h"

namespace {

void walk(CmLinkedList& layouts)
{
    if (layouts.getCount() > UWindowManager::kMaxLayouts)
        __builtin_trap();
    for (int32 i = 0; i < layouts.getCount(); ++i) {
        auto* layout = static_cast<UWindowLayout*>(layouts.at(i));
        if (layout->countStates() > UWindowLayout::kMaxStates || !layout->hasCapture())
            __builtin_trap();
        for (int32 s = 0; s < layout->countStates(); ++s) {
            URect rect;
            FString id;
            (void)layout->getWindowRect(s, rect, id);
        }
    }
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
        reader.setClassFilter(UWindowLayout::isLayoutDataClass);
        if (!reader.read("Layouts", *set)) {
            set->release();
            return 0;
        }
    }
    auto* manager = new UWindowManager;
    if (manager->restoreAttributes(*set))
        walk(manager->getGlobalLayouts());
    set->rewindAllLists();
    if (manager->restoreProjectAttributes(*set)) {
        walk(manager->getWorkspaces());
        walk(manager->getProjectLayouts());
        if (manager->getActiveWorkspaceIndex() >= manager->countWorkspaces())
            __builtin_trap();
    }
    // What was read is written and read again.
    auto* again = new FAttributes;
    manager->storeAttributes(*again);
    auto* copy = new UWindowManager;
    if (!copy->restoreAttributes(*again) ||
        copy->getGlobalLayouts().getCount() != manager->getGlobalLayouts().getCount())
        __builtin_trap();
    copy->release();
    again->release();
    manager->release();
    set->release();
    return 0;
}
