#pragma once
#include <atomic>

#include "core/CmObject.h"
#include "core/FString.h"

class VstPlug;

// Which output channel of the current audio driver receives each output of
// the instrument. Several outputs may share one channel (the audio processor
// sums them). When some output pin is marked stereo, the default table sends
// every output to channel 0, except the right half of a stereo pair, which
// goes to channel 1; an instrument that marks none has its outputs taken as
// pairs in order (even outputs to channel 0, odd ones to channel 1). The
// current table is kept per plug-in and per driver in the settings pool
// (group "VstPlugRouting\<plug-in>\<driver>", keys "Port<n>"), so that
// changing the driver brings back the routing last used with it.
// Main thread, except getEntry, which the audio thread calls once per output
// and block: each entry is an atomic word, so one entry may change while the
// driver runs; the table itself never changes size after construction.
class VstPlugRouting : public CmObject
{
    CM_CLASS(VstPlugRouting, CmObject)

public:
    // Dependents hear these through update().
    enum Message : int32
    {
        kChanged = 1,
        kDestroyed = 2
    };

    explicit VstPlugRouting(VstPlug* plug);
    ~VstPlugRouting() override;

    VstPlugRouting(const VstPlugRouting&) = delete;
    VstPlugRouting& operator=(const VstPlugRouting&) = delete;

    // Writes every current entry under the driver's group. True.
    bool save(const char* driverName);
    // Takes every stored entry of the driver's group; outputs without a
    // stored key keep their entry. True.
    bool load(const char* driverName);

    // The settings group of a driver: "VstPlugRouting\<plug-in>\<driver>".
    FString getGroupName(const char* driverName) const;

    const FString& getPlugName() const { return plugName; }
    int32 getOutputCount() const { return outputCount; }

    // The current channel of an output; -1 for an output that does not exist.
    int32 getEntry(int32 output) const;
    void setEntry(int32 output, int32 channel);
    int32 getDefault(int32 output) const;
    // Current table = default table.
    void setToDefaults();
    // Every entry outside 0 .. channelCount - 1 goes back to its default.
    void limitToChannels(int32 channelCount);

private:
    FString plugName;
    std::atomic<int32>* current = nullptr;
    int32* defaults = nullptr;
    int32 outputCount = 0;
};
