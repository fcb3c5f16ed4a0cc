/*
 * Runs one ASIO driver for a processor: it opens the driver, creates its blocks and converts
 * samples between the driver's format and float at each block switch. Opening loads and
 * initialises the driver; start then creates the blocks, starts the processor and last the driver.
 * The driver calls back through static functions that reach the object by the `instance` pointer.
 * Its reset requests and rate changes are only noted in atomics there, and handleResetRequest
 * carries them out later. The channel records, callback table and block times are file-wide, so
 * the code serves one AsioSetup at a time.
 */
#include "audio/AsioSetup.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "audio/AsioDriverNames.h"
#include "audio/AsioSampleConverters.h"

namespace {

// createBuffers hands the driver this table's address, so it must stay in place for as long as the
// driver's blocks exist.
ASIOCallbacks callbacks{};
// The current block's position and time, read by the processor on the audio
// thread while the same thread's callback wrote them.
double samplePosition = 0;
double systemTime = 0;
// Counts the calls of process now under way. The call that raises it from 0 does the block, and
// followDriverRate waits for it to fall back to 0.
std::atomic<int32> processDepth{0};
// Static because bufferSwitchTimeInfo returns its address to the driver, which reads it after the
// callback has ended.
ASIOTime lastTime{};
// Indexed by channel number. The `active` marks outlive a driver change, since closing a driver
// clears only the block pointers.
AsioChannelRecord inputRecords[AsioSetup::kMaxChannels];
AsioChannelRecord outputRecords[AsioSetup::kMaxChannels];

void freeFloatBuffers(AsioChannelRecord& record)
{
    for (float*& buffer : record.floatBuffers) {
        delete[] buffer;
        buffer = nullptr;
    }
    // The driver's blocks belong to the driver, so only the pointers are dropped. Calling this
    // again on an emptied record does nothing.
    record.driverBuffers[0] = record.driverBuffers[1] = nullptr;
}

}  // namespace

AsioSetup* AsioSetup::instance = nullptr;

AsioSetup::AsioSetup(IAsioSetupProcessor* processor_, bool openDefault) : processor(processor_)
{
    // Set before any driver is opened, as the callbacks find the object through it.
    instance = this;
    callbacks.bufferSwitch = &AsioSetup::bufferSwitch;
    callbacks.sampleRateDidChange = &AsioSetup::sampleRateDidChange;
    callbacks.asioMessage = &AsioSetup::asioMessage;
    callbacks.bufferSwitchTimeInfo = &AsioSetup::bufferSwitchTimeInfo;
    for (int32 i = 0; i < kMaxChannels; ++i) {
        inputRecords[i].channel = i;
        outputRecords[i].channel = i;
    }
    // The first output pair is on from the start, so the first createBuffers has channels to ask
    // for.
    outputRecords[0].active = true;
    outputRecords[1].active = true;
    // The name list must exist before findDriver and openDriver look names up in it.
    AsioDriverNames::createInstance();
    if (openDefault) {
        const int32 index = findDriver(getDefaultDriverName());
        // A default driver that is not on the list gives way to the first entry.
        openDriver(index >= 0 ? index : 0);
    }
}

AsioSetup::~AsioSetup()
{
    // Cleared first, so the stop inside closeDriver no longer calls the processor.
    processor = nullptr;
    closeDriver();
    AsioDriverNames::deleteInstance();
    // A later AsioSetup may have taken over the pointer, and it must keep it.
    if (instance == this)
        instance = nullptr;
}

// ---- driver choice ---------------------------------------------------------

int32 AsioSetup::getDriverCount() const
{
    const AsioDriverNames* names = AsioDriverNames::getInstance();
    return names ? names->getCount() : 0;
}

// A negative index asks for the current driver's name. Callers here pass a buffer of kNameLength +
// 1 characters; without a name list it comes back as an empty string.
bool AsioSetup::getDriverName(int32 index, char* buffer) const
{
    const AsioDriverNames* names = AsioDriverNames::getInstance();
    buffer[0] = 0;
    if (!names)
        return false;
    return index < 0 ? names->getCurrentName(buffer) : names->getName(index, buffer);
}

