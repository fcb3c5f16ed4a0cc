// Feeds arbitrary bytes to a colour set's two stored forms: the first byte
// picks the form (and, for the binary record, the byte order), the rest is
// the record or an XML attribute document. A set that reads must write and
// read back to the same entries; a record that does not read leaves the set
// as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "gui/dialogs/UColorSet.h"
#include "gui/graphics/UColor.h"
#include "io/FMemoryStream.h"

namespace {

bool sameEntries(UColorSet& a, UColorSet& b)
{
    if (a.getCount() != b.getCount() || a.getDefaultCount() != b.getDefaultCount() ||
        a.isFixedSize() != b.isFixedSize() || std::strcmp(a.getName().text(), b.getName().text()) != 0)
        return false;
    for (int32 i = 0; i < a.getCount(); ++i)
    {
        const uint32 color = a.getColorAt(i).getRGB();
        if (color != b.getColorAt(i).getRGB() || std::strcmp(a.getNameAt(i).text(), b.getNameAt(i).text()) != 0)
            return false;
    }
    return true;
}

void binaryForm(std::vector<uint8_t>& bytes, int16 order)
{
    UColorSet set("Untouched");
    FMemoryStream source(bytes.data(), static_cast<int32>(bytes.size()));
    source.byteOrder = order;
    bool read = false;
    {
        FNewArchive reader(&source, false);
        read = set.readArchive(reader);
    }
    if (!read)
    {
        if (set.getCount() != 0 || std::strcmp(set.getName().text(), "Untouched") != 0)
            __builtin_trap();
        return;
    }
    FMemoryStream sink;
    sink.byteOrder = order;
    {
        FNewArchive writer(&sink, true);
        if (!set.writeArchive(writer))
            __builtin_trap();
    }
    sink.seek(0, FStreamer::kSeekSet);
    UColorSet again;
    FNewArchive reader(&sink, false);
    if (!again.readArchive(reader) || !sameEntries(set, again))
        __builtin_trap();
}

bool anyClass(const char*)
{
    return false;
}

void attributeForm(std::vector<uint8_t>& bytes)
{
    FMemoryStream source(bytes.data(), static_cast<int32>(bytes.size()));
    auto* attributes = new FAttributes;
    {
        FXmlArchive reader(&source, false);
        reader.setClassFilter(anyClass);
        if (!reader.read("ColorSet", *attributes))
        {
            attributes->release();
            return;
        }
    }
    UColorSet set;
    set.restoreAttributes(*attributes);
    attributes->release();
    auto* stored = new FAttributes;
    set.storeAttributes(*stored);
    stored->rewindAllLists();
    UColorSet again;
    again.restoreAttributes(*stored);
    stored->release();
    if (!sameEntries(set, again))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    switch (data[0] % 3)
    {
    case 0:
        binaryForm(bytes, FStreamer::kLittleEndian);
        break;
    case 1:
        binaryForm(bytes, FStreamer::kBigEndian);
        break;
    default:
        attributeForm(bytes);
        break;
    }
    return 0;
}
