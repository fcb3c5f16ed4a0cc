// Feeds arbitrary bytes to the binary reader of attribute values (bare, named
// and keyed), as archives hand them in, then uses what was read: getters,
// copies and writing it back.
#include <cstddef>
#include <cstdint>

#include "../tests/archive/TestArchive.h"
#include "archive/FAttributeValue.h"
#include "archive/FIntIDAttribute.h"
#include "archive/FStringIDAttribute.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream source(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    source.byteOrder = data[0] & 1;
    TestArchive reader(&source, false);
    FMemoryStream sink;
    TestArchive writer(&sink, true);
    for (int round = 0; round < 16 && source.tell() < source.getSize(); ++round) {
        FAttributeValue* value = nullptr;
        switch ((data[0] >> 1) % 3) {
        case 0:
            value = new FAttributeValue;
            break;
        case 1:
            value = new FStringIDAttribute;
            break;
        default:
            value = new FIntIDAttribute;
            break;
        }
        const bool read = value->readArchive(reader);
        value->getInt();
        value->getFloat();
        value->getString();
        CmObject* copy = value->clone();
        copy->writeArchive(writer);
        copy->release();
        value->release();
        if (!read)
            break;
    }
    return 0;
}
