// A module whose entry answers a record without the interface's magic: the
// host must refuse it without calling through the record. The counter tells
// the tests whether its dispatcher was ever called.
#include "platform/vst/Vst2Interface.h"

namespace {

int dispatcherCalls = 0;

intptr_t dispatch(AEffect*, int32_t, int32_t, intptr_t, void*, float)
{
    ++dispatcherCalls;
    return 0;
}

AEffect makeRecord()
{
    AEffect record{};
    record.magic = ('N' << 24) | ('o' << 16) | ('p' << 8) | 'e';
    record.dispatcher = dispatch;
    record.numOutputs = 2;
    return record;
}

AEffect record = makeRecord();

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback)
{
    return &record;
}

extern "C" __attribute__((visibility("default"))) int vstHostTestPluginCalls()
{
    return dispatcherCalls;
}