int32 AsioSetup::getCurrentDriverIndex() const
{
    const AsioDriverNames* names = AsioDriverNames::getInstance();
    return names ? names->getCurrentIndex() : -1;
}

int32 AsioSetup::findDriver(const char* name) const
{
    char candidate[AsioDriverNames::kNameLength + 1];
    // The first index that getDriverName refuses ends the search. The comparison is exact,
    // including case, and of two equal names the lower index wins.
    for (int32 i = 0; getDriverName(i, candidate); ++i) {
        if (std::strcmp(candidate, name) == 0)
            return i;
    }
    return -1;
}

// Tries the wanted driver, then the previous one, then the first on the list that loads. A true
// result therefore says that some driver is open, not that it is the one asked for.
bool AsioSetup::openDriver(int32 index)
{
    char name[AsioDriverNames::kNameLength + 1];
    if (index < 0 || !getDriverName(index, name))
        return false;
    char previous[AsioDriverNames::kNameLength + 1];
    // `previous` is filled only when this is true, so each use of it below is tied to the flag.
    const bool hasPrevious = getCurrentDriverIndex() >= 0 && getDriverName(-1, previous);
    // The same driver, still initialised, is left running untouched. resetDriver gets past this
    // test because it calls closeDriver first, which clears `initialised`.
    if (hasPrevious && initialised && std::strcmp(previous, name) == 0)
        return true;
    // Read before closeDriver, whose stop clears `running`.
    const bool wasRunning = running;
    closeDriver();
    AsioDriverNames* names = AsioDriverNames::createInstance();
    bool loaded = names->loadDriver(name);
    if (!loaded && hasPrevious)
        loaded = names->loadDriver(previous);
    if (!loaded)
        loaded = openFirstDriver();
    if (!loaded || !initDriver())
        return false;
    return wasRunning ? start() : true;
}

// Only loads a driver; the caller still has to run initDriver.
bool AsioSetup::openFirstDriver()
{
    closeDriver();
    AsioDriverNames* names = AsioDriverNames::createInstance();
    char name[AsioDriverNames::kNameLength + 1];
    for (int32 i = 0; names->getName(i, name); ++i) {
        if (names->loadDriver(name))
            return true;
    }
    return false;
}

void AsioSetup::closeDriver()
{
    // The driver must be stopped and its blocks disposed of before ASIOExit. With no driver open
    // the ASIO calls are skipped, but the processor still gets its stop.
    stop();
    if (initialised)
        ASIOExit();
    initialised = false;
    inputCount = outputCount = 0;
    blockSize = 0;
    // A request made by the driver being closed must not reset the one opened next.
    resetRequested.store(false, std::memory_order_release);
    // The driver opened next reads its rate afresh.
    rateToFollow.store(0.0, std::memory_order_release);
}

bool AsioSetup::initDriver()
{
    // resetDriver calls this after openDriver has already done so; the second call then changes
    // nothing.
    if (initialised)
        return true;
    ASIODriverInfo info{};
    if (ASIOInit(&info) != ASE_OK)
        return false;
    int32 minSize = 0;
    int32 maxSize = 0;
    int32 preferred = 0;
    int32 granularity = 0;
    if (ASIOGetChannels(&inputCount, &outputCount) != ASE_OK ||
        ASIOGetBufferSize(&minSize, &maxSize, &preferred, &granularity) != ASE_OK) {
        // `initialised` is still false here, so closeDriver would not call ASIOExit later; it has
        // to be done now.
        ASIOExit();
        inputCount = outputCount = 0;
        return false;
    }
    blockSize = preferred;
    // The full block size stands until process asks how many frames the driver really runs.
    blockFrames = preferred;
    double rate = 0;
    ASIOGetSampleRate(&rate);
    // A driver that reports no rate is given 44100 and asked again. If it still reports nothing
    // above zero, 44100 is assumed.
    if (rate == 0) {
        ASIOSetSampleRate(44100.0);
        ASIOGetSampleRate(&rate);
    }
    sampleRate = rate > 0 ? rate : 44100.0;
    if (processor)
        processor->setBlockSizeAndSampleRate(blockSize, sampleRate);
    // A driver that supports this call answers ASE_OK. The one trial decides whether process makes
    // the call after each block.
    postOutput = ASIOOutputReady() == ASE_OK;
    initialised = true;
    return true;
}

