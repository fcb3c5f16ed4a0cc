// Feeds arbitrary bytes to the readers of keys: up to four key files (the
// parts between 0xFF bytes) loaded from a folder into a key ring, each part
// also as a key's hexadecimal text, and the first as the stored and the
// shown text of a keyboard key, whose text form is read back again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "archive/FEncryptionKey.h"
#include "core/FTypesString.h"
#include "gui/views/UKeyCode.h"
#include "io/FNPath.h"

namespace {

// Made on first use: the fuzzing program holds every target, and the others
// need no folder.
const FuzzFolder& folder()
{
    static const FuzzFolder made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const std::vector<std::string> parts = splitInput(data, size, 4);
    folder().remove("keys");
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty())
            folder().write("keys/key" + std::to_string(i) + ".key", parts[i]);
    {
        FNPath keys((folder().path() + "/keys").c_str(), FPath::kFolder);
        FEncryptionKeyRing ring("Fuzz");
        ring.loadFolder(&keys);
    }
    for (const std::string& part : parts) {
        auto* key = new FEncryptionKey;
        key->setHex(part.c_str(), static_cast<int32>(part.size()));
        key->release();
    }

    for (const bool translated : {false, true}) {
        UKeyCode key;
        key.fromText(parts[0].c_str(), translated);
        FTypes::String text;
        key.toText(text, false);
        UKeyCode again;
        again.fromText(text.text(), false);
    }
    return 0;
}
