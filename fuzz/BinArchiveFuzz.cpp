// Feeds arbitrary bytes to the binary attribute archive. The first byte picks
// the way in. Even: a bare reader takes the rest as one attribute set; when it
// reads, the set is written, that form must read back, and from the second
// round on the written form must stay the same. Odd: the rest is a simple
// object archive holding a set, so the older object forms read their objects
// through that archive.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "core/CmObject.h"
#include "io/FMemoryStream.h"
#include "io/FSimpleArchive.h"

namespace {

// Classes a document may create while fuzzed: plain data only, so that the
// run exercises this reader rather than every class's restore.
bool plainData(const char* name)
{
    for (const char* allowed : {"FAttributes", "Attributes", "CmString", "FMemoryStream", "CmBuffer"})
        if (std::strcmp(name, allowed) == 0)
            return true;
    return false;
}

std::vector<uint8_t> writtenForm(FAttributes* set)
{
    FMemoryStream sink;
    FBinArchive writer(&sink, true);
    if (!writer.write(set))
        return {};
    return std::vector<uint8_t>(sink.getData(), sink.getData() + sink.getSize());
}

// Only the older class forms create objects while reading, and the writer
// never produces them: the written form is read back without the filter, so
// that instances the filter would leave empty still have their data.
bool readForm(std::vector<uint8_t>& bytes, FAttributes* set, bool filtered)
{
    FMemoryStream source(bytes.data(), static_cast<int32>(bytes.size()));
    FBinArchive reader(&source, false);
    if (filtered)
        reader.setClassFilter(plainData);
    return reader.readAttributes(set);
}

// The written form of what the bytes read as, read and written once more:
// empty when a step fails.
std::vector<uint8_t> rewritten(std::vector<uint8_t>& bytes, bool filtered)
{
    auto* set = new FAttributes;
    std::vector<uint8_t> form = readForm(bytes, set, filtered) ? writtenForm(set) : std::vector<uint8_t>();
    set->release();
    return form;
}

void bareReader(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> input;
    input.reserve(size + 1);  // a view needs memory even for no bytes
    input.assign(data, data + size);
    std::vector<uint8_t> first = rewritten(input, true);
    if (first.empty())
        return;
    // Reading normalises (a text that ends at an early NUL, a name stored
    // twice); from the second round on the written form must stay fixed.
    std::vector<uint8_t> second = rewritten(first, false);
    if (second.empty() || rewritten(second, false) != second)
        __builtin_trap();
}

void throughObjectArchive(const uint8_t* data, size_t size)
{
    // A set read through the object archive may receive a back-reference to
    // itself: an owning cycle is legal data and lives forever under
    // reference counting, so it is not the leak sought here.
    __lsan::ScopedDisabler cyclesAreNotLeaks;
    FMemoryStream source(const_cast<uint8_t*>(data), static_cast<int32>(size));
    FSimpleArchive reader(&source, false);
    reader.setClassFilter(plainData);
    CmObject* object = reader.readObject("FAttributes");
    if (object) {
        writtenForm(static_cast<FAttributes*>(object));
        object->release();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    if (data[0] & 1)
        throughObjectArchive(data + 1, size - 1);
    else
        bareReader(data + 1, size - 1);
    return 0;
}
