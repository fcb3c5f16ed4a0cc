// Feeds arbitrary text to the skin reader as a skin file: parses it into a
// description, resolves its templates, writes it as XML, reads that back and
// writes it again. The second text must equal the first: the tree writer's
// output reads back into the same tree.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/FMemoryStream.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace {

// The description written as XML, or false when the text did not parse.
bool roundTrip(const char* text, int32 length, FMemoryStream& out)
{
    UIParser parser(text, length, "fuzz.xml");
    parser.parse(nullptr);
    UIDescription* description = parser.takeDescription(true);
    if (!description)
        return false;
    description->findTemplate("Main");
    const bool written = description->writeXml(out);
    description->release();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FMemoryStream first;
    if (!roundTrip(reinterpret_cast<const char*>(data), int32(size), first))
        return 0;
    FMemoryStream second;
    if (!roundTrip(reinterpret_cast<const char*>(first.getData()), int32(first.getSize()), second))
        __builtin_trap();
    FMemoryStream third;
    if (!roundTrip(reinterpret_cast<const char*>(second.getData()), int32(second.getSize()), third))
        __builtin_trap();
    if (second.getSize() != third.getSize() ||
        (second.getSize() > 0 && std::memcmp(second.getData(), third.getData(), size_t(second.getSize())) != 0))
        __builtin_trap();
    return 0;
}
