// The online help map ("help map.txt" of the bundle's Help folder) as the
// help reads it: sections in angle brackets, "topic: page" lines, comments.
// Checks: the sections and topics found stay within what the text holds,
// every section's number names a section, and reading the same map again
// gives the same help.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFolder.h"
#include "frame/UController.h"
#include "gui/views/UOnlineHelp.h"
#include "io/FNPath.h"

namespace {

const FuzzFolder& contents()
{
    static const FuzzFolder folder;
    static const bool made = [] {
        std::filesystem::create_directories(folder.path() + "/Help");
        UController::getContentsFolder() = FNPath(folder.path().c_str(), FPath::kFolder);
        return true;
    }();
    (void)made;
    return folder;
}

struct Read
{
    bool whole;
    int32 topics;
    int32 sections;
};

Read load()
{
    const bool whole = UOnlineHelp::load();
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    if (!help)
        __builtin_trap();
    return {whole, help->countTopics(), help->countSections()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(contents().path() + "/Help/help map.txt", std::ios::binary | std::ios::trunc) << text;

    const Read first = load();
    int32 lines = 1;
    for (char c : text)
        lines += c == '\n' || c == '\r';
    if (first.topics > lines || first.sections > lines)
        __builtin_trap();
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    for (int32 i = 0; i < first.sections; ++i)
        if (!help->getSection(i))
            __builtin_trap();
    if (help->getSection(first.sections) || help->getSection(-1))
        __builtin_trap();

    const Read again = load();
    if (again.whole != first.whole || again.topics != first.topics || again.sections != first.sections)
        __builtin_trap();
    return 0;
}
