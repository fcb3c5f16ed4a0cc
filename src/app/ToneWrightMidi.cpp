#include "app/ToneWrightMidi.h"

#include "archive/FDefaultPool.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "core/FString.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "platform/vst/Vst2Interface.h"

namespace {

std::atomic<ToneWrightMidi*> gToneWrightMidi{nullptr};

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;

// A note-off, or a note-on with velocity 0 (a note-off by MIDI's rule).
bool isNoteRelease(const PMidiEvent* event)
{
    const int status = event->getStatus();
    return status == kNoteOff || (status == kNoteOn && event->getData2() == 0);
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

ToneWrightMidi::ToneWrightMidi()
{
    pending.setOwnership(CmContainer::kOwned);
    inputPort = new PMidiInput(this, kInputName, "midi", this, 0);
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
    FLock::Holder hold(lock);
    pending.removeAll();
    pendingCount.store(0, std::memory_order_release);
}

void ToneWrightMidi::releaseInputPort()
{
    if (!inputPort)
        return;
    inputPort->setReceiver(nullptr);
    inputPort->disconnectAll();
    inputPort->release();
    inputPort = nullptr;
}

void ToneWrightMidi::openPort()
{
    if (PStudio* studio = PStudio::getStudio())
        studio->openDevices();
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
}

void ToneWrightMidi::savePort()
{
    if (inputPort) {
        FString name;
        const int32 count = inputPort->getConnectionCount();
        for (int32 i = 0; i < count; ++i)
            if (PPort* port = inputPort->getConnection(i))
                name = port->getSystemName();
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
    // A copy from the event pool: the sender may reuse its event.
    auto* copy = new PMidiEvent(event->getRawStatus(), event->getData1(), event->getData2());
    const double time = event->getTime();
    copy->setTime(time);

    // After every pending event of the same or an earlier time. The list is
    // in time order and events mostly arrive in it, so the walk starts at the
    // back and the lock is held for a few steps only.
    FLock::Holder hold(lock);
    int32 index = pending.getCount();
    while (index > 0 && static_cast<PMidiEvent*>(pending.at(index - 1))->getTime() > time)
        --index;
    if (!pending.insertAt(index, copy)) {
        copy->release();
        return;
    }
    pendingCount.store(pending.getCount(), std::memory_order_release);
}

int32 ToneWrightMidi::drainEvents(VstEvents* block, int32 limit)
{
    if (!block)
        return 0;
    if (pendingCount.load(std::memory_order_acquire) == 0 || limit <= 0) {
        block->numEvents = 0;
        return 0;
    }
    VstEvent** slots = block->events;
    int32 n = 0;

    FLock::Holder hold(lock);
    const int32 count = pending.getCount();
    int32 next = 0;  // the first event not looked at
    while (next < count && n < limit) {
        auto* event = static_cast<PMidiEvent*>(pending.at(next++));
        const int status = event->getStatus();
        const int channel = event->getChannel();
        const int d1 = event->getData1();
        const int d2 = event->getData2();
        int32& entry = noteTable[channel][d1 & 0x7F];
        if (status == kNoteOn && d2 > 0) {
            if (entry > 0) {
                // The note sounds: end it first, so the instrument starts
                // it anew.
                writeMidiEvent(slots, n++, kNoteOff | channel, d1, 0);
                if (n >= limit)
                    break;  // the note-on is lost with the rest
            } else {
                ++entry;
            }
        } else if (status == kNoteOn || status == kNoteOff) {
            entry = 0;
        }
        writeMidiEvent(slots, n++, event->getRawStatus(), d1, d2);
    }

    // What was looked at goes; of the rest, the note releases wait for the
    // next block (dropping one would leave a note hanging), the others are
    // dropped. The array keeps its slots, so nothing is allocated.
    pending.setOwnership(CmContainer::kNotOwned);
    int32 kept = 0;
    for (int32 i = 0; i < count; ++i) {
        auto* event = static_cast<PMidiEvent*>(pending.at(i));
        if (i >= next && isNoteRelease(event)) {
            pending.replaceAt(kept++, event);
            continue;
        }
        event->release();
    }
    for (int32 i = count - 1; i >= kept; --i)
        pending.removeAt(i);
    pending.setOwnership(CmContainer::kOwned);
    pendingCount.store(kept, std::memory_order_release);

    block->numEvents = n;
    return n;
}

void ToneWrightMidi::resetNoteTable()
{
    // Under the lock: the driver may already call drainEvents while audio
    // starts.
    FLock::Holder hold(lock);
    for (auto& channel : noteTable)
        for (int32& entry : channel)
            entry = 0;
}

int32 ToneWrightMidi::getNoteState(int32 channel, int32 note)
{
    if (channel < 0 || channel >= 16 || note < 0 || note >= 128)
        return 0;
    FLock::Holder hold(lock);
    return noteTable[channel][note];
}