bool AsioSetup::resetDriver()
{
    // closeDriver clears `running`, so openDriver below returns without starting. The start waits
    // until the end, after the processor has heard of the reset.
    const bool wasRunning = running;
    char name[AsioDriverNames::kNameLength + 1];
    const bool hadDriver = getDriverName(-1, name);
    closeDriver();
    // Devices may have come or gone since the driver was opened, moving the
    // list's indexes: the same driver is found again by its name, and when it
    // is gone the first driver that opens takes its place. So it does when
    // the driver is listed but will not open: a sound server that has just
    // gone leaves its device on the list, dead, until the next look at the
    // list, and the driver layer tells of no list changes to a driver that is
    // not open.
    const int32 index = hadDriver ? findDriver(name) : -1;
    bool opened = index >= 0 && openDriver(index);
    // The driver that has just failed is skipped. With index -1 nothing is skipped, and the list
    // is tried in order until one opens.
    for (int32 other = 0; !opened && other < getDriverCount(); ++other)
        opened = other != index && openDriver(other);
    // Called on failure too, with true when no driver could be opened.
    if (processor)
        processor->onDriverReset(!opened);
    if (!opened)
        return false;
    if (!initDriver())
        return false;
    return wasRunning ? start() : true;
}

void AsioSetup::handleResetRequest()
{
    // The exchange clears the flag as it reads it, so several requests since the last call make
    // one reset. The reset also clears the noted rate, which leaves followDriverRate nothing to do
    // unless a new one arrives.
    if (resetRequested.exchange(false, std::memory_order_acq_rel))
        resetDriver();
    followDriverRate();
}

void AsioSetup::followDriverRate()
{
    const double rate = rateToFollow.exchange(0.0, std::memory_order_acq_rel);
    // 0 means that there is no rate to follow. Written as !(rate > 0), the test turns away
    // not-a-number as well.
    if (!initialised || !(rate > 0) || rate == sampleRate)
        return;
    // A rate the driver cannot take as it runs: it opens anew at it.
    if (ASIOSetSampleRate(rate) != ASE_OK) {
        resetDriver();
        return;
    }
    // The instrument takes a rate only while it is suspended (and may be
    // opened anew at it): meanwhile no block reaches it. A block in flight
    // ends first; the blocks before this moment played at the old rate.
    const bool wasRunning = running;
    if (wasRunning) {
        // The driver goes on running and gets silence meanwhile. The hold is set before the depth
        // is read, both in the default sequentially consistent order; with a weaker order a block
        // could miss the hold while this loop misses the block.
        processorHeld.store(true);
        while (processDepth.load() != 0)
            std::this_thread::yield();
        if (processor)
            processor->stop();
    }
    sampleRate = rate;
    if (processor)
        processor->setBlockSizeAndSampleRate(blockSize, rate);
    if (wasRunning) {
        if (processor)
            processor->start();
        // Released only after the processor has started, so the first block to reach it finds it
        // running.
        processorHeld.store(false);
    }
}

// ---- running ----------------------------------------------------------------

bool AsioSetup::start()
{
    if (!createBuffers())
        return false;
    // Started before the driver, which may ask for its first block before ASIOStart returns.
    if (processor)
        processor->start();
    if (!running)
        running = ASIOStart() == ASE_OK;
    return running;
}

void AsioSetup::stop()
{
    if (running) {
        // The driver stops first, so no callback still uses the blocks that disposeBuffers is
        // about to free.
        ASIOStop();
        running = false;
    }
    disposeBuffers();
    if (processor)
        processor->stop();
}

