#pragma once
#include <atomic>
#include <memory>

#include "core/FTypes.h"
#include "platform/audio/AudioHardware.h"

class HALAudioDevice;

// One direction of one open device: its streams, the stored stream
// configuration (the buffer layout the I/O procedure checks every block
// against), the virtual and physical formats, latency and safety offset.
// channels is the count the driver reports to the host: the channels of the
// physical formats found at the physical rate. Created by HALAudioDevice::open
// on the host's thread; the I/O thread only reads the stored configuration,
// which is replaced only while the device is stopped. The notification
// thread compares a fresh configuration with the stored one through its
// layout (getConfigurationLayout), never through the stored bytes, which the
// host's thread may replace meanwhile.
class HALAudioStreamInfo
{
public:
    using Format = tw::platform::AudioStreamFormat;
    using BufferList = tw::platform::AudioIoBufferList;

    HALAudioStreamInfo(HALAudioDevice* device, bool isInput);
    virtual ~HALAudioStreamInfo();

    void readFormat();
    void readConfiguration();
    // A fresh copy of the device's current configuration; null when it is
    // unreadable or shorter than one buffer.
    std::unique_ptr<uint8[]> copyConfiguration() const;
    bool findPhysicalFormat(tw::platform::AudioObjectId stream, double rate, uint32 minChannels, uint32 bits,
                            Format& format) const;
    bool setPhysicalFormat(double rate, int32 count, float* const* channels, uint32 bits, bool reread);
    bool setStreamUsage(float* const* channels, int32 activeCount);
    uint64 formatBandwidth(double rate, int32 count, float* const* channels, uint32 bits) const;
    uint64 currentBandwidth() const;
    // Writes 'fsiz' for this direction when it has channels, then re-reads
    // the configuration.
    bool setBufferFrameSize(uint32 frames);
    void addListeners();
    void removeListeners();

    bool isInput() const { return input; }
    int32 getChannels() const { return channels; }
    int32 getTotalChannels() const { return totalChannels; }
    int32 getStreamCount() const { return streamCount; }
    const BufferList* getConfiguration() const { return reinterpret_cast<const BufferList*>(configuration.get()); }
    // The stored configuration's buffer count and channel counts, folded into
    // one number (layoutOf); 0 while none is stored or it has no channel.
    // Any thread.
    uint64 getConfigurationLayout() const { return configurationLayout.load(std::memory_order_acquire); }
    static uint64 layoutOf(const BufferList* list);
    const Format& getVirtualFormat() const { return virtualFormat; }
    const Format& getPhysicalFormat() const { return physicalFormat; }
    uint32 getLatency() const { return latency; }
    uint32 getSafetyOffset() const { return safetyOffset; }

    HALAudioStreamInfo(const HALAudioStreamInfo&) = delete;
    HALAudioStreamInfo& operator=(const HALAudioStreamInfo&) = delete;

private:
    tw::platform::AudioDirection direction() const;
    uint32 wantedChannels(int32 count, float* const* channels) const;

    HALAudioDevice* device;
    bool input;
    int32 totalChannels = 0;
    int32 channels = 0;
    int32 streamCount = 0;
    std::unique_ptr<tw::platform::AudioObjectId[]> streams;
    std::unique_ptr<uint8[]> configuration;
    std::atomic<uint64> configurationLayout{0};
    Format virtualFormat{};
    Format physicalFormat{};
    uint32 latency = 0;
    uint32 safetyOffset = 0;
    bool listening = false;
};
