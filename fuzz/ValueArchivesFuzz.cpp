// Feeds arbitrary bytes to the binary readers of the value classes (texts,
// string lists, numbers, dates, times) and checks that whatever was read
// writes back and reads again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/FDependencies.h"
#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/URationalValue.h"
#include "gui/values/UStringValue.h"
#include "io/FMemoryStream.h"
#include "io/FSimpleArchive.h"

namespace {

CmObject* newReader(uint8_t which)
{
    switch (which % 8) {
    case 0:
        return new UStringValue;
    case 1:
        return new UStringListValue;
    case 2:
        return new URecentStringListValue;
    case 3:
        return new UIntValue(-1000, 1000);
    case 4:
        return new UFloatValue(-1.0f, 1.0f);
    case 5:
        return new URationalValue;
    case 6:
        return new CmDate;
    default:
        return new CmTime;
    }
}

void textOf(CmObject* object, FString& text)
{
    if (object->isKindOf("UValue"))
        static_cast<UValue*>(object)->getText(text);
    else if (object->isKindOf("CmDate"))
        text.format("%u", static_cast<CmDate*>(object)->getDayNumber());
    else
        text.format("%u", static_cast<CmTime*>(object)->getSeconds());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Dates print through the locale; a fixed one keeps runs comparable.
    setenv("LC_TIME", "en_US", 1);
    setenv("TZ", "UTC0", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    static FDependencies dependencies;
    FMemoryStream input(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    input.byteOrder = (data[0] >> 3) & 1;
    CmObject* object = newReader(data[0]);
    FSimpleArchive reader(&input, false);
    const bool read = object->readArchive(reader);

    if (read) {
        FString before;
        textOf(object, before);
        FMemoryStream written;
        written.byteOrder = input.byteOrder;
        FSimpleArchive writer(&written, true);
        if (!object->writeArchive(writer))
            std::abort();
        written.rewind();
        CmObject* again = newReader(data[0]);
        FSimpleArchive rereader(&written, false);
        if (!again->readArchive(rereader))
            std::abort();
        FString after;
        textOf(again, after);
        // A list read twice holds its entries twice; its selection reads
        // the same text either way.
        if (before.compare(after.text() ? after.text() : "", 1) != 0)
            std::abort();
        again->release();
    }
    object->release();
    return 0;
}
