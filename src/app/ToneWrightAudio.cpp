#include "app/ToneWrightAudio.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/VstPlugRouting.h"
#include "archive/FDefaultPool.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "platform/system/HostTime.h"
#include "platform/window/EventManager.h"
#include "platform/vst/Vst2Interface.h"

namespace {

constexpr const char* kSettingsGroup = "ToneWrightAudio";
constexpr const char* kDriverKey = "ASIO Driver";

constexpr size_t kDriverNameSize = ToneWrightAudio::kDriverNameSize;
constexpr uint64 kReturnRetryNanoseconds = 2000000000u;

namespace tp = tw::platform;

// A reset the driver asks for from its notification thread (a sound server
// at another rate, a device that came or went) reaches the main thread as an
// event of its own: its cycles go on meanwhile, silent, and the next idle
// step may be tens of milliseconds away.
constexpr uint32 kEventClassPlayerAudio = fourCharCode("twAU");
constexpr uint32 kEventDriverReset = 1;
constexpr uint32 kEventProbe = 2;
constexpr tp::EventTypeSpec kDriverResetEvents[] = {{kEventClassPlayerAudio, kEventDriverReset}};

tp::EventStatus onPlayerAudioEvent(tp::EventHandlerCallRef, tp::EventRef event, void*)
{
    if (event->getKind() == kEventDriverReset)
        if (ToneWrightAudio* audio = ToneWrightAudio::getInstance())
            audio->followDriver();
    return tp::noErr;
}

// The handler lives on the application target for the process; a reset of
// the window layer (tests) takes it away, so each processor looks first.
void installDriverResetHandler()
{
    tp::EventRef probe = tp::PlatformEvent::create(kEventClassPlayerAudio, kEventProbe);
    const tp::EventStatus status =
        tp::sendEventToEventTarget(probe, tp::getApplicationEventTarget(), tp::EventPropagation::DontPropagate);
    probe->release();
    if (status == tp::noErr)
        return;
    static constexpr tp::EventTypeSpec types[] = {{kEventClassPlayerAudio, kEventDriverReset},
                                                  {kEventClassPlayerAudio, kEventProbe}};
    tp::installEventHandler(tp::getApplicationEventTarget(), onPlayerAudioEvent, types, nullptr, nullptr);
}

// The driver's waker: any thread but an audio one.
void wakeForDriverReset(void*)
{
    tp::EventRef event = tp::PlatformEvent::create(kEventClassPlayerAudio, kEventDriverReset);
    tp::postEventToQueue(event, tp::EventPriority::High);
    event->release();
}

void copyName(char (&to)[kDriverNameSize], const char* from)
{
    std::snprintf(to, kDriverNameSize, "%s", from ? from : "");
}

bool currentDriverName(const AsioSetup* setup, char (&name)[kDriverNameSize])
{
    std::memset(name, 0, sizeof name);
    return setup && setup->getDriverName(-1, name) && name[0] != 0;
}

float** allocateChannels(int32 count, int32 frames)
{
    auto** channels = new float*[static_cast<size_t>(count > 0 ? count : 0)];
    for (int32 i = 0; i < count; ++i)
        channels[i] = new float[static_cast<size_t>(frames > 0 ? frames : 0)]();
    return channels;
}

void freeChannels(float**& channels, int32 count)
{
    if (!channels)
        return;
    for (int32 i = 0; i < count; ++i)
        delete[] channels[i];
    delete[] channels;
    channels = nullptr;
}

// The event block: the header with room for kMaxEvents pointers, followed by
// the records the pointers point to, all in one piece made on the main thread.
struct EventStore
{
    static size_t headerSize() { return offsetof(VstEvents, events) + sizeof(VstEvent*) * ToneWrightAudio::kMaxEvents; }
    static size_t size() { return headerSize() + sizeof(VstMidiEvent) * ToneWrightAudio::kMaxEvents; }

