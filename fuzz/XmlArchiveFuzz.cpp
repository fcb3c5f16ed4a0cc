// Feeds arbitrary bytes to the XML attribute archive reader as a plain
// document (or, by the first byte, a root-objects document), builds the
// archived objects it allows, and writes what was read back out. Checks the
// reader's promises: no crash or leak on any input, and a document the
// writer produced from what was read always reads back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FStringIDAttribute.h"
#include "archive/FXmlArchive.h"
#include "io/FMemoryStream.h"

namespace {

// Only plain value classes: the target is the reader, not every class's
// restoreAttributes.
bool allowedClass(const char* name)
{
    return !std::strcmp(name, "FAttributes") || !std::strcmp(name, "CmString");
}

void touchObjects(FAttributes& set)
{
    const int32 count = set.countEntries();
    for (int32 i = 0; i < count; ++i) {
        FStringIDAttribute* entry = set.entryAt(i);
        if (!entry)
            continue;
        if (CmObject* object = set.getObject(entry->getName().text()))
            object->release();
        set.getBinarySize(entry->getName().text());
        set.countList(entry->getName().text());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool rootObjects = (data[0] & 1) != 0;
    FMemoryStream input(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));

    if (rootObjects) {
        FXmlArchive archive(&input, false);
        archive.setClassFilter(allowedClass);
        if (archive.readRootObjects("Presets")) {
            if (CmObject* object = archive.getRootReference("a"))
                object->release();
            FAttributes restored;
            archive.restoreRootObject("b", &restored);
        }
        return 0;
    }

    auto* set = new FAttributes;
    bool ok = false;
    {
        FXmlArchive archive(&input, false);
        archive.setClassFilter(allowedClass);
        ok = archive.read("Defaults", *set);
    }
    if (ok) {
        FMemoryStream output;
        bool written = false;
        {
            FXmlArchive writer(&output, true);
            written = writer.write("Defaults", *set);
        }
        if (written) {
            output.rewind();
            auto* again = new FAttributes;
            FXmlArchive reader(&output, false);
            if (!reader.read("Defaults", *again))
                __builtin_trap();
            again->release();
        }
        touchObjects(*set);
    }
    set->release();
    return 0;
}
