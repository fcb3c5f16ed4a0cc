#include "app/ToneWrightMidi.h"

#include <cstdio>

#include "archive/FDefaultPool.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "core/FString.h"
#include "devices/PDevice.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "platform/vst/Vst2Interface.h"

namespace {

std::atomic<ToneWrightMidi*> gToneWrightMidi{nullptr};

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;

// A note-off, or a note-on with velocity 0 (a note-off by MIDI's rule).
bool isNoteRelease(const ToneWrightMidiQueue::Message& message)
{
    const int status = message.status & 0xF0;
    return message.status < 0xF0 && (status == kNoteOff || (status == kNoteOn && message.data2 == 0));
}

void writeMidiEvent(VstEvent** slots, int32 index, int status, int data1, int data2)
{
    auto* record = reinterpret_cast<VstMidiEvent*>(slots[index]);
    record->midiData[0] = static_cast<char>(status);
    record->midiData[1] = static_cast<char>(data1);
    record->midiData[2] = static_cast<char>(data2);
}

}  // namespace

ToneWrightMidi* ToneWrightMidi::instance()
{
    return gToneWrightMidi.load(std::memory_order_acquire);
}

ToneWrightMidi::ToneWrightMidi() : waiting(std::make_unique<Message[]>(kQueueCapacity))
{
    inputPort = new PMidiInput(this, kInputName, "midi", this, 0);
    inputPort->addDependent(this);
    gToneWrightMidi.store(this, std::memory_order_release);
}

CmObject* ToneWrightMidi::clone() const
{
    // The one MIDI input of the player cannot be copied.
    return nullptr;
}

ToneWrightMidi::~ToneWrightMidi()
{
    ToneWrightMidi* self = this;
    gToneWrightMidi.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    // The application releases the port through savePort first; an input
    // left open still must not call into a dead receiver.
    releaseInputPort();
}

void ToneWrightMidi::releaseInputPort()
{
    if (!inputPort)
        return;
    if (POSXMidi* midi = POSXMidi::getInstance())
        midi->forgetAwaitedSources(inputPort);
    inputPort->removeDependent(this);
    inputPort->setReceiver(nullptr);
    inputPort->disconnectAll();
    inputPort->release();
    inputPort = nullptr;
}

void ToneWrightMidi::update(CmObject* subject, int32 message)
{
    if (inputPort && subject == static_cast<CmObject*>(inputPort) && message == 1)
        followMergedInput();
    else
        CmObject::update(subject, message);
}

void ToneWrightMidi::followMergedInput()
{
    PStudio* studio = PStudio::getStudio();
    PDevice* merged = studio && inputPort ? studio->findDeviceOfClass("PMergedMidiInput") : nullptr;
    if (!merged)
        return;
    // Both are idempotent: open connects what is not connected yet.
    PPort* output = merged->getOutput(0);
    if (output && inputPort->isConnectedTo(output))
        merged->open();
    else
        merged->close();
}

void ToneWrightMidi::openPort()
{
    if (PStudio* studio = PStudio::getStudio())
        studio->openDevices();
    followMergedInput();
    const char* stored = FDefaultPool::instance()->getString(kSettingsGroup, kPortKey);
    // The empty name is what savePort stores for no connection.
    if (!stored || !*stored || !inputPort)
        return;
    const FString wanted(stored);
    PPortQuery query(PPortQuery::kOutputs, "midi");
    CmArray ports(0, 10);
    PPortRegistry::instance()->collectPorts(query, ports);
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        if (port->getSystemName().compareString(wanted, 0) == 0) {
            inputPort->connect(port);
            return;
        }
    }
    // Not here this time: the choice stays the user's, and the input joins
    // the source when it appears.
    missingStoredPort = wanted;
    if (POSXMidi* midi = POSXMidi::getInstance())
        midi->awaitSource(inputPort, stored, nullptr);
}

bool ToneWrightMidi::listenToAllInputs()
{
    PStudio* studio = PStudio::getStudio();
    PDevice* merged = studio && inputPort ? studio->findDeviceOfClass("PMergedMidiInput") : nullptr;
    PPort* all = merged ? merged->getOutput(0) : nullptr;
    if (!all || inputPort->getConnectionCount() > 0 || !inputPort->connect(all))
        return false;
    unstoredChoice = all;
    std::fprintf(stderr, "MIDI: no input chosen and no display to choose one; listening to \"%s\"\n",
                 merged->getName().text());
    return true;
}