bool AsioSetup::createBuffers()
{
    if (buffersCreated)
        return true;
    if (!initialised || blockSize <= 0)
        return false;
    // Each of the two loops adds at most kMaxChannels entries, so n cannot pass the end of either
    // array.
    ASIOBufferInfo infos[2 * kMaxChannels];
    AsioChannelRecord* records[2 * kMaxChannels];
    int32 n = 0;
    for (int32 i = 0; i < inputCount && i < kMaxChannels; ++i) {
        if (inputRecords[i].active) {
            infos[n] = ASIOBufferInfo{ASIOTrue, i, {nullptr, nullptr}};
            // infos[k] and records[k] stand for the same channel, which lets the driver's answers
            // find their record. With inputs off and outputs 0 and 1 on, n is 2 and records[1] is
            // output 1.
            records[n++] = &inputRecords[i];
        }
    }
    for (int32 i = 0; i < outputCount && i < kMaxChannels; ++i) {
        if (outputRecords[i].active) {
            infos[n] = ASIOBufferInfo{ASIOFalse, i, {nullptr, nullptr}};
            records[n++] = &outputRecords[i];
        }
    }
    if (ASIOCreateBuffers(infos, n, blockSize, &callbacks) != ASE_OK)
        return false;
    // Set as soon as the driver holds blocks, so disposeBuffers gives them back whatever happens
    // below.
    buffersCreated = true;
    for (int32 k = 0; k < n; ++k) {
        AsioChannelRecord& record = *records[k];
        record.driverBuffers[0] = infos[k].buffers[0];
        record.driverBuffers[1] = infos[k].buffers[1];
        for (float*& buffer : record.floatBuffers) {
            // The parentheses zero the block. A failed allocation leaves null instead of throwing,
            // and `formatKnown` below then keeps the channel out of conversion.
            buffer = new (std::nothrow) float[static_cast<size_t>(blockSize)]();
        }
        ASIOChannelInfo info{};
        info.channel = record.channel;
        info.isInput = infos[k].isInput;
        const bool known = ASIOGetChannelInfo(&info) == ASE_OK && getSampleFormat(record, info.type);
        // A channel whose format is unknown or whose blocks are missing is
        // never converted: no guessing at sample widths on the audio thread.
        record.formatKnown = known && record.floatBuffers[0] && record.floatBuffers[1] &&
                             record.driverBuffers[0] && record.driverBuffers[1];
    }
    return true;
}

void AsioSetup::disposeBuffers()
{
    if (buffersCreated) {
        ASIODisposeBuffers();
        buffersCreated = false;
    }
    // Goes over all the records, not just the active ones, so no float block depends on the marks
    // being unchanged since createBuffers.
    for (int32 i = 0; i < kMaxChannels; ++i) {
        freeFloatBuffers(inputRecords[i]);
        freeFloatBuffers(outputRecords[i]);
    }
}

// ---- channels -----------------------------------------------------------------

bool AsioSetup::isInputActive(int32 channel) const
{
    // The count is 0 while no driver is open, so a channel then reads as inactive even if its
    // record is marked.
    return channel >= 0 && channel < inputCount && channel < kMaxChannels && inputRecords[channel].active;
}

bool AsioSetup::isOutputActive(int32 channel) const
{
    return channel >= 0 && channel < outputCount && channel < kMaxChannels && outputRecords[channel].active;
}

// Switches channels in pairs: 5 stands for 4 and 5. A driver's set of channels is fixed when its
// blocks are created, so a change while running goes through stop and start.
bool AsioSetup::setActive(AsioChannelRecord* table, int32 count, int32 channel, bool on)
{
    // Only the even channel of the pair has to exist: with 3 channels, channel 3 is accepted
    // because 2 is there. Requests out of range, or made with no driver open, are passed over and
    // still give true.
    if (!initialised || channel < 0 || (channel & ~1) >= count || (channel | 1) >= kMaxChannels)
        return true;
    const int32 first = channel & ~1;
    const bool changed = table[first].active != on || table[first + 1].active != on;
    const bool restart = changed && running;
    if (restart)
        stop();
    // Changed only after stop, so no block under way sees half a pair.
    table[first].active = on;
    table[first + 1].active = on;
    if (restart)
        start();
    return true;
}

bool AsioSetup::setInputActive(int32 channel, bool on)
{
    return setActive(inputRecords, inputCount, channel, on);
}

bool AsioSetup::setOutputActive(int32 channel, bool on)
{
    return setActive(outputRecords, outputCount, channel, on);
}

