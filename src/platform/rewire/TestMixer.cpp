/*
 * Drives one ReWire device module from the host's side and measures what it renders. load() fills
 * the entry table rw, announce() registers with the ReWire library, and open() reads the module's
 * description and sizes the channel buffers; drive() and setAudioInfo() refuse with a result code
 * until open() has succeeded. Notes gathered by queue() go out with the next drive(), which hands
 * zeroed buffers to the module and then updates the counters, the song position and the recordings
 * that measureRms() and measureFrequency() read. Teardown runs the other way: close(), retire(),
 * then the module's code.
 */
#include "platform/rewire/TestMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/rewire/ReWireEntryTable.h"
#include "platform/loader/LoadableCode.h"
#include "platform/rewire/ReWireInterface.h"

namespace tw::platform::rewire {

namespace {

// Getters returning a reference fall back to these two when the channel is out of range; a local
// empty object would leave the reference dangling.
const std::vector<float> kNoSamples;
const std::string kNoName;

// The length test comes first: for a text shorter than the suffix the subtraction would wrap
// around and compare() would throw.
bool endsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A name that fills its whole field need not end in a zero byte, so the scan stops at capacity.
// With capacity 4 the bytes a, b, 0, x give "ab", and a, b, c, d give "abcd".
std::string boundedText(const char* text, size_t capacity)
{
    return std::string(text, ::strnlen(text, capacity));
}

}  // namespace

TestMixer::TestMixer()
{
    // Sized once and not resized afterwards: the input record gets the address of these elements
    // here and drive() reuses it without preparing it again.
    inEvents.resize(kMaxEvents);
    outEvents.resize(kMaxEvents);
    ReWireFramework::prepareDriveInput(&input, kMaxEvents, inEvents.data());
    ReWireFramework::prepareDriveOutput(&output, kMaxEvents, outEvents.data());
}

TestMixer::~TestMixer()
{
    // The device is closed through pointers into the module's code, so this has to happen before
    // the bundle is released. For a plain shared object bundle is null and nothing is released.
    close();
    retire();
    if (bundle != nullptr)
        tw::platform::releaseBundle(bundle, tw::platform::LastHolder::UnloadCode);
    bundle = nullptr;
}

bool TestMixer::fail(const std::string& text)
{
    // The text stays until the next failure and success does not clear it, so getError() tells
    // something only after a false result.
    error = text;
    return false;
}

bool TestMixer::load(const std::string& bundlePath)
{
    // A filled rw.driveAudio marks a bound module; it covers the shared object case, where bundle
    // stays null.
    if (bundle != nullptr || rw.driveAudio != nullptr)
        return fail("a device module is loaded already");
    void* image = nullptr;
    // In the shared object case a bare file name gets "./" in front, since a dynamic loader
    // commonly searches the library directories for a name without a slash. "mod.so" becomes
    // "./mod.so"; "lib/mod.so" is passed as it is.
    if (endsWith(bundlePath, tw::platform::sharedObjectSuffix))
    {
        // A plain shared object is loaded once and never unloaded.
        image = tw::platform::loadSharedObject(bundlePath.find('/') == std::string::npos ? ("./" + bundlePath).c_str()
                                                                                       : bundlePath.c_str());
        if (image == nullptr)
            return fail("cannot load the device module " + bundlePath);
    }
    else
    {
        bundle = tw::platform::openBundle(bundlePath.c_str());
        if (bundle == nullptr)
            return fail("no device module bundle at " + bundlePath);
        if (!tw::platform::loadBundleCode(bundle))
        {
            // Setting bundle to null after the release lets load() be tried again and keeps the
            // destructor from releasing it a second time.
            tw::platform::releaseBundle(bundle, tw::platform::LastHolder::KeepCode);
            bundle = nullptr;
            return fail("cannot load the code of " + bundlePath);
        }
    }
    auto resolve = [this, image](const char* name) {
        return image != nullptr ? tw::platform::findSharedObjectSymbol(image, name)
                                : tw::platform::findBundleSymbol(bundle, name);
    };
    // Gathered before binding so that the message can name all absent entries, not just the first.
    std::string missing;
    for (const char* name : ReWireFramework::kDeviceEntryNames)
        if (resolve(name) == nullptr)
            missing += missing.empty() ? name : std::string(", ") + name;
    const bool bound = ReWireFramework::bindDeviceModuleEntries(resolve, rw);
    if (!bound)
    {
        // open() takes a non-null driveAudio for a usable module, so the mark is cleared whatever
        // the failed binding left in the table.
        rw.driveAudio = nullptr;
        return fail("not a ReWire device module (missing " + missing + "): " + bundlePath);
    }
    return true;
}

bool TestMixer::announce()
{
    if (announced)
        return true;
    // Tracked apart from announced: after a refused announcement the library stays loaded, a new
    // attempt uses it again, and retire() still unloads it.
    if (!libraryLoaded)
    {
        if (ReWireFramework::loadReWireLibrary(library) != kRwResultOK)
            return fail("the ReWire library was not found (looked in $XDG_DATA_HOME/ReWire and $XDG_DATA_DIRS)");
        libraryLoaded = true;
    }
    auto announceEntry =
        reinterpret_cast<RWMAnnounceMixerProc>(ReWireFramework::resolveReWireEntry(library, "RWMAnnounceMixerImp"));
    retireEntry = ReWireFramework::resolveReWireEntry(library, "RWMRetireMixerImp");
    if (announceEntry == nullptr || retireEntry == nullptr)
        return fail("the ReWire library has no mixer announcement");
    if (announceEntry() != kRwResultOK)
        return fail("the ReWire library refused the mixer's announcement (is another mixer running?)");
    announced = true;
    return true;
}

void TestMixer::retire()
{
    // The entry lies in the library, so it is called and forgotten before the library is unloaded.
    // With the flags reset, a second call does nothing.
    if (announced && retireEntry != nullptr)
        reinterpret_cast<RWMRetireMixerProc>(retireEntry)();
    announced = false;
    retireEntry = nullptr;
    if (libraryLoaded)
        ReWireFramework::unloadReWireLibrary(library);
    libraryLoaded = false;
}

bool TestMixer::open(int32_t rate, int32_t frames)
{
    if (rw.driveAudio == nullptr)
        return fail("no device module loaded");
    if (opened)
        return fail("the device is open already");
    if (rate < kMinRate || rate > kMaxRate || frames < 1 || frames > kMaxFrames)
        return fail("audio settings out of range");

    // A mixer asks for the name first: the module reads its description then.
    int32_t version = 0;
    char name[kRwNameSize + 1] = {};
    rw.getDeviceNameAndVersion(&version, name);
    RwDeviceInfoRecord info;
    ReWireFramework::prepareDeviceInfo(&info);
    rw.getDeviceInfo(&info);
    deviceName = boundedText(info.name, sizeof(info.name));
    // The count comes from the module and later bounds loops over fixed arrays such as
    // input.buffers. A negative one would turn into a huge size in resizeBuffers().
    channelCount = std::clamp<int32_t>(info.channelCount, 0, static_cast<int32_t>(kRwMaxChannels));
    channelNames.clear();
    for (int32_t c = 0; c < channelCount; ++c)
        channelNames.push_back(boundedText(info.channelNames[c], kRwNameSize));
    std::memcpy(stereoPairs, info.stereoPairs, sizeof(stereoPairs));

    RwOpenInfoRecord openInfo{};
    openInfo.recordSize = sizeof(openInfo);
    openInfo.audioInfo.recordSize = sizeof(RwAudioInfoRecord);
    openInfo.audioInfo.sampleRate = rate;
    openInfo.audioInfo.maxFramesPerCycle = frames;
    const int32_t result = rw.openDevice(&openInfo);
    if (result != kRwResultOK)
        return fail("the device refused to open (answer " + std::to_string(result) + ")");
    // Set only once the module has accepted: after a refusal close() does not call closeDevice(),
    // and open() may be tried again.
    opened = true;
    sampleRate = rate;
    maxFrames = frames;
    resizeBuffers();

    RwEventInfoRecord events{};
    events.recordSize = sizeof(events);
    rw.getEventInfo(&events);
    eventBuses = events.buses[0];
    if ((eventBuses & 1u) != 0)
    {
        RwBusInfoRecord bus{};
        bus.recordSize = sizeof(bus);
        rw.getEventBusInfo(0, &bus);
        RwEventTargetRecord target{0, 0};
        RwChannelInfoRecord channel{};
        channel.recordSize = sizeof(channel);
        rw.getEventChannelInfo(&target, &channel);
    }
    std::fill(std::begin(eventsReceived), std::end(eventsReceived), 0);
    cycles = 0;
    servedCycles = 0;
    return true;
}

void TestMixer::resizeBuffers()
{
    // New buffers mean new addresses, which drive() picks up in each cycle. Recordings of
    // remaining channels survive the resize, even when the sample rate has changed.
    buffers.assign(static_cast<size_t>(channelCount), std::vector<float>(static_cast<size_t>(maxFrames), 0.0f));
    recorded.resize(static_cast<size_t>(channelCount));
}

int32_t TestMixer::setAudioInfo(int32_t rate, int32_t frames)
{
    if (!opened || rate < kMinRate || rate > kMaxRate || frames < 1 || frames > kMaxFrames)
        return kRwResultBadArgument;
    RwAudioInfoRecord info{};
    info.recordSize = sizeof(info);
    info.sampleRate = rate;
    info.maxFramesPerCycle = frames;
    const int32_t result = rw.setAudioInfo(&info);
    // After a refusal the former rate, cycle limit and buffers stay in force.
    if (result == kRwResultOK)
    {
        sampleRate = rate;
        maxFrames = frames;
        resizeBuffers();
    }
    return result;
}

int32_t TestMixer::launchPanel()
{
    return opened ? rw.launchPanelApp() : kRwResultWrongState;
}

bool TestMixer::isPanelLaunched() const
{
    return opened && rw.isPanelAppLaunched() != 0;
}

int32_t TestMixer::quitPanel()
{
    return opened ? rw.quitPanelApp() : kRwResultWrongState;
}

int32_t TestMixer::idle()
{
    return opened ? rw.idle() : kRwResultWrongState;
}

void TestMixer::close()
{
    if (!opened)
        return;
    // A real mixer asks first and closes anyway when the user insists.
    rw.isCloseOK();
    rw.closeDevice();
    opened = false;
}

bool TestMixer::queue(const Note& note)
{
    // With room for 256 events, the 257th before a drive() is refused and the queue stays as it
    // was.
    if (input.eventList.count >= static_cast<uint32_t>(kMaxEvents))
        return false;
    RwEventRecord& event = inEvents[input.eventList.count++];
    const RwEventTargetRecord target{0, static_cast<uint16_t>(note.channel & 0x0F)};
    ReWireFramework::prepareMidiEvent(&event, target);
    RwMidiEventRecord* midi = ReWireFramework::asMidiEvent(&event);
    midi->frameOffset = note.frame;
    midi->status = note.status;
    midi->data1 = note.data1;
    midi->data2 = note.data2;
    return true;
}

int32_t TestMixer::drive(int32_t frames)
{
    if (!opened || frames < 1 || frames > maxFrames)
        return kRwResultBadArgument;
    // The queued events stay; the rest of the record is made anew.
    const uint32_t queued = input.eventList.count;
    const RwTransportRecord transport{songPosition, frames, playing ? 1 : 0, tempo, 4, 4, {0, 0, 0}};
    std::memset(input.requestedChannels, 0, sizeof(input.requestedChannels));
    std::memset(input.buffers, 0, sizeof(input.buffers));
    input.transport = transport;
    for (int32_t c = 0; c < channelCount; ++c)
    {
        std::vector<float>& buffer = buffers[static_cast<size_t>(c)];
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        input.buffers[c] = buffer.data();
        ReWireFramework::setBit(input.requestedChannels, static_cast<uint16_t>(c));
    }
    input.eventList.count = queued;
    ReWireFramework::prepareDriveOutput(&output, kMaxEvents, outEvents.data());

    const int32_t result = rw.driveAudio(&input, &output);

    // Emptied whatever the module answered, so that no event is sent twice.
    input.eventList.count = 0;
    lastFrames = frames;
    ++cycles;
    // Counts only cycles with all channels served: 3 of 4 does not count, and neither does a
    // device without channels, where 0 == 0 would match.
    if (getServedCount() == channelCount && channelCount > 0)
        ++servedCycles;
    // The count is written by the module; the cap keeps the loop inside outEvents.
    const uint32_t returned = std::min<uint32_t>(output.eventList.count, static_cast<uint32_t>(kMaxEvents));
    for (uint32_t i = 0; i < returned; ++i)
    {
        const uint16_t type = outEvents[i].type;
        if (type >= 10 && type <= 16)
            ++eventsReceived[type - 10];
    }
    if (playing)
    {
        // At 48000 Hz and tempo 120000 (two quarter notes a second), 512 frames add 512 / 48000 *
        // 2 * 15360 = 327.68 ticks. The sum keeps the fraction: two cycles give position 655,
        // where adding whole ticks would give 654.
        songPositionTicks += double(frames) / double(sampleRate) * (double(tempo) / 1000.0 / 60.0) * kTicksPerQuarter;
        songPosition = static_cast<int32_t>(std::fmod(songPositionTicks, 2147483647.0));
    }
    if (recordLimit > 0)
        for (int32_t c = 0; c < channelCount; ++c)
        {
            std::vector<float>& track = recorded[static_cast<size_t>(c)];
            const std::vector<float>& buffer = buffers[static_cast<size_t>(c)];
            // With a limit of 48000 and cycles of 512 frames, the track reaches 96256 samples
            // after 188 cycles, passes twice the limit and is cut back to its newest 48000.
            track.insert(track.end(), buffer.begin(), buffer.begin() + frames);
            // Trimmed now and then rather than every cycle.
            if (track.size() > 2 * recordLimit)
                track.erase(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(track.size() - recordLimit));
        }
    return result;
}

const std::string& TestMixer::getChannelName(int32_t channel) const
{
    return channel >= 0 && channel < static_cast<int32_t>(channelNames.size())
               ? channelNames[static_cast<size_t>(channel)]
               : kNoName;
}

bool TestMixer::isStereoPair(int32_t pair) const
{
    return pair >= 0 && pair < static_cast<int32_t>(kRwMaxChannels / 2) &&
           ReWireFramework::testBit(stereoPairs, static_cast<uint16_t>(pair));
}

bool TestMixer::isServed(int32_t channel) const
{
    // Testing cycles keeps the answer false between open() and the first drive(), when output does
    // not yet describe a cycle of this opening.
    return channel >= 0 && channel < channelCount && cycles > 0 &&
           ReWireFramework::testBit(output.servedChannels, static_cast<uint16_t>(channel));
}

int32_t TestMixer::getServedCount() const
{
    int32_t count = 0;
    for (int32_t c = 0; c < channelCount; ++c)
        count += ReWireFramework::testBit(output.servedChannels, static_cast<uint16_t>(c)) ? 1 : 0;
    return count;
}

const std::vector<float>& TestMixer::getBuffer(int32_t channel) const
{
    return channel >= 0 && channel < static_cast<int32_t>(buffers.size()) ? buffers[static_cast<size_t>(channel)]
                                                                          : kNoSamples;
}

int64_t TestMixer::getEventsReceived(uint16_t type) const
{
    return type >= 10 && type <= 16 ? eventsReceived[type - 10] : 0;
}

void TestMixer::setRecordLimit(size_t frames)
{
    recordLimit = frames;
    if (frames == 0)
        clearRecorded();
}

const std::vector<float>& TestMixer::getRecorded(int32_t channel) const
{
    return channel >= 0 && channel < static_cast<int32_t>(recorded.size()) ? recorded[static_cast<size_t>(channel)]
                                                                           : kNoSamples;
}

void TestMixer::clearRecorded()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    for (std::vector<float>& track : recorded)
        std::vector<float>().swap(track);
}