    static VstEvents* create()
    {
        void* memory = ::operator new(size(), std::align_val_t(alignof(VstMidiEvent) > alignof(VstEvents)
                                                                   ? alignof(VstMidiEvent)
                                                                   : alignof(VstEvents)));
        std::memset(memory, 0, size());
        auto* block = static_cast<VstEvents*>(memory);
        auto* records = reinterpret_cast<VstMidiEvent*>(static_cast<char*>(memory) + headerSize());
        VstEvent** slots = block->events;
        for (int32 i = 0; i < ToneWrightAudio::kMaxEvents; ++i) {
            records[i].type = kVstMidiType;
            // The whole record: hosts and plug-ins step through events by it.
            records[i].byteSize = static_cast<int32>(sizeof(VstMidiEvent));
            slots[i] = reinterpret_cast<VstEvent*>(&records[i]);
        }
        return block;
    }

    static void destroy(VstEvents* block)
    {
        if (block)
            ::operator delete(block, std::align_val_t(alignof(VstMidiEvent) > alignof(VstEvents)
                                                          ? alignof(VstMidiEvent)
                                                          : alignof(VstEvents)));
    }
};

}  // namespace

ToneWrightAudio* ToneWrightAudio::instance = nullptr;

ToneWrightAudio::ToneWrightAudio(VstPlug* plug_) : plug(plug_)
{
    instance = this;
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
    routing = new VstPlugRouting(plug);
    events = EventStore::create();
    installDriverResetHandler();
    setDriverResetWaker(&wakeForDriverReset, nullptr);
}

ToneWrightAudio::~ToneWrightAudio()
{
    setDriverResetWaker(nullptr, nullptr);
    tp::flushEventsMatchingListFromQueue(kDriverResetEvents);
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    char name[kDriverNameSize];
    if (currentDriverName(AsioSetup::getInstance(), name)) {
        // A fallback is never stored over the choice it stands in for, and
        // the null device nobody chose is no choice at all.
        const bool fallback = missingDriver[0] != 0 && std::strcmp(name, fallbackDriver) == 0;
        const bool standIn = !driverChosen && std::strcmp(name, AsioSetup::getNullDriverName()) == 0;
        if (fallback || !standIn)
            FDefaultPool::instance()->setString(kSettingsGroup, kDriverKey, fallback ? missingDriver : name);
    }
    storeRouting();
    freeBuffers();
    EventStore::destroy(events);
    events = nullptr;
    routing->release();
    routing = nullptr;
    if (instance == this)
        instance = nullptr;
}

ToneWrightAudio* ToneWrightAudio::getInstance()
{
    return instance;
}

CmObject* ToneWrightAudio::clone() const
{
    // The one processor of the driver layer is never copied.
    return nullptr;
}

int32 ToneWrightAudio::notify(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return 0;
    followDriver();
    return 1;
}

void ToneWrightAudio::followDriver()
{
    AsioSetup* setup = AsioSetup::getInstance();
    if (!setup)
        return;
    char before[kDriverNameSize];
    const bool hadDriver = currentDriverName(setup, before);
    // A device that comes or goes asks for a reset too.
    const bool reset = setup->isResetRequested();
    setup->handleResetRequest();
    char after[kDriverNameSize];
    if (!currentDriverName(setup, after))
        after[0] = 0;
    if (hadDriver && std::strcmp(before, after) != 0) {
        if (missingDriver[0] == 0)
            runOnFallback(before);  // the driver went away during the run
        else
            copyName(fallbackDriver, after);
    }
    returnToChosenDriver();
    standInMayLeave = standInMayLeave || reset;
    leaveTheStandIn();
    // Another driver runs now: whoever shows it (the set-up dialog, open
    // while a server came) hears of it with the routing it plays.
    char now[kDriverNameSize];
    if (!currentDriverName(setup, now))
        now[0] = 0;
    if (std::strcmp(hadDriver ? before : "", now) != 0)
        routing->changed(VstPlugRouting::kChanged);
}