float* AsioSetup::getOutputBuffer(int32 channel)
{
    if (!isOutputActive(channel))
        return nullptr;
    // The driver alternates between two blocks, and the index picks the one process is filling
    // now. The pointer is good for this block only; ask again in the next.
    return outputRecords[channel].floatBuffers[bufferIndex.load(std::memory_order_relaxed) & 1];
}

float* AsioSetup::getInputBuffer(int32 channel)
{
    if (!isInputActive(channel))
        return nullptr;
    AsioChannelRecord& record = inputRecords[channel];
    // Inputs are converted on first use in each block, so unused ones cost nothing. The flag also
    // keeps the result right: a second conversion would swap the driver's bytes back to their old
    // order.
    if (!inputConverted[channel])
        convertInputs(record);
    return record.floatBuffers[bufferIndex.load(std::memory_order_relaxed) & 1];
}

AsioChannelRecord* AsioSetup::getInputChannelRecord(int32 channel)
{
    // Checked against the table size, not the driver's count, so records can be reached with no
    // driver open.
    return channel >= 0 && channel < kMaxChannels ? &inputRecords[channel] : nullptr;
}

AsioChannelRecord* AsioSetup::getOutputChannelRecord(int32 channel)
{
    return channel >= 0 && channel < kMaxChannels ? &outputRecords[channel] : nullptr;
}

namespace {

bool channelName(bool initialised, int32 count, int32 channel, ASIOBool isInput, char* buffer)
{
    buffer[0] = 0;
    if (!initialised || channel < 0 || channel >= count)
        return false;
    ASIOChannelInfo info{};
    info.channel = channel;
    info.isInput = isInput;
    if (ASIOGetChannelInfo(&info) != ASE_OK)
        return false;
    std::memcpy(buffer, info.name, sizeof info.name);
    // A name that fills the whole field loses its last character to the terminator. The caller's
    // buffer must hold the full size of info.name.
    buffer[sizeof info.name - 1] = 0;
    return true;
}

}  // namespace

bool AsioSetup::getInputChannelName(int32 channel, char* buffer) const
{
    return channelName(initialised, inputCount, channel, ASIOTrue, buffer);
}

bool AsioSetup::getOutputChannelName(int32 channel, char* buffer) const
{
    return channelName(initialised, outputCount, channel, ASIOFalse, buffer);
}

int32 AsioSetup::getInputLatency() const
{
    int32 in = 0;
    int32 out = 0;
    // 0 is also the answer when there is no driver or it gives no latencies.
    if (!initialised || ASIOGetLatencies(&in, &out) != ASE_OK)
        return 0;
    return in;
}

int32 AsioSetup::getOutputLatency() const
{
    int32 in = 0;
    int32 out = 0;
    if (!initialised || ASIOGetLatencies(&in, &out) != ASE_OK)
        return 0;
    return out;
}

// ---- rate and clocks ------------------------------------------------------------

bool AsioSetup::setSampleRate(double rate)
{
    if (rate == sampleRate)
        return true;
    const bool wasRunning = running;
    // Calls ASIOStop rather than stop(), so the blocks stay in place and ASIOStart can go on with
    // them.
    if (wasRunning)
        ASIOStop();
    if (processor)
        processor->stop();
    const double old = sampleRate;
    const bool ok = ASIOSetSampleRate(rate) == ASE_OK;
    if (ok) {
        sampleRate = rate;
        if (processor)
            processor->setBlockSizeAndSampleRate(blockSize, rate);
    } else {
        // The driver refused the new rate, so it is set back to the one `sampleRate` still holds.
        ASIOSetSampleRate(old);
    }
    if (processor)
        processor->start();
    if (wasRunning)
        running = ASIOStart() == ASE_OK;
    return ok;
}

bool AsioSetup::setClockSource(int32 index)
{
    if (index != currentClockSource) {
        if (ASIOSetClockSource(index) != ASE_OK)
            return false;
        currentClockSource = index;
    }
    return true;
}

