/*
 * Drives one hardware audio device for the driver through the platform's property calls and a
 * registered I/O procedure. open() reads the device's traits, installs the listeners and registers
 * the procedure; after that the buffer size is set, the channel blocks are allocated and start()
 * lets blocks run, while close() undoes the registrations. Property access goes mainly through two
 * helpers that check size and write permission first. Input and output each have a stream object,
 * and both directions share the device's buffer halves and active channel counts. propertyListener
 * runs beside the host's thread and answers changes by asking for a reset or reporting a rate,
 * without rebuilding anything itself.
 */
#include "audio/HALAudioDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "audio/AsioDriverState.h"
#include "core/FLock.h"
#include "platform/text/UnicodeText.h"

using namespace tw::platform;

namespace {

AudioDirection directionOf(bool isInput)
{
    return isInput ? AudioDirection::Input : AudioDirection::Output;
}

// One character (one or two UTF-16 units) in Mac Roman; '?' when it has none.
char macRomanCharacter(const char16_t* units, int32 count)
{
    // The text object is owned here and released once the conversion is done. A result of no
    // bytes, or of more than one, counts as no match, so the caller gets exactly one byte per
    // character.
    UnicodeText* character = UnicodeText::createWithCharacters(units, count);
    char converted[8] = {};
    const bool ok = character && character->getCString(converted, sizeof converted, encoding::macRoman);
    if (character)
        character->release();
    return ok && converted[0] != 0 && converted[1] == 0 ? converted[0] : '?';
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The devices whose loss standard error told, by name, until the driver plays
// on a device of that name again and tells that too. The notification thread
// adds to them, the host's thread takes from them.
FLock lostLock;
// Callers hold lostLock for as long as they use the returned reference, since the list itself has
// no protection. Devices are told apart by name only, so two with the same name share one entry.
std::vector<std::string>& lostDevices()
{
    static std::vector<std::string> names;
    return names;
}

void reportLoss(const char* name)
{
    std::fprintf(stderr, "Audio: the device \"%s\" went away; playing on without it until it is back\n", name);
    FLock::Holder hold(lostLock);
    std::vector<std::string>& lost = lostDevices();
    // A name already listed is not added again, so one return clears it however many losses were
    // told.
    if (std::find(lost.begin(), lost.end(), name) == lost.end())
        lost.emplace_back(name);
}

// Called at every successful start of a device; it prints only when the name is on the lost list,
// so an ordinary start says nothing.
void reportReturn(const char* name)
{
    FLock::Holder hold(lostLock);
    std::vector<std::string>& lost = lostDevices();
    const auto found = std::find(lost.begin(), lost.end(), name);
    if (found == lost.end())
        return;
    lost.erase(found);
    std::fprintf(stderr, "Audio: the device \"%s\" is back; playing on it again\n", name);
}

}  // namespace

// Fills text with at most capacity - 1 characters and a terminator. A null source gives an empty
// string; a null target or a capacity of zero or less is left alone.
void hardwareTextToMacRoman(const char* utf8, char* text, int32 capacity)
{
    if (!text || capacity <= 0)
        return;
    text[0] = 0;
    if (!utf8)
        return;
    UnicodeText* unicode = UnicodeText::createWithCString(utf8, encoding::utf8);
    if (!unicode) {
        // Not UTF-8 at all: its ASCII stays readable, nothing else can be trusted.
        int32 n = 0;
        // Works byte by byte, so a stray two-byte sequence becomes two question marks. With a
        // capacity of 4, "abcdef" ends as "abc".
        for (const char* c = utf8; *c && n < capacity - 1; ++c)
            text[n++] = static_cast<unsigned char>(*c) < 0x80 ? *c : '?';
        text[n] = 0;
        return;
    }
    // The whole text at once converts every name Mac Roman can hold; only a
    // name with a missing character, or one too long, goes one by one.
    if (!unicode->getCString(text, capacity, encoding::macRoman)) {
        // Starts over at text[0], so whatever the failed conversion may have left there is
        // overwritten.
        const char16_t* units = unicode->getCharacters();
        const int32 length = unicode->getLength();
        int32 n = 0;
        for (int32 i = 0; i < length && n < capacity - 1;) {
            // A surrogate pair is one character and has to be converted in one piece: the units
            // D83D DE00 give a single '?', not two. A surrogate without its partner counts as one
            // unit and moves the loop on by one.
            const int32 count = isHighSurrogate(units[i]) && i + 1 < length && isLowSurrogate(units[i + 1]) ? 2 : 1;
            text[n++] = macRomanCharacter(units + i, count);
            i += count;
        }
        text[n] = 0;
    }
    unicode->release();
}

// Reads a text property of the whole device. A text that needs more than 128 bytes is refused by
// getDeviceProperty rather than cut, and text then stays as it was.
bool readDeviceText(AudioObjectId device, AudioPropertyCode code, char (&text)[128])
{
    char buffer[128] = {};
    uint32 size = sizeof buffer;
    if (getDeviceProperty(device, 0, false, code, &size, buffer) != kAudioOk)
        return false;
    // A reply that fills the whole buffer need not carry a terminator, so the last byte is forced
    // to zero before the text is scanned.
    buffer[sizeof buffer - 1] = 0;
    hardwareTextToMacRoman(buffer, text, sizeof text);
    return true;
}

// On entry *size is the room in data, on success the length of the value. The length is asked for
// first, so a value larger than the caller's variable is refused instead of written past its end:
// an 8-byte double never lands in a 4-byte integer. Because *size is overwritten, callers set it
// again before each query.
AudioStatus getDeviceProperty(AudioObjectId device, uint32 channel, bool isInput, AudioPropertyCode code, uint32* size,
                              void* data)
{
    uint32 needed = 0;
    bool writable = false;
    const AudioStatus status = getAudioDevicePropertyInfo(device, channel, directionOf(isInput), code, &needed, &writable);
    if (status != kAudioOk)
        return status;
    if (needed == 0 || needed > *size)
        return kAudioBadPropertySize;
    *size = needed;
    return getAudioDeviceProperty(device, channel, directionOf(isInput), code, size, data);
}

// The size must match exactly, unlike when reading, where a larger buffer will do. A property that
// cannot be written is reported as an illegal operation before the size is looked at.
AudioStatus setDeviceProperty(AudioObjectId device, uint32 channel, bool isInput, AudioPropertyCode code, uint32 size,
                              const void* data)
{
    uint32 needed = 0;
    bool writable = false;
    const AudioStatus status = getAudioDevicePropertyInfo(device, channel, directionOf(isInput), code, &needed, &writable);
    if (status != kAudioOk)
        return status;
    if (!writable)
        return kAudioIllegalOperation;
    if (needed == 0 || needed != size)
        return kAudioBadPropertySize;
    return setAudioDeviceProperty(device, channel, directionOf(isInput), code, size, data);
}

// Only stores the id and the shared state; the hardware is first asked in open(), which can fail.
HALAudioDevice::HALAudioDevice(AsioDriverState* state_, DeviceId device) : deviceId(device), state(state_) {}

// The I/O procedure is removed before the channel blocks are deleted, because the blocks are what
// it works on.
HALAudioDevice::~HALAudioDevice()
{
    close();
    freeChannelBuffers();
}

// May return false with some registrations already made. The two installed flags record how far it
// came, so close(), which the destructor calls too, takes back just those.
bool HALAudioDevice::open()
{
    if (!readDeviceText(deviceId, kAudioPropertyName, name) ||
        !readDeviceText(deviceId, kAudioPropertyManufacturer, manufacturer))
        return false;
    uint32 living = 0;
    uint32 size = sizeof living;
    if (getDeviceProperty(deviceId, 0, false, kAudioPropertyAlive, &size, &living) != kAudioOk || !living)
        return false;
    alive.store(living, std::memory_order_release);
    // This code stays in place when neither direction answers the transport query; the output side
    // is asked first, then the input side.
    transport = fourCharCode("othr");
    uint32 value = 0;
    size = sizeof value;
    if (getDeviceProperty(deviceId, 0, false, kAudioPropertyTransport, &size, &value) == kAudioOk) {
        transport = value;
    } else {
        size = sizeof value;
        if (getDeviceProperty(deviceId, 0, true, kAudioPropertyTransport, &size, &value) == kAudioOk)
            transport = value;
    }
    // The replaced name is the one used from here on, in channel names as well as in the messages
    // about loss and return.
    if (transport == kAudioTransportBuiltIn)
        std::snprintf(name, sizeof name, "%s", "Built-in Audio");
    runningBits.store(0, std::memory_order_release);
    started.store(false, std::memory_order_release);
    AudioValueRange range;
    size = sizeof range;
    if (getDeviceProperty(deviceId, 0, false, kAudioPropertyBufferFrameSizeRange, &size, &range) == kAudioOk) {
        minimumFrames = static_cast<int32>(range.minimum);
        maximumFrames = static_cast<int32>(range.maximum);
    } else {
        // Nothing known: a minimum the hardware of any era could serve.
        minimumFrames = 512;
        maximumFrames = 2048;
    }
    uint32 shared = 0;
    size = sizeof shared;
    // True only when the property exists and is not zero. It decides whether a buffer size is
    // pushed to the hardware and whether a foreign size or rate change leads to a reset.
    sizeShared = getDeviceProperty(deviceId, 0, false, kAudioPropertyBufferFrameSizeShared, &size, &shared) == kAudioOk &&
                 shared != 0;
    size = sizeof currentClockSource;
    if (getDeviceProperty(deviceId, 0, true, kAudioPropertyClockSource, &size, &currentClockSource) != kAudioOk)
        currentClockSource = 0;
    // The stream objects exist before the device listeners are added, since propertyListener
    // reaches through them when a stream configuration changes. Both are created even when a
    // direction has no channels, so other methods test the channel count as well as the pointer.
    inputInfo = std::make_unique<HALAudioStreamInfo>(this, true);
    outputInfo = std::make_unique<HALAudioStreamInfo>(this, false);
    inputInfo->addListeners();
    outputInfo->addListeners();
    addAudioDeviceListener(deviceId, 0, AudioDirection::Input, kAudioPropertyWildcard, &propertyListener, this);
    addAudioDeviceListener(deviceId, 0, AudioDirection::Output, kAudioPropertyWildcard, &propertyListener, this);
    listenersInstalled = true;
    if (addAudioIoProc(deviceId, &ioProc, this) != kAudioOk)
        return false;
    ioProcInstalled = true;
    return true;
}

// Can be called again, or after an open() that stopped halfway: each part is skipped when its flag
// is clear or its object is missing. The I/O procedure goes first, so the driver stops being
// called before the listeners are taken down.
void HALAudioDevice::close()
{
    if (ioProcInstalled) {
        removeAudioIoProc(deviceId, &ioProc);
        ioProcInstalled = false;
        started.store(false, std::memory_order_release);
    }
    if (inputInfo)
        inputInfo->removeListeners();
    if (outputInfo)
        outputInfo->removeListeners();
    if (listenersInstalled) {
        removeAudioDeviceListener(deviceId, 0, AudioDirection::Input, kAudioPropertyWildcard, &propertyListener, this);
        removeAudioDeviceListener(deviceId, 0, AudioDirection::Output, kAudioPropertyWildcard, &propertyListener, this);
        listenersInstalled = false;
    }
}

// Without an active channel there is nothing to run, and the call succeeds without starting the
// device.
bool HALAudioDevice::start()
{
    if (!anyChannelActive())
        return true;
    // The position and the flag are set before the procedure is started, so its first block cannot
    // meet values from an earlier run. If the start fails, the flag is taken back.
    samplePosition = 0;
    started.store(true, std::memory_order_release);
    if (startAudioIoProc(deviceId, &ioProc) != kAudioOk) {
        started.store(false, std::memory_order_release);
        return false;
    }
    reportReturn(name);
    return true;
}

// A device that was not started counts as stopped, so a repeated call returns true without
// reaching the hardware.
bool HALAudioDevice::stop()
{
    if (started.load(std::memory_order_acquire) && anyChannelActive()) {
        started.store(false, std::memory_order_release);
        return stopAudioIoProc(deviceId, &ioProc) == kAudioOk;
    }
    return true;
}

void HALAudioDevice::getBufferSizeRange(int32* minimum, int32* maximum) const
{
    *minimum = minimumFrames;
    *maximum = maximumFrames;
}

// Sizes outside the range read in open() are refused before anything changes. The channel blocks
// are not resized here, so the size has to be settled before allocateChannelBuffers runs.
bool HALAudioDevice::setBufferFrameSize(int32 frames)
{
    if (frames <= 0 || frames < minimumFrames || frames > maximumFrames)
        return false;
    // Every client of the server runs its size, and only the user's choice
    // in the control panel asks the server for another: the buffers take
    // the size the driver wants without asking, and the I/O procedure hands
    // the server's blocks on whatever their size (shorter ones as they are,
    // longer ones in pieces of this size).
    if (sizeShared) {
        bufferFrameSize = frames;
        return true;
    }
    // Stored before the streams are asked, because propertyListener compares a reported size with
    // this field: the notice of the driver's own change then matches and causes no reset.
    bufferFrameSize = frames;
    // A direction that refuses the size would hand blocks of another length.
    const bool in = inputInfo && inputInfo->setBufferFrameSize(static_cast<uint32>(frames));
    const bool out = outputInfo && outputInfo->setBufferFrameSize(static_cast<uint32>(frames));
    return in && out;
}

// The size the hardware runs now, or 0 when it cannot be read. On a shared device it can differ
// from bufferFrameSize, which setBufferFrameSize changes without asking the server.
int32 HALAudioDevice::getHardwareFrameSize() const
{
    uint32 frames = 0;
    uint32 size = sizeof frames;
    if (getDeviceProperty(deviceId, 0, false, kAudioPropertyBufferFrameSize, &size, &frames) != kAudioOk)
        return 0;
    return static_cast<int32>(frames);
}

// Asks the hardware itself for a size and leaves bufferFrameSize alone, so the driver's own
// buffers keep their length.
bool HALAudioDevice::askHardwareFrameSize(int32 frames)
{
    if (frames <= 0 || frames < minimumFrames || frames > maximumFrames)
        return false;
    const uint32 wanted = static_cast<uint32>(frames);
    return setDeviceProperty(deviceId, 0, false, kAudioPropertyBufferFrameSize, sizeof wanted, &wanted) == kAudioOk;
}

// Needs a buffer size above zero. On failure both pointers in info are null, so the caller cannot
// pick up an old address.
bool HALAudioDevice::allocateChannelBuffers(ASIOBufferInfo& info)
{
    info.buffers[0] = info.buffers[1] = nullptr;
    const int32 channel = info.channelNum;
    if (channel < 0 || channel >= HalBufferHalf::kMaxChannels || bufferFrameSize <= 0)
        return false;
    float** slot0 = info.isInput ? &halves[0].inputs[channel] : &halves[0].outputs[channel];
    float** slot1 = info.isInput ? &halves[1].inputs[channel] : &halves[1].outputs[channel];
    // A channel named twice keeps its first block rather than leaking it.
    if (!*slot0) {
        // One allocation serves both halves: with 512 frames it holds 1024 floats, and the second
        // half begins at float 512. It is zeroed, so a half played before it is written is silent.
        float* block = new (std::nothrow) float[2 * static_cast<size_t>(bufferFrameSize)]();
        if (!block)
            return false;
        *slot0 = block;
        *slot1 = block + bufferFrameSize;
    }
    info.buffers[0] = *slot0;
    info.buffers[1] = *slot1;
    // This is the highest channel used plus one, not the number of channels in use: channels 0 and
    // 5 give 6. The null slots between them mark the channels that are off.
    int32& active = info.isInput ? activeInputs : activeOutputs;
    if (active < channel + 1)
        active = channel + 1;
    return true;
}

// Deletes through halves[0] only, since the pointers in halves[1] lie inside the same allocations.
// Clearing both halves makes a second call harmless.
void HALAudioDevice::freeChannelBuffers()
{
    for (int32 c = 0; c < HalBufferHalf::kMaxChannels; ++c) {
        delete[] halves[0].inputs[c];
        delete[] halves[0].outputs[c];
        halves[0].inputs[c] = halves[1].inputs[c] = nullptr;
        halves[0].outputs[c] = halves[1].outputs[c] = nullptr;
    }
    activeInputs = activeOutputs = 0;
}

ASIOError HALAudioDevice::getChannelInfo(ASIOChannelInfo& info) const
{
    const int32 channel = info.channel;
    if (channel < 0 || channel >= HalBufferHalf::kMaxChannels)
        return ASE_InvalidParameter;
    info.type = ASIOSTFloat32LSB;
    info.channelGroup = 0;
    // A channel is active exactly when allocateChannelBuffers has given it a block.
    info.isActive = (info.isInput ? halves[0].inputs[channel] : halves[0].outputs[channel]) ? ASIOTrue : ASIOFalse;
    char text[64];
    // The first matching case picks the ending: for channel index 1 that is 'B' when bytePacked is
    // set, 'R' on a two-channel input, and 2 otherwise. The device name is cut to leave room for
    // the ending, and being Mac Roman, with one byte per character, it is never cut inside a
    // character.
    if (state && state->bytePacked)
        std::snprintf(text, sizeof text, "%.22s %c", name, 'A' + channel);
    else if (info.isInput && inputInfo && inputInfo->getChannels() == 2)
        std::snprintf(text, sizeof text, "%.22s %c", name, (channel & 1) ? 'R' : 'L');
    else if (info.isInput)
        std::snprintf(text, sizeof text, "%.22s %d", name, channel + 1);
    else
        std::snprintf(text, sizeof text, "%.28s %d", name, channel + 1);
    std::memset(info.name, 0, sizeof info.name);
    // The last byte stays zero from the memset, so a text that is too long is cut but still
    // terminated.
    std::memcpy(info.name, text, sizeof info.name - 1);
    return ASE_OK;
}

// Picks the direction that speaks for the device's clock: input when it has channels, otherwise
// output, and null when neither has any.
HALAudioStreamInfo* HALAudioDevice::clockInfo() const
{
    if (inputInfo && inputInfo->getChannels() > 0)
        return inputInfo.get();
    if (outputInfo && outputInfo->getChannels() > 0)
        return outputInfo.get();
    return nullptr;
}

// On entry *count is the room in records, on success the number filled in. Nothing to hand out,
// whether from no room or no sources, is reported as not present.
ASIOError HALAudioDevice::getClockSources(ASIOClockSource* records, int32* count)
{
    const HALAudioStreamInfo* info = clockInfo();
    if (!info)
        return ASE_NotPresent;
    const bool isInput = info->isInput();
    if (!clockSourcesLoaded) {
        uint32 size = sizeof clockSourceIds;
        if (getDeviceProperty(deviceId, 0, isInput, kAudioPropertyClockSources, &size, clockSourceIds) != kAudioOk)
            return ASE_NotPresent;
        // The returned size is in bytes, so 12 bytes mean 3 sources. The list is read once and
        // kept, and later calls use the stored ids.
        clockSourceCount = static_cast<int32>(size / sizeof(uint32));
        clockSourcesLoaded = true;
    }
    const int32 n = *count < clockSourceCount ? *count : clockSourceCount;
    if (n <= 0)
        return ASE_NotPresent;
    for (int32 i = 0; i < n; ++i) {
        ASIOClockSource& r = records[i];
        r.index = i;
        r.associatedChannel = -1;
        r.associatedGroup = -1;
        r.isCurrentSource = clockSourceIds[i] == currentClockSource ? ASIOTrue : ASIOFalse;
        AudioClockSourceName source;
        source.sourceId = clockSourceIds[i];
        uint32 size = sizeof source;
        // Cleared first, so a source whose name cannot be read is still listed, with an empty
        // name.
        std::memset(r.name, 0, sizeof r.name);
        if (getAudioDeviceProperty(deviceId, 0, isInput ? AudioDirection::Input : AudioDirection::Output,
                                   kAudioPropertyClockSourceName, &size, &source) == kAudioOk) {
            source.name[sizeof source.name - 1] = 0;
            hardwareTextToMacRoman(source.name, r.name, sizeof r.name);
        }
    }
    *count = n;
    return ASE_OK;
}

// The index refers to the list getClockSources stored, so that call has to come first.
ASIOError HALAudioDevice::setClockSource(int32 index)
{
    const HALAudioStreamInfo* info = clockInfo();
    if (!info)
        return ASE_NotPresent;
    if (index < 0 || index >= clockSourceCount)
        return ASE_InvalidParameter;
    const uint32 id = clockSourceIds[index];
    // Choosing the current source again succeeds without touching the device. The stored id
    // changes only after the device has accepted the new one.
    if (id == currentClockSource)
        return ASE_OK;
    if (setDeviceProperty(deviceId, 0, info->isInput(), kAudioPropertyClockSource, sizeof id, &id) != kAudioOk)
        return ASE_NotPresent;
    currentClockSource = id;
    return ASE_OK;
}

// The input's rate wins when both directions have channels. With no channels at all the result is
// false and *rate is not written.
bool HALAudioDevice::getNominalSampleRate(double* rate) const
{
    if (inputInfo && inputInfo->getChannels() > 0) {
        *rate = inputInfo->getPhysicalFormat().sampleRate;
        return true;
    }
    if (outputInfo && outputInfo->getChannels() > 0) {
        *rate = outputInfo->getPhysicalFormat().sampleRate;
        return true;
    }
    return false;
}

// One direction that takes the rate is enough for a yes.
bool HALAudioDevice::canSampleRate(double rate) const
{
    for (const HALAudioStreamInfo* info : {inputInfo.get(), outputInfo.get()}) {
        if (!info || info->getChannels() <= 0)
            continue;
        AudioStreamFormat format = info->getVirtualFormat();
        // Only the rate is replaced in the stream's present format, and the device answers with
        // the format it would match to it. If 96000 is asked and 48000 comes back, that direction
        // does not count.
        format.sampleRate = rate;
        uint32 size = sizeof format;
        if (getAudioDeviceProperty(deviceId, 0, info->isInput() ? AudioDirection::Input : AudioDirection::Output,
                                   kAudioPropertyStreamFormatMatch, &size, &format) == kAudioOk &&
            format.sampleRate == rate)
            return true;
    }
    return false;
}

bool HALAudioDevice::setSampleRate(double rate)
{
    // A direction without channels cannot disagree and counts as already set.
    const bool inSet = !inputInfo || inputInfo->getChannels() <= 0 || inputInfo->getPhysicalFormat().sampleRate == rate;
    const bool outSet =
        !outputInfo || outputInfo->getChannels() <= 0 || outputInfo->getPhysicalFormat().sampleRate == rate;
    if (inSet && outSet)
        return true;
    // The format of a USB device is not touched here, so true does not mean that its rate has
    // changed.
    if (isUsb())
        return true;
    // A refused rate is reported: the driver must not claim a rate the
    // device does not run at.
    const bool in = !inputInfo || inputInfo->setPhysicalFormat(rate, 0, nullptr, 0, true);
    // Both directions are asked even if the first one refuses.
    const bool out = !outputInfo || outputInfo->setPhysicalFormat(rate, 0, nullptr, 0, true);
    return in && out;
}

// False for a device whose size is not shared and when the rate cannot be read, so true means the
// server was just seen running at exactly this rate.
bool HALAudioDevice::serverRunsAt(double rate) const
{
    double now = 0;
    uint32 size = sizeof now;
    return sizeShared &&
           getDeviceProperty(deviceId, 0, false, kAudioPropertyNominalSampleRate, &size, &now) == kAudioOk &&
           now == rate;
}

void HALAudioDevice::takeServerRate()
{
    // The I/O procedure reads only the stored configurations, which a new
    // rate leaves as they are.
    for (HALAudioStreamInfo* info : {inputInfo.get(), outputInfo.get()})
        if (info)
            info->readFormat();
}

// Concerns USB devices only, and asks whether the change crosses 64000: from 48000 to 96000, or
// back, it does; from 44100 to 48000 it does not.
bool HALAudioDevice::rateChangeNeedsReset(double rate) const
{
    double nominal = 0;
    if (!isUsb() || !getNominalSampleRate(&nominal))
        return false;
    return (rate >= 64000 && nominal < 64000) || (rate < 64000 && nominal > 64000);
}

// Like setSampleRate, but with the sample bits and the channels in use. With oneChannel set, each
// direction is asked for a single channel instead of its active count; bandwidth() makes the same
// choice.
bool HALAudioDevice::setFormat(double rate, uint32 inBits, uint32 outBits, bool oneChannel, bool reread)
{
    const bool in =
        !inputInfo || inputInfo->setPhysicalFormat(rate, oneChannel ? 1 : activeInputs, halves[0].inputs, inBits, reread);
    const bool out = !outputInfo || outputInfo->setPhysicalFormat(rate, oneChannel ? 1 : activeOutputs,
                                                                   halves[0].outputs, outBits, reread);
    return in && out;
}

// Uses the blocks and active counts to tell each stream which channels are in use, so it belongs
// after allocateChannelBuffers.
void HALAudioDevice::prepareStreams()
{
    if (inputInfo) {
        inputInfo->readConfiguration();
        inputInfo->setStreamUsage(halves[0].inputs, activeInputs);
    }
    if (outputInfo) {
        outputInfo->readConfiguration();
        outputInfo->setStreamUsage(halves[0].outputs, activeOutputs);
    }
    AudioObjectId systemOutput = 0;
    uint32 size = sizeof systemOutput;
    if (getAudioHardwareProperty(kAudioPropertyDefaultSystemOutput, &size, &systemOutput) == kAudioOk &&
        systemOutput == deviceId)
        return;
    const float volume = 0.5f;
    const int32 total = outputInfo ? outputInfo->getTotalChannels() : 0;
    // The bound is inclusive because channel 0 addresses the device as a whole and the numbered
    // channels start at 1. Results are ignored, so a channel without a writable volume is simply
    // passed over.
    for (int32 c = 0; c <= total; ++c)
        setDeviceProperty(deviceId, static_cast<uint32>(c), false, kAudioPropertyVolumeDecibels, sizeof volume, &volume);
}

uint64 HALAudioDevice::bandwidth(double rate, uint32 inBits, uint32 outBits, bool oneChannel) const
{
    uint64 sum = 0;
    if (inputInfo)
        sum += inputInfo->formatBandwidth(rate, oneChannel ? 1 : activeInputs, halves[0].inputs, inBits);
    if (outputInfo)
        sum += outputInfo->formatBandwidth(rate, oneChannel ? 1 : activeOutputs, halves[0].outputs, outBits);
    return sum;
}

// Only channel -1, the whole device, is answered; any other channel, or a failed query, reads as
// 0.
float HALAudioDevice::getVolume(int32 channel) const
{
    float volume = 0;
    uint32 size = sizeof volume;
    if (channel != -1 || getDeviceProperty(deviceId, 0, false, kAudioPropertyVolumeScalar, &size, &volume) != kAudioOk)
        return 0;
    return volume;
}

// Errs towards silence: a channel other than -1, or a device that does not answer, is reported as
// muted.
bool HALAudioDevice::isMuted(int32 channel) const
{
    uint32 mute = 1;
    uint32 size = sizeof mute;
    if (channel != -1 || getDeviceProperty(deviceId, 0, false, kAudioPropertyMute, &size, &mute) != kAudioOk)
        return true;
    return mute != 0;
}

// Finds the device by its id in the shared table and ignores the pointer it was registered with,
// so a notice for a device that is not in the table has no effect.
AudioStatus HALAudioDevice::propertyListener(DeviceId id, uint32, AudioDirection direction, AudioPropertyCode code,
                                             void*)
{
    AsioDriverState& s = driverState();
    HALAudioDevice* device = nullptr;
    const int32 count = s.deviceCount.load(std::memory_order_acquire);
    for (int32 i = 0; i < count; ++i) {
        if (s.devices[i] && s.devices[i]->deviceId == id)
            device = s.devices[i];
    }
    if (!device)
        return kAudioOk;
    const bool isInput = direction == AudioDirection::Input;
    uint32 value = 0;
    uint32 size = sizeof value;
    switch (code) {
    case kAudioPropertyBufferFrameSize: {
        const AudioStatus status = getDeviceProperty(id, 0, isInput, code, &size, &value);
        if (status != kAudioOk)
            return status;
        // A server's new size is followed by the I/O procedure as its blocks
        // come: a reset would silence the blocks that come meanwhile.
        if (static_cast<int32>(value) != device->bufferFrameSize && !device->sizeShared)
            requestDriverResetPromptly();
        break;
    }
    case kAudioPropertyNominalSampleRate: {
        // The device's clock was changed under the driver. A sound server
        // that moved every client to another rate runs this, the driver's
        // only device, at it already: the host is told and takes the rate,
        // which the driver follows as the device runs, as it follows the
        // server's size (a reset would silence the blocks that come
        // meanwhile). Any other device has the driver opened anew at its
        // rate, and the host hears the rate as at start. A change the driver
        // makes itself is no news.
        double rate = 0;
        // The rate is a double and needs its own variable and size; getDeviceProperty would refuse
        // to put it into the 4-byte value above.
        uint32 rateSize = sizeof rate;
        const AudioStatus status = getDeviceProperty(id, 0, isInput, code, &rateSize, &rate);
        if (status != kAudioOk)
            return status;
        if (!s.settingRate.load(std::memory_order_acquire) && rate > 0 && rate != s.sampleRate.load()) {
            if (device->sizeShared && count == 1)
                reportDeviceRatePromptly(rate);
            else
                requestDriverResetPromptly();
        }
        break;
    }
    case kAudioPropertyRunning:
        if (getDeviceProperty(id, 0, isInput, code, &size, &value) == kAudioOk) {
            // Each direction owns one bit, so one stopping does not hide the other: with both
            // running the bits are 3, and after the output stops they are 1.
            const uint32 bit = isInput ? 1u : 2u;
            if (value)
                device->runningBits.fetch_or(bit, std::memory_order_acq_rel);
            else
                device->runningBits.fetch_and(~bit, std::memory_order_acq_rel);
        }
        break;
    case kAudioPropertyAlive: {
        const AudioStatus status = getDeviceProperty(id, 0, isInput, code, &size, &value);
        // A device that is gone answers nothing: that is as dead as "not alive".
        if (status != kAudioOk || !value) {
            // Both directions tell: the loss is reported once.
            if (device->alive.exchange(0, std::memory_order_acq_rel) != 0)
                reportLoss(device->name);
            requestDriverResetPromptly();
        }
        if (status != kAudioOk)
            return status;
        break;
    }
    case kAudioPropertyOverload:
        s.message(kAsioOverload);
        break;
    case kAudioPropertyStreamConfiguration: {
        // This thread runs beside the host's, which may replace the stored
        // configuration at any moment: only its layout is compared.
        HALAudioStreamInfo* info = isInput ? device->inputInfo.get() : device->outputInfo.get();
        // A layout of 0 means no configuration is stored yet, so there is nothing to compare and
        // no reset is asked for.
        const uint64 stored = info ? info->getConfigurationLayout() : 0;
        if (stored == 0)
            break;
        const std::unique_ptr<uint8[]> fresh = info->copyConfiguration();
        if (!fresh)
            break;
        if (HALAudioStreamInfo::layoutOf(reinterpret_cast<const HALAudioStreamInfo::BufferList*>(fresh.get())) != stored)
            requestDriverResetPromptly();
        break;
    }
    case kAudioPropertyStreams:
        requestDriverResetPromptly();
        break;
    default:
        break;
    }
    return kAudioOk;
}