void ToneWrightAudio::runOnFallback(const char* chosenDriver)
{
    char current[kDriverNameSize];
    if (!currentDriverName(AsioSetup::getInstance(), current))
        current[0] = 0;
    if (!chosenDriver || !*chosenDriver || std::strcmp(chosenDriver, current) == 0) {
        missingDriver[0] = fallbackDriver[0] = 0;
        return;
    }
    copyName(missingDriver, chosenDriver);
    copyName(fallbackDriver, current);
}

void ToneWrightAudio::runOnFallbackAtStart(const char* chosenDriver)
{
    runOnFallback(chosenDriver);
    if (missingDriver[0] == 0)
        return;
    missingAtStart = true;
    // Otherwise nothing tells a script or a user why the choice is silent.
    const bool silent = std::strcmp(fallbackDriver, AsioSetup::getNullDriverName()) == 0;
    std::fprintf(stderr, "Audio: the device \"%s\" is not there; playing %s \"%s\"%s until it is\n", missingDriver,
                 silent ? "to" : "through", fallbackDriver, silent ? " (silent)" : "");
}

void ToneWrightAudio::chosenDriverIsBack()
{
    // A device lost during the run says it is back itself (the driver
    // layer); one missing since the start was never told gone.
    if (missingAtStart)
        std::fprintf(stderr, "Audio: the device \"%s\" is there now; playing on it\n", missingDriver);
    missingAtStart = false;
    missingDriver[0] = fallbackDriver[0] = 0;
}

void ToneWrightAudio::leaveTheStandIn()
{
    AsioSetup* setup = AsioSetup::getInstance();
    char current[kDriverNameSize];
    if (!standInMayLeave || driverChosen || missingDriver[0] != 0 || !setup || !currentDriverName(setup, current) ||
        std::strcmp(current, AsioSetup::getNullDriverName()) != 0) {
        standInMayLeave = false;
        return;
    }
    // The null device played only because nothing else opened at the start:
    // a driver listed before it (a JACK server started after the player) is
    // what the start would have taken, and takes its place now.
    const int32 standIn = setup->findDriver(AsioSetup::getNullDriverName());
    if (standIn <= 0 || tw::platform::currentHostTime() < nextReturnAttempt)
        return;
    nextReturnAttempt = tw::platform::currentHostTime() + kReturnRetryNanoseconds;
    standInMayLeave = false;
    bool opened = false;
    openAnotherDriver([&] {
        for (int32 index = 0; index < standIn && !opened; ++index)
            opened = setup->openDriver(index) && currentDriverName(setup, current) &&
                     std::strcmp(current, AsioSetup::getNullDriverName()) != 0;
        if (!opened) {
            const int32 back = setup->findDriver(AsioSetup::getNullDriverName());
            setup->openDriver(back >= 0 ? back : 0);
        }
    });
    if (opened && currentDriverName(setup, current))
        std::fprintf(stderr, "Audio: \"%s\" is there now; playing through it\n", current);
}

void ToneWrightAudio::openAnotherDriver(const std::function<void()>& open)
{
    AsioSetup* setup = AsioSetup::getInstance();
    const bool wasRunning = setup->isRunning();
    setup->stop();
    storeRouting();
    open();
    restoreRouting();
    if (wasRunning)
        setup->start();
}

