// Feeds arbitrary bytes, cut into packets and packet lists, to the MIDI
// input socket's parser and checks every event it sends: a channel or
// system common message has a status byte and only data bytes after it; a
// system-exclusive message starts with 0xF0, ends with 0xF7, holds only data
// bytes between and stays within the size limit. Input layout: each packet
// is one length byte (the low 7 bits, plus one) followed by up to that many
// bytes; a length byte with bit 7 set ends the current packet list first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devices/IMidiEventReceiver.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PSysexEvent.h"

using namespace tw::platform;

namespace {

bool isData(int b)
{
    return b >= 0 && b < 0x80;
}

class Checker : public IMidiEventReceiver
{
public:
    virtual ~Checker() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        if (auto* sysex = dynamic_cast<PSysexEvent*>(event)) {
            const int32 size = sysex->getSize();
            if (size < 2 || size > POSXMidiInSocket::kMaxSysexSize || sysex->getByte(0) != 0xF0 ||
                sysex->getByte(size - 1) != 0xF7)
                std::abort();
            for (int32 i = 1; i < size - 1; ++i)
                if (!isData(sysex->getByte(i)))
                    std::abort();
            return;
        }
        if (event->getRawStatus() < 0x80 || !isData(event->getData1()) || !isData(event->getData2()))
            std::abort();
        if (!event->hasFlags(PEvent::kFromDriver))
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Checker checker;
    POSXMidiInSocket socket(nullptr, "1", 0, "Fuzz");
    PMidiInput input(nullptr, "In", "midi", &checker, 0);
    input.connect(&socket);

    alignas(4) static uint8 storage[4096];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    size_t at = 0;
    uint64 time = 1;
    while (at < size) {
        const uint8 head = data[at++];
        size_t length = (head & 0x7F) + 1u;
        if (length > size - at)
            length = size - at;
        MidiPacket* added = nullptr;
        if ((head & 0x80) == 0)
            added = midiPacketListAdd(list, sizeof storage, packet, time, length, data + at);
        if (!added) {
            // This list is done (asked for, or full): parse it, start the next.
            if (list->numPackets > 0)
                socket.onPacketList(list);
            packet = midiPacketListInit(list);
            added = midiPacketListAdd(list, sizeof storage, packet, ++time, length, data + at);
        }
        packet = added;
        at += length;
    }
    if (list->numPackets > 0)
        socket.onPacketList(list);
    input.disconnectAll();
    return 0;
}
