// The entry points of the stand-in instrument's image. TW_INSTRUMENT_ENTRY
// chooses the build: 1 exports "VSTPluginMain" and the test hook, 2 exports
// only "main", the older entry name plug-ins on this platform use.
#include <stdexcept>

#include "platform/instrument/InstrumentHookState.h"
#include "platform/instrument/InstrumentPlugin.h"

#define TW_EXPORT __attribute__((visibility("default")))

namespace tw::instrument {
namespace {

AEffect* enterPlugin(audioMasterCallback host)
{
    HookSettings& settings = hookSettings();
    if (settings.entryBehaviour == kEntryThrows)
        throw std::runtime_error("the stand-in instrument was told to fail in its entry");
    if (settings.entryBehaviour == kEntryReturnsNull || !host)
        return nullptr;
    InstrumentPlugin* plugin = InstrumentPlugin::create(host);
    if (!plugin)
        return nullptr;
    for (int32_t i = 0; i < settings.entryCallCount; ++i) {
        const TwHookCall& call = settings.entryCalls[i];
        plugin->callHost(call.opcode, call.index, call.value, call.ptr, call.opt);
    }
    return plugin->getEffect();
}

}  // namespace
}  // namespace tw::instrument

#if TW_INSTRUMENT_ENTRY == 1

extern "C" TW_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    return tw::instrument::enterPlugin(host);
}

extern "C" TW_EXPORT intptr_t TwInstrumentTestHook(int32_t op, int32_t index, intptr_t value, void* ptr,
                                                   float opt)
{
    return tw::instrument::runTestHook(op, index, value, ptr, opt);
}

#elif TW_INSTRUMENT_ENTRY == 2

// C++ allows no function named main but the program's own, so the entry has
// another name and the exported symbol "main" is made an alias of it.
extern "C" AEffect* twInstrumentMainEntry(audioMasterCallback host)
{
    return tw::instrument::enterPlugin(host);
}
asm(".globl main\n"
    ".type main, @function\n"
    ".set main, twInstrumentMainEntry\n");

#else
#error "TW_INSTRUMENT_ENTRY must be 1 or 2"
#endif