void ToneWrightMidi::savePort()
{
    if (inputPort) {
        FString name;
        int32 count = 0;
        for (int32 i = 0; i < inputPort->getConnectionCount(); ++i)
            // All inputs, taken for want of a choice, are none: the first
            // start with a display still asks.
            if (PPort* port = inputPort->getConnection(i); port && port != unstoredChoice) {
                name = port->getSystemName();
                ++count;
            }
        // Without a connection, a source that went away during the run, or
        // a stored one that never came, stays the choice: a run without the
        // device does not forget it.
        POSXMidi* midi = POSXMidi::getInstance();
        if (count == 0 && !(midi && midi->findAwaitedSource(inputPort, name)))
            name = missingStoredPort;
        FDefaultPool::instance()->setString(kSettingsGroup, kPortKey, name.text());
        releaseInputPort();
    }
    if (PStudio* studio = PStudio::getStudio())
        studio->closeDevices();
}

void ToneWrightMidi::resetMidi()
{
    if (!inputPort)
        return;
    auto* message = new FMessage("Reset MIDI");
    inputPort->notify(message);
    message->release();
}

void ToneWrightMidi::onMidiEvent(int32, PMidiEvent* event)
{
    if (!event)
        return;
    // The bytes are copied: the sender may reuse its event.
    Message message;
    message.time = event->getTime();
    message.status = static_cast<uint8>(event->getRawStatus());
    message.data1 = static_cast<uint8>(event->getData1());
    message.data2 = static_cast<uint8>(event->getData2());
    if (!queue.push(message))
        droppedEvents.fetch_add(1, std::memory_order_relaxed);
}

void ToneWrightMidi::takeQueuedEvents()
{
    // New events go behind the waiting ones, then each moves forward past
    // every one of a later time. Events mostly arrive in time order, so the
    // walk is short.
    const int32 first = waitingCount;
    waitingCount += queue.popMany(&waiting[first], kQueueCapacity - first);
    for (int32 i = first; i < waitingCount; ++i) {
        if (i == 0 || !(waiting[i - 1].time > waiting[i].time))
            continue;
        const Message message = waiting[i];
        int32 index = i;
        while (index > 0 && waiting[index - 1].time > message.time) {
            waiting[index] = waiting[index - 1];
            --index;
        }
        waiting[index] = message;
    }
}

int32 ToneWrightMidi::drainEvents(VstEvents* block, int32 limit)
{
    if (!block)
        return 0;
    block->numEvents = 0;
    if (limit <= 0)
        return 0;
    takeQueuedEvents();
    if (waitingCount == 0) {
        waitingVisible.store(0, std::memory_order_release);
        return 0;
    }
    VstEvent** slots = block->events;
    int32 n = 0;
    int32 next = 0;  // the first event not looked at
    while (next < waitingCount && n < limit) {
        const Message& event = waiting[next++];
        const int status = event.status < 0xF0 ? event.status & 0xF0 : event.status;
        const int channel = event.status & 0x0F;
        const int d1 = event.data1;
        const int d2 = event.data2;
        std::atomic<int32>& entry = noteTable[channel][d1 & 0x7F];
        if (status == kNoteOn && d2 > 0) {
            if (entry.load(std::memory_order_relaxed) > 0) {
                // The note sounds: end it first, so the instrument starts
                // it anew.
                writeMidiEvent(slots, n++, kNoteOff | channel, d1, 0);
                if (n >= limit)
                    break;  // the note-on is lost with the rest
            } else {
                entry.store(entry.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            }
        } else if (status == kNoteOn || status == kNoteOff) {
            entry.store(0, std::memory_order_relaxed);
        }
        writeMidiEvent(slots, n++, event.status, d1, d2);
    }

    // What was looked at goes; of the rest, the note releases wait for the
    // next block (dropping one would leave a note hanging), the others are
    // dropped.
    int32 kept = 0;
    for (int32 i = next; i < waitingCount; ++i)
        if (isNoteRelease(waiting[i]))
            waiting[kept++] = waiting[i];
    waitingCount = kept;
    waitingVisible.store(kept, std::memory_order_release);

    block->numEvents = n;
    return n;
}

void ToneWrightMidi::resetNoteTable()
{
    // Called while the driver starts or stops, when nothing drains.
    for (auto& channel : noteTable)
        for (std::atomic<int32>& entry : channel)
            entry.store(0, std::memory_order_relaxed);
}

int32 ToneWrightMidi::countPendingEvents() const
{
    return queue.size() + waitingVisible.load(std::memory_order_acquire);
}

int32 ToneWrightMidi::getNoteState(int32 channel, int32 note) const
{
    if (channel < 0 || channel >= 16 || note < 0 || note >= 128)
        return 0;
    return noteTable[channel][note].load(std::memory_order_relaxed);
}