bool AsioSetup::getClockSourceName(char* buffer, int32 index)
{
    buffer[0] = 0;
    if (!initialised)
        return false;
    ASIOClockSource sources[32] = {};
    // Goes in as the room in `sources` and comes back as the number of sources.
    int32 n = 32;
    if (ASIOGetClockSources(sources, &n) != ASE_OK || n <= 0)
        return false;
    clockSourceCount = n > 32 ? 32 : n;
    // A negative index means the current source. The check comes before any indexing, and the name
    // is copied only when it passes.
    if ((index < 0 ? currentClockSource : index) >= clockSourceCount)
        return false;
    // The driver's own mark overrides the remembered index, so asking for a name also updates
    // `currentClockSource`. If no source is marked, the old index stays.
    for (int32 i = 0; i < clockSourceCount; ++i) {
        if (sources[i].isCurrentSource) {
            currentClockSource = i;
            break;
        }
    }
    const ASIOClockSource& source = sources[index < 0 ? currentClockSource : index];
    std::memcpy(buffer, source.name, sizeof source.name);
    buffer[sizeof source.name - 1] = 0;
    return true;
}

void AsioSetup::refreshClockSources()
{
    if (!initialised)
        return;
    char name[33];
    // The names are thrown away; the calls are made for what they update. This first one sets
    // `clockSourceCount`, which bounds the loop.
    getClockSourceName(name, 0);
    for (int32 i = 0; i < clockSourceCount; ++i)
        getClockSourceName(name, i);
}

double AsioSetup::getSamplePosition() const
{
    return samplePosition;
}

double AsioSetup::getSystemTime() const
{
    return systemTime;
}

bool AsioSetup::showControlPanel()
{
    return ASIOControlPanel() == ASE_OK;
}

// Only sets a flag, because the driver may ask from inside one of its own callbacks, where it
// cannot be closed. The reset waits for handleResetRequest.
bool AsioSetup::requestReset()
{
    resetRequested.store(true, std::memory_order_release);
    return true;
}

void AsioSetup::outputReady()
{
    if (postOutput)
        ASIOOutputReady();
}

int32 AsioSetup::handleAsioMessage(int32 selector, int32 value)
{
    switch (selector) {
    case kAsioSelectorSupported:
        // Must name the selectors answered below, since a driver may ask here before it sends one.
        return value == kAsioEngineVersion || value == kAsioResetRequest || value == kAsioSupportsTimeInfo ? 1 : 0;
    case kAsioEngineVersion:
        return 2;
    case kAsioResetRequest:
        requestReset();
        return 1;
    case kAsioSupportsTimeInfo:
        // Saying yes lets the driver call bufferSwitchTimeInfo, which brings the block's time
        // along, instead of bufferSwitch.
        return 1;
    default:
        return 0;
    }
}

bool AsioSetup::getSampleFormat(AsioChannelRecord& record, ASIOSampleType type)
{
    struct Format
    {
        ASIOSampleType type;
        int32 container;
        // The unused bits of a sample that sits at the low end of its word: 18 bits in 32 leave
        // 14. Inputs are shifted left by it and outputs right.
        int32 shift;
        bool swap;
        bool isFloat;
    };
    static constexpr Format kFormats[] = {
        {ASIOSTInt16MSB, 16, 0, true, false},    {ASIOSTInt24MSB, 24, 0, true, false},
        {ASIOSTInt32MSB, 32, 0, true, false},    {ASIOSTFloat32MSB, 32, 0, true, true},
        {ASIOSTInt32MSB16, 32, 16, true, false}, {ASIOSTInt32MSB18, 32, 14, true, false},
        {ASIOSTInt32MSB20, 32, 12, true, false}, {ASIOSTInt32MSB24, 32, 8, true, false},
        {ASIOSTInt16LSB, 16, 0, false, false},   {ASIOSTInt24LSB, 24, 0, false, false},
        {ASIOSTInt32LSB, 32, 0, false, false},   {ASIOSTFloat32LSB, 32, 0, false, true},
        {ASIOSTInt32LSB16, 32, 16, false, false}, {ASIOSTInt32LSB18, 32, 14, false, false},
        {ASIOSTInt32LSB20, 32, 12, false, false}, {ASIOSTInt32LSB24, 32, 8, false, false},
    };
    for (const Format& f : kFormats) {
        if (f.type == type) {
            record.containerBits = f.container;
            record.shift = f.shift;
            record.swap = f.swap;
            record.floatFormat = f.isFloat;
            return true;
        }
    }
    // The record keeps its old values here; createBuffers marks it as unknown, so they are not
    // used.
    return false;
}