double TestMixer::measureRms(int32_t channel, size_t frames) const
{
    const std::vector<float>& track = getRecorded(channel);
    const size_t count = std::min(frames, track.size());
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (size_t k = track.size() - count; k < track.size(); ++k)
        sum += double(track[k]) * double(track[k]);
    // Samples 0.6 and 0.8 give a sum of 1.0, a mean of 0.5 and a result of about 0.707.
    return std::sqrt(sum / double(count));
}

double TestMixer::measureFrequency(int32_t channel, size_t frames) const
{
    const std::vector<float>& track = getRecorded(channel);
    const size_t count = std::min(frames, track.size());
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    // Starts one past the window's first sample because each step looks back at k - 1. For an
    // empty track k starts at 1, beyond the size, and nothing is read.
    for (size_t k = track.size() - count + 1; k < track.size(); ++k)
    {
        const float a = track[k - 1];
        const float b = track[k];
        if (a < 0.0f && b >= 0.0f)
        {
            // The crossing is placed between the samples by a straight line: from -0.25 to 0.75 it
            // lies a quarter of a sample after k - 1. The divisor is positive, as a is below zero
            // and b is not.
            const double at = double(k - 1) + double(-a) / double(b - a);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 10 || last <= first)
        return 0.0;
    // Crossings enclose one period fewer than their number: 11 of them spread over 1000 samples at
    // 48000 Hz give 48000 * 10 / 1000 = 480 Hz.
    return double(sampleRate) * double(crossings - 1) / (last - first);
}

}  // namespace tw::platform::rewire
