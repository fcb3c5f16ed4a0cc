// Feeds arbitrary bytes to the bank file reader ("fxb": parameter banks of
// program records, and chunk banks) of the loaded plug-in.
#include "VstFxFuzzPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vstfxfuzz::readAllWays(data, size, [](VstPlug* plug, FStream* stream) { plug->readBank(stream); });
    return 0;
}
