#pragma once
#include "containers/CmLinkedList.h"
#include "devices/IMidiEventReceiver.h"
#include "devices/PDevice.h"
#include "devices/PPortQuery.h"

// The device "All MIDI Inputs": while open, its input port is connected to
// every system MIDI input the user has not excluded, and every event that
// arrives goes out at once through its output port, so a receiver can listen
// to all MIDI inputs through one port. The excluded port identifiers are kept
// in the settings under ("All MIDI Inputs", "Excluded") as the string list
// "PortIDs". While open it follows the port registry's changes.
// Threads: events pass on the delivering (MIDI) thread; everything else runs
// on the main thread.
class PMergedMidiInput : public PDevice, public IMidiEventReceiver
{
    CM_REGISTERED_CLASS(PMergedMidiInput, PDevice)

public:
    static constexpr const char* kName = "All MIDI Inputs";
    static constexpr const char* kExcludedKey = "Excluded";
    static constexpr const char* kPortIDsList = "PortIDs";

    PMergedMidiInput();
    PMergedMidiInput(const PMergedMidiInput& other);
    ~PMergedMidiInput() override;

    bool open() override;
    bool close() override;
    bool reopen() override;
    void saveSettings() override;
    void update(CmObject* changedObject, int32 message) override;
    const char* getDeviceKind() override { return "MIDI"; }

    // IMidiEventReceiver
    void onMidiEvent(int32 receiverId, PMidiEvent* event) override;

    bool isExcluded(PPort* port) const;
    void setExcluded(PPort* port, bool excluded);
    const CmLinkedList& getExcluded() const { return excluded; }
    const PPortQuery& getQuery() const { return query; }

private:
    void loadExcluded();
    void followPorts();

    CmLinkedList excluded;
    PPortQuery query;
    bool listening = false;
};
