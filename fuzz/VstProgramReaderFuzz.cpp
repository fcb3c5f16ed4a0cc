// Feeds arbitrary bytes to the program file reader ("fxp": parameter and
// chunk records) of the loaded plug-in.
#include "VstFxFuzzPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vstfxfuzz::readAllWays(data, size, [](VstPlug* plug, FStream* stream) { plug->readProgram(stream); });
    return 0;
}