void ToneWrightAudio::returnToChosenDriver()
{
    AsioSetup* setup = AsioSetup::getInstance();
    char current[kDriverNameSize];
    if (missingDriver[0] == 0 || !setup || !currentDriverName(setup, current))
        return;
    if (std::strcmp(current, missingDriver) == 0) {
        chosenDriverIsBack();  // back by itself
        return;
    }
    // Only the fallback makes way: a driver the user chose meanwhile stays.
    if (std::strcmp(current, fallbackDriver) != 0) {
        missingDriver[0] = fallbackDriver[0] = 0;
        return;
    }
    const int32 index = setup->findDriver(missingDriver);
    // A chosen driver that is listed but would not open is tried again only
    // now and then, not at every idle step: each try stops the sound.
    if (index < 0 || tw::platform::currentHostTime() < nextReturnAttempt)
        return;
    nextReturnAttempt = tw::platform::currentHostTime() + kReturnRetryNanoseconds;
    bool opened = false;
    openAnotherDriver([&] {
        opened = setup->openDriver(index) && currentDriverName(setup, current) &&
                 std::strcmp(current, missingDriver) == 0;
        // One that would not open leaves no driver open: the fallback plays
        // on until the next try.
        if (!opened) {
            const int32 back = setup->findDriver(fallbackDriver);
            setup->openDriver(back >= 0 ? back : 0);
        }
    });
    if (opened)
        chosenDriverIsBack();
}

// ---- buffers and rate ------------------------------------------------------------

void ToneWrightAudio::freeBuffers()
{
    freeChannels(inputs, inputCount);
    freeChannels(outputs, outputCount);
    inputCount = outputCount = 0;
}

void ToneWrightAudio::allocateBuffers(int32 size)
{
    freeBuffers();
    blockSize = size;
    if (!plug || !plug->getEffect())
        return;
    inputCount = plug->getNumInputs() > 0 ? plug->getNumInputs() : 0;
    outputCount = plug->getNumOutputs() > 0 ? plug->getNumOutputs() : 0;
    inputs = allocateChannels(inputCount, blockSize);
    outputs = allocateChannels(outputCount, blockSize);
}

void ToneWrightAudio::setBlockSizeAndSampleRate(int32 size, double rate)
{
    if (size != blockSize) {
        allocateBuffers(size);
        if (plug)
            plug->setBlockSize(size);
    }
    // A rate that is not a number never equals the stored one.
    if (!(rate == sampleRate) || std::isnan(sampleRate)) {
        sampleRate = rate;
        if (plug)
            plug->setSampleRate(static_cast<float>(rate));
        // The transport the instrument reads runs at the same rate; tempo and
        // signature stay as they were.
        if (VstHost* host = VstHost::getInstance()) {
            const VstTimeInfo* time = host->getTimeInfo();
            host->setTimeInfo(rate, time->tempo, time->timeSigNumerator, time->timeSigDenominator);
        }
    }
}

// ---- running -------------------------------------------------------------------------

void ToneWrightAudio::start()
{
    if (ToneWrightMidi* midi = ToneWrightMidi::instance())
        midi->resetNoteTable();
    if (plug)
        plug->resume();
}

void ToneWrightAudio::stop()
{
    if (plug)
        plug->suspend();
    if (ToneWrightMidi* midi = ToneWrightMidi::instance())
        midi->resetNoteTable();
}

void ToneWrightAudio::sendMidiEvents()
{
    ToneWrightMidi* midi = ToneWrightMidi::instance();
    if (midi && plug && midi->drainEvents(events, kMaxEvents) > 0)
        plug->dispatcher(effProcessEvents, 0, 0, events, 0.0f);
}

void ToneWrightAudio::process()
{
    AsioSetup* setup = AsioSetup::getInstance();
    if (!plug || !plug->getEffect() || !setup)
        return;
    const int32 frames = setup->getBlockFrames();
    // The buffers follow every block size the driver layer reports before it
    // starts, and a sound server's shorter blocks fit them; a block larger
    // than them is never rendered into them.
    if (frames <= 0 || frames > blockSize)
        return;
    if (VstHost* host = VstHost::getInstance())
        host->updateTimeInfo(setup->getSamplePosition(), setup->getSystemTime(), -1.0, true);
    // Once the driver asked to be opened anew, a block may not be heard (the
    // device changed its size, or went away) and the instrument may be
    // opened anew with the driver: the MIDI waits in the input's queue for
    // the first block after.
    if (setup->isResetRequested())
        events->numEvents = 0;
    else
        sendMidiEvents();
    if (plug->canReplacing()) {
        plug->processReplacing(inputs, outputs, frames);
    } else {
        for (int32 i = 0; i < outputCount; ++i)
            std::memset(outputs[i], 0, sizeof(float) * static_cast<size_t>(frames));
        plug->process(inputs, outputs, frames);
    }
    bool written[kMaxDriverChannels] = {};
    const int32 routed = routing->getOutputCount() < outputCount ? routing->getOutputCount() : outputCount;
    for (int32 i = 0; i < routed; ++i) {
        const int32 channel = routing->getEntry(i);
        if (channel < 0 || channel >= kMaxDriverChannels)
            continue;
        float* target = setup->getOutputBuffer(channel);
        if (!target)
            continue;
        const float* source = outputs[i];
        if (written[channel]) {
            for (int32 k = 0; k < frames; ++k)
                target[k] += source[k];
        } else {
            std::memcpy(target, source, sizeof(float) * static_cast<size_t>(frames));
            written[channel] = true;
        }
    }
}