// ---- the block (audio thread) -------------------------------------------------------

void AsioSetup::process(int32 index)
{
    // In one order with followDriverRate's hold and its look at the depth:
    // either this block sees the hold, or the hold waits for this block.
    if (processDepth.fetch_add(1) == 0) {
        // A sound server may run shorter blocks than the buffers hold.
        const int32 frames = getCurrentBlockFrames();
        // Never more than the blocks hold: with blockSize 512, 256 frames stay 256, while 0 or 600
        // become 512.
        blockFrames = frames > 0 && frames < blockSize ? frames : blockSize;
        bufferIndex.store(index & 1, std::memory_order_relaxed);
        // The driver has delivered new input, so last block's conversions no longer count.
        std::memset(inputConverted, 0, sizeof inputConverted);
        if (processorHeld.load())
            silenceOutputs();
        else if (processor)
            processor->process();
        // Runs during a hold as well; otherwise the driver would play whatever its block still
        // held.
        convertOutputs();
        if (postOutput)
            ASIOOutputReady();
    }
    // A call that found another under way comes straight here, and its block is dropped. The
    // release order lets followDriverRate see all of a block's writes once it reads 0.
    processDepth.fetch_sub(1, std::memory_order_acq_rel);
}

// Clears the float blocks rather than the driver's, so the usual conversion turns the zeros into
// each channel's format. The null test is needed because a block may have failed to allocate.
void AsioSetup::silenceOutputs()
{
    const int32 half = bufferIndex.load(std::memory_order_relaxed) & 1;
    for (int32 c = 0; c < outputCount && c < kMaxChannels; ++c)
        if (outputRecords[c].active && outputRecords[c].floatBuffers[half])
            std::memset(outputRecords[c].floatBuffers[half], 0, sizeof(float) * static_cast<size_t>(blockFrames));
}

void AsioSetup::convertOutputs()
{
    using namespace AsioSampleConverters;
    const int32 half = bufferIndex.load(std::memory_order_relaxed) & 1;
    const int32 n = blockFrames;
    for (int32 c = 0; c < outputCount && c < kMaxChannels; ++c) {
        AsioChannelRecord& r = outputRecords[c];
        if (!r.active || !r.formatKnown)
            continue;
        // `formatKnown` vouches for both pointers, so neither is tested again.
        float* f = r.floatBuffers[half];
        auto* d = static_cast<uint8*>(r.driverBuffers[half]);
        if (r.floatFormat) {
            std::memcpy(d, f, static_cast<size_t>(n) * 4);
        } else {
            // The integers are built in the float block itself: it is this
            // block's scratch, and the audio thread must not allocate.
            auto* words = reinterpret_cast<uint8*>(f);
            for (int32 k = 0; k < n; ++k) {
                const int32 v = floatToInt32(f[k]);
                // A word is as wide as a float and takes its place, and f[k] is read before it is
                // overwritten. The processor's samples are gone after this loop.
                std::memcpy(words + 4 * k, &v, 4);
            }
            if (r.containerBits == 32) {
                if (r.shift != 0) {
                    for (int32 k = 0; k < n; ++k) {
                        int32 v;
                        std::memcpy(&v, words + 4 * k, 4);
                        // The signed shift keeps the sign and moves the sample to the low end:
                        // with 24 valid bits, 0x7FFFFFFF becomes 0x007FFFFF.
                        v >>= r.shift;
                        std::memcpy(d + 4 * k, &v, 4);
                    }
                } else {
                    std::memcpy(d, words, static_cast<size_t>(n) * 4);
                }
            } else if (r.containerBits == 24) {
                // Skips the lowest byte of the little-endian word: 0x12345678 lies as 78 56 34 12,
                // and 56 34 12 is copied. The 16-bit case skips two and copies 34 12.
                for (int32 k = 0; k < n; ++k)
                    std::memcpy(d + 3 * k, words + 4 * k + 1, 3);
            } else {
                for (int32 k = 0; k < n; ++k)
                    std::memcpy(d + 2 * k, words + 4 * k + 2, 2);
            }
        }
        // Comes last because the steps above write little-endian samples; it turns the finished
        // containers around in the driver's block.
        if (r.swap)
            swap(d, n, r.containerBits / 8);
    }
}

