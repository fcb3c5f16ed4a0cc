#include "app/VstPlugRouting.h"

#include <cstdio>

#include "app/VstPlug.h"
#include "archive/FDefaultPool.h"

VstPlugRouting::VstPlugRouting(VstPlug* plug)
{
    if (!plug)
        return;
    plugName = plug->getName();
    const int32 count = plug->getEffect() ? plug->getNumOutputs() : 0;
    if (count <= 0)
        return;
    outputCount = count;
    defaults = new int32[static_cast<size_t>(count)];
    current = new std::atomic<int32>[static_cast<size_t>(count)];
    // A stereo pin sends itself to channel 0 and its partner to channel 1;
    // every other output goes to channel 0. A stereo flag on the last output
    // has no partner inside the table: that output counts as mono. An
    // instrument that marks no pin stereo (most describe no pin at all) still
    // means its outputs as left and right, pair after pair: all of them on
    // channel 0 would play a stereo synthesizer in one ear. One output goes
    // to channel 0 whatever its pin says.
    bool marksStereo = false;
    for (int32 i = 0; count > 1 && i < count && !marksStereo; ++i)
        marksStereo = plug->isOutputStereo(i);
    for (int32 i = 0; i < count;) {
        defaults[i] = 0;
        if (i + 1 < count && (!marksStereo || plug->isOutputStereo(i))) {
            defaults[i + 1] = 1;
            i += 2;
        } else {
            i += 1;
        }
    }
    setToDefaults();
}

VstPlugRouting::~VstPlugRouting()
{
    changed(kDestroyed);
    delete[] current;
    delete[] defaults;
}

CmObject* VstPlugRouting::clone() const
{
    // A routing belongs to its processor and is never copied.
    return nullptr;
}

FString VstPlugRouting::getGroupName(const char* driverName) const
{
    FString group;
    group.format("VstPlugRouting\\%s\\%s", plugName.text(), driverName ? driverName : "");
    return group;
}

namespace {

void portKey(char (&key)[32], int32 output)
{
    std::snprintf(key, sizeof key, "Port%d", output);
}

}  // namespace

bool VstPlugRouting::save(const char* driverName)
{
    const FString group = getGroupName(driverName);
    FDefaultPool* pool = FDefaultPool::instance();
    for (int32 i = 0; i < outputCount; ++i) {
        char key[32];
        portKey(key, i);
        pool->setInt(group.text(), key, getEntry(i));
    }
    return true;
}

bool VstPlugRouting::load(const char* driverName)
{
    const FString group = getGroupName(driverName);
    FDefaultPool* pool = FDefaultPool::instance();
    for (int32 i = 0; i < outputCount; ++i) {
        char key[32];
        portKey(key, i);
        int32 channel = 0;
        if (pool->getInt(group.text(), key, &channel))
            setEntry(i, channel);
    }
    return true;
}

int32 VstPlugRouting::getEntry(int32 output) const
{
    if (output < 0 || output >= outputCount)
        return -1;
    return current[output].load(std::memory_order_relaxed);
}

void VstPlugRouting::setEntry(int32 output, int32 channel)
{
    if (output >= 0 && output < outputCount)
        current[output].store(channel, std::memory_order_relaxed);
}

int32 VstPlugRouting::getDefault(int32 output) const
{
    return output >= 0 && output < outputCount ? defaults[output] : -1;
}

void VstPlugRouting::setToDefaults()
{
    for (int32 i = 0; i < outputCount; ++i)
        current[i].store(defaults[i], std::memory_order_relaxed);
}

void VstPlugRouting::limitToChannels(int32 channelCount)
{
    for (int32 i = 0; i < outputCount; ++i) {
        const int32 channel = getEntry(i);
        if (channel < 0 || channel >= channelCount)
            setEntry(i, defaults[i]);
    }
}
