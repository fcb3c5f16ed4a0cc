// The yardstick of the player's cold start: a program that only loads an
// instrument's shared object, makes it, opens it and renders one block.
//   cold_start_bare <instrument.so>
#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "platform/vst/Vst2Interface.h"

namespace {

constexpr int32_t kFrames = 512;

intptr_t host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == 1 ? kVstVersion : 0;  // audioMasterVersion
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: cold_start_bare INSTRUMENT.so\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cold_start_bare: %s\n", ::dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<VstPluginEntryProc>(::dlsym(library, kVstPluginMainName));
    AEffect* effect = entry ? entry(host) : nullptr;
    if (!effect || !effect->processReplacing) {
        std::fprintf(stderr, "cold_start_bare: no instrument in %s\n", argv[1]);
        return 1;
    }
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    std::vector<std::vector<float>> outputs(size_t(effect->numOutputs), std::vector<float>(kFrames));
    std::vector<float*> pointers;
    for (std::vector<float>& channel : outputs)
        pointers.push_back(channel.data());
    effect->processReplacing(effect, nullptr, pointers.data(), kFrames);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    ::dlclose(library);
    return 0;
}