// ---- routing --------------------------------------------------------------------------

void ToneWrightAudio::storeRouting()
{
    char name[kDriverNameSize];
    if (currentDriverName(AsioSetup::getInstance(), name))
        routing->save(name);
}

void ToneWrightAudio::restoreRouting()
{
    routing->setToDefaults();
    AsioSetup* setup = AsioSetup::getInstance();
    char name[kDriverNameSize];
    if (currentDriverName(setup, name))
        routing->load(name);
    routing->limitToChannels(setup ? setup->getOutputCount() : 0);
    updateRouting();
}

void ToneWrightAudio::onDriverReset(bool failed)
{
    if (failed) {
        routing->setToDefaults();
    } else {
        const AsioSetup* setup = AsioSetup::getInstance();
        routing->limitToChannels(setup ? setup->getOutputCount() : 0);
    }
    routing->changed(VstPlugRouting::kChanged);
    updateRouting();
}

void ToneWrightAudio::updateRouting()
{
    AsioSetup* setup = AsioSetup::getInstance();
    if (!setup)
        return;
    const bool wasRunning = setup->isRunning();
    if (wasRunning)
        setup->stop();
    const int32 count = setup->getOutputCount() < kMaxDriverChannels ? setup->getOutputCount() : kMaxDriverChannels;
    bool previous = false;
    for (int32 c = 0; c < count; ++c) {
        bool active = (c & 1) != 0 && previous;
        for (int32 i = 0; i < routing->getOutputCount() && !active; ++i)
            active = routing->getEntry(i) == c;
        setup->setOutputActive(c, active);
        previous = active;
    }
    if (wasRunning)
        setup->start();
}

// ---- bringing audio up and down ---------------------------------------------------------

namespace {

bool openNamedDriver(AsioSetup& setup, const char* name)
{
    const int32 index = setup.findDriver(name);
    return setup.openDriver(index >= 0 ? index : 0);
}

}  // namespace

bool startAudio(VstPlug* plug)
{
    auto* audio = new ToneWrightAudio(plug);
    auto* setup = new AsioSetup(audio, false);
    const char* stored = FDefaultPool::instance()->getString(kSettingsGroup, kDriverKey);
    const char* name = stored && stored[0] ? stored : AsioSetup::getDefaultDriverName();
    if (!openNamedDriver(*setup, name) && !openNamedDriver(*setup, AsioSetup::getDefaultDriverName())) {
        // The driver layer goes first, so that the processor stores no driver
        // name and no routing of a start that failed.
        delete setup;
        audio->release();
        return false;
    }
    // A stored driver that is not here (this time) stays the choice.
    if (stored && stored[0])
        audio->runOnFallbackAtStart(stored);
    else
        audio->setDriverChosen(false);
    audio->restoreRouting();
    setup->start();
    return true;
}

void stopAudio()
{
    AsioSetup* setup = AsioSetup::getInstance();
    if (setup)
        setup->stop();
    if (ToneWrightAudio* audio = ToneWrightAudio::getInstance())
        audio->release();
    delete setup;
}