void AsioSetup::convertInputs(AsioChannelRecord& r)
{
    using namespace AsioSampleConverters;
    if (r.formatKnown) {
        const int32 half = bufferIndex.load(std::memory_order_relaxed) & 1;
        const int32 n = blockFrames;
        auto* f = reinterpret_cast<uint8*>(r.floatBuffers[half]);
        auto* d = static_cast<uint8*>(r.driverBuffers[half]);
        // Works in the driver's own block, which is why each input may be converted only once per
        // block.
        if (r.swap)
            swap(d, n, r.containerBits / 8);
        // In the format table only 32-bit containers have a shift, so reading four bytes per
        // sample is right here. With shift 16, 0x00001234 becomes 0x12340000.
        if (r.shift != 0) {
            for (int32 k = 0; k < n; ++k) {
                uint32 v;
                std::memcpy(&v, d + 4 * k, 4);
                v <<= r.shift;
                std::memcpy(f + 4 * k, &v, 4);
            }
        } else if (r.containerBits == 16) {
            std::memcpy(f, d, static_cast<size_t>(n) * 2);
            // The packed samples fill the front half of the float block, which at four bytes per
            // sample has the room that widening needs.
            expand16to32(f, n);
        } else if (r.containerBits == 24) {
            std::memcpy(f, d, static_cast<size_t>(n) * 3);
            expand24to32(f, n);
        } else {
            std::memcpy(f, d, static_cast<size_t>(n) * 4);
        }
        // Float formats are finished after the copy. Integers are now full-scale 32-bit words, and
        // each is replaced in place by its float.
        if (!r.floatFormat) {
            float* out = r.floatBuffers[half];
            for (int32 k = 0; k < n; ++k) {
                int32 v;
                std::memcpy(&v, f + 4 * k, 4);
                out[k] = int32ToFloat(v);
            }
        }
    }
    // Set for an unknown format too, so the channel is not tried again in this block.
    inputConverted[r.channel] = true;
}

// ---- callbacks ------------------------------------------------------------------------

void AsioSetup::bufferSwitch(int32 index, ASIOBool)
{
    // This callback brings no time with it, so the driver is asked; if it cannot tell, both values
    // become 0.
    ASIOSamples position{};
    ASIOTimeStamp stamp{};
    if (ASIOGetSamplePosition(&position, &stamp) != ASE_OK) {
        position = ASIOSamples{};
        stamp = ASIOTimeStamp{};
    }
    // Stored before process runs, so the processor reads the times of the block it is working on.
    samplePosition = asioToDouble(position);
    systemTime = asioToDouble(stamp);
    if (instance)
        instance->process(index);
}

ASIOTime* AsioSetup::bufferSwitchTimeInfo(ASIOTime* time, int32 index, ASIOBool)
{
    systemTime = asioToDouble(time->timeInfo.systemTime);
    samplePosition = asioToDouble(time->timeInfo.samplePosition);
    if (instance)
        instance->process(index);
    std::memcpy(&lastTime, time, sizeof lastTime);
    return &lastTime;
}

// Any thread: the driver tells of a rate it was not asked for from the
// hardware's notification thread; handleResetRequest follows it.
void AsioSetup::sampleRateDidChange(ASIOSampleRate rate)
{
    // Only the latest rate is kept: of two changes before the next handleResetRequest, the second
    // is followed.
    if (instance)
        instance->rateToFollow.store(rate, std::memory_order_release);
}

int32 AsioSetup::asioMessage(int32 selector, int32 value, void*, double*)
{
    // With no object to answer, 0 tells the driver that the message is not supported.
    return instance ? instance->handleAsioMessage(selector, value) : 0;
}
