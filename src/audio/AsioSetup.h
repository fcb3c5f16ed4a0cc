#pragma once
#include <atomic>

#include "audio/AsioInterface.h"
#include "core/FTypes.h"

// The application's audio processor as AsioSetup drives it. process() runs
// once per block on the audio thread and fetches its buffers from the set-up
// (getOutputBuffer, getInputBuffer, getSamplePosition, getSystemTime); the
// other calls come on the user-interface thread.
class IAsioSetupProcessor
{
public:
    virtual void setBlockSizeAndSampleRate(int32 blockSize, double sampleRate) = 0;
    virtual void onDriverReset(bool failed) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void process() = 0;
    virtual ~IAsioSetupProcessor() = default;
};

// One channel of the host's tables: the driver's two buffer halves, the two
// float blocks the processor sees, and the driver's sample format.
struct AsioChannelRecord
{
    void* driverBuffers[2] = {nullptr, nullptr};
    float* floatBuffers[2] = {nullptr, nullptr};  // owned; one block each
    int32 containerBits = 32;                       // 16, 24 or 32
    int32 shift = 0;                                // 32 minus the significant bits
    int32 channel = 0;
    bool floatFormat = false;
    bool swap = false;  // the driver's samples are big-endian
    bool active = false;
    bool formatKnown = false;  // false for types that are not converted
};

// The host side of the driver interface: chooses a driver by name, keeps the
// channel tables with their activation (switched in pairs), creates the double
// buffers, starts and stops, and once per block calls the processor and
// converts between the driver's sample format and floats. A reset the driver
// asks for only sets a flag on the audio thread; handleResetRequest, called at
// every idle step on the user-interface thread, carries it out. So does it
// with a rate the driver tells of (sampleRateDidChange: a sound server moved
// every client to it), which the driver and the processor follow as the
// blocks run: the processor is held out of the blocks (they come silent)
// only while it changes its rate.
// Exactly one instance exists at a time (the C callbacks find it through a
// process-wide pointer). Everything is user-interface thread except process,
// the buffer getters and the callbacks, which run on the audio thread.
class AsioSetup
{
public:
    static constexpr int32 kMaxChannels = 128;

    AsioSetup(IAsioSetupProcessor* processor, bool openDefault);
    virtual ~AsioSetup();

    virtual bool start();
    virtual void stop();

    static const char* getDefaultDriverName() { return "Built-In Audio"; }
    // The null device's driver: always there, silent.
    static const char* getNullDriverName() { return "Null Output"; }
    static AsioSetup* getInstance() { return instance; }

    int32 getDriverCount() const;
    bool getDriverName(int32 index, char* buffer) const;  // buffer of at least 33 characters
    int32 getCurrentDriverIndex() const;
    int32 findDriver(const char* name) const;

    bool openDriver(int32 index);
    bool openFirstDriver();
    void closeDriver();
    bool initDriver();
    bool resetDriver();
    // Carries out a reset the driver asked for, then follows a rate it told
    // of (followDriverRate).
    void handleResetRequest();
    // Takes the rate the driver told of, if any: the driver takes it as its
    // devices run, and the processor changes its rate between two blocks.
    void followDriverRate();

    bool createBuffers();
    void disposeBuffers();

    bool isInputActive(int32 channel) const;
    bool isOutputActive(int32 channel) const;
    bool setInputActive(int32 channel, bool on);
    bool setOutputActive(int32 channel, bool on);

    float* getOutputBuffer(int32 channel);
    float* getInputBuffer(int32 channel);
    static AsioChannelRecord* getInputChannelRecord(int32 channel);
    static AsioChannelRecord* getOutputChannelRecord(int32 channel);

    bool getInputChannelName(int32 channel, char* buffer) const;
    bool getOutputChannelName(int32 channel, char* buffer) const;
    int32 getInputLatency() const;
    int32 getOutputLatency() const;

    bool setSampleRate(double rate);
    bool setClockSource(int32 index);
    bool getClockSourceName(char* buffer, int32 index);
    void refreshClockSources();

    double getSamplePosition() const;
    double getSystemTime() const;

    bool showControlPanel();
    bool requestReset();
    void outputReady();
    int32 handleAsioMessage(int32 selector, int32 value);
    static bool getSampleFormat(AsioChannelRecord& record, ASIOSampleType type);

    // The block of one buffer-switch: runs the processor once (a block that
    // arrives while one is still being processed is dropped) and converts.
    void process(int32 index);

    double getSampleRate() const { return sampleRate; }
    // The size of the buffers the driver was opened with.
    int32 getBlockSize() const { return blockSize; }
    // The frames of the block process() is in: the block size, or fewer
    // when a sound server runs shorter blocks now. Audio thread.
    int32 getBlockFrames() const { return blockFrames; }
    int32 getInputCount() const { return inputCount; }
    int32 getOutputCount() const { return outputCount; }
    int32 getClockSourceCount() const { return clockSourceCount; }
    int32 getCurrentClockSource() const { return currentClockSource; }
    bool isInitialised() const { return initialised; }
    bool isRunning() const { return running; }
    bool hasBuffers() const { return buffersCreated; }
    bool isResetRequested() const { return resetRequested.load(std::memory_order_acquire); }

    AsioSetup(const AsioSetup&) = delete;
    AsioSetup& operator=(const AsioSetup&) = delete;

    // The callbacks handed to the driver; public so tests can drive them.
    static void bufferSwitch(int32 index, ASIOBool directProcess);
    static ASIOTime* bufferSwitchTimeInfo(ASIOTime* time, int32 index, ASIOBool directProcess);
    static void sampleRateDidChange(ASIOSampleRate rate);
    static int32 asioMessage(int32 selector, int32 value, void* message, double* opt);

private:
    bool setActive(AsioChannelRecord* table, int32 count, int32 channel, bool on);
    void convertOutputs();
    void silenceOutputs();  // the block's outputs, while the processor is held
    void convertInputs(AsioChannelRecord& record);

    static AsioSetup* instance;

    double sampleRate = 44100.0;
    bool inputConverted[kMaxChannels] = {};
    IAsioSetupProcessor* processor = nullptr;
    int32 blockSize = 0;
    int32 blockFrames = 0;  // the audio thread's, for the block in process()
    int32 clockSourceCount = 0;
    int32 currentClockSource = 0;
    std::atomic<int32> bufferIndex{0};
    int32 inputCount = 0;
    int32 outputCount = 0;
    bool initialised = false;
    bool running = false;
    bool buffersCreated = false;
    bool postOutput = false;
    std::atomic<bool> resetRequested{false};
    // The rate the driver told of and the host has not followed yet; 0: none.
    std::atomic<double> rateToFollow{0.0};
    // Set while the processor changes its rate: process() leaves it out.
    std::atomic<bool> processorHeld{false};
};
