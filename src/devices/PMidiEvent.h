#pragma once
#include <cstddef>

#include "core/FString.h"
#include "devices/PEvent.h"

class CmLinkedList;

// One MIDI message as an event: a status byte and three data bytes (the
// third is the release velocity a note-on implies). Every object of this
// family lives in a block of the MIDI event pool, so creating one on the
// driver thread costs no heap call and takes no lock. Filled by one thread
// before it is sent, read-only afterwards; receivers that keep it take a
// reference.
class PMidiEvent : public PEvent
{
    CM_REGISTERED_CLASS(PMidiEvent, PEvent)

public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    PMidiEvent();
    PMidiEvent(int status, int data1, int data2);
    PMidiEvent(const PMidiEvent& other);
    ~PMidiEvent() override;

    // Channel messages answer the kind (0x80..0xE0), system messages the byte.
    int getStatus() const;
    void setStatus(int s);
    int getRawStatus() const { return status; }
    int getChannel() const { return status & 0x0F; }
    void setChannel(int c);
    int getData1() const { return data1; }
    void setData1(int d) { data1 = static_cast<uint8>(d); }
    int getData2() const { return data2; }
    void setData2(int d) { data2 = static_cast<uint8>(d); }
    int getData3() const { return data3; }
    void setData3(int d) { data3 = static_cast<uint8>(d); }
    int getValue14() const { return data1 | (data2 << 7); }
    void setValue14(int v);

    bool isNoteOff() const;
    void setNoteOffValue(int v);
    int getNoteOffValue() const;
    void formatText(FString& out) const;

protected:
    uint8 status;
    uint8 data1;
    uint8 data2;
    uint8 data3;
    // Class-specific: the sysex chunk of a PSysexEvent, the event list of a
    // PMidiString; null in a plain event.
    CmObject* attached;
};

// An event that stands for a sequence of MIDI events: the subclasses decide
// where the events are kept and answer their count and each event by index.
// It cannot be made by name. Threads as PMidiEvent.
class PMidiStringBase : public PMidiEvent
{
    CM_REGISTERED_CLASS(PMidiStringBase, PMidiEvent)

public:
    PMidiStringBase();
    PMidiStringBase(const PMidiStringBase& other);

    virtual int32 countEvents() const = 0;
    virtual PMidiEvent* getEvent(int32 index) const = 0;
};

// A MIDI event that owns an ordered list of MIDI events: addEvent takes over
// the caller's reference, takeEvent hands one back, and the string releases
// whatever it still holds when it dies. Copies hold clones of the events.
// One thread builds it; read-only once shared.
class PMidiString : public PMidiStringBase
{
    CM_REGISTERED_CLASS(PMidiString, PMidiStringBase)

public:
    PMidiString();
    PMidiString(const PMidiString& other);
    ~PMidiString() override;

    int32 countEvents() const override;
    PMidiEvent* getEvent(int32 index) const override;

    // Appends; the string takes over the caller's reference. False for null.
    bool addEvent(PMidiEvent* event);
    // Removes element index (or the first); the caller takes the reference.
    PMidiEvent* takeEvent(int32 index);
    PMidiEvent* takeFirstEvent();

private:
    CmLinkedList* events() const;
};

// A velocity ramp: from its start time over its duration the velocity of
// notes is scaled from the start percent to the end percent (rounded), and
// held at the end percent afterwards; before the start nothing changes.
// Threads as PMidiEvent.
class PCrescendo : public PMidiEvent
{
    CM_REGISTERED_CLASS(PCrescendo, PMidiEvent)

public:
    PCrescendo();
    PCrescendo(int startPercent, int endPercent);
    PCrescendo(const PCrescendo& other);

    double getStartTime() const { return startTime; }
    void setStartTime(double t) { startTime = t; }
    double getDuration() const { return duration; }
    void setDuration(double d) { duration = d; }
    int32 getStartPercent() const { return startPercent; }
    int32 getEndPercent() const { return endPercent; }

    int32 percentAt(double t) const;
    uint8 scaleVelocity(double t, uint8 velocity) const;

private:
    double startTime;
    double duration;
    int32 startPercent;
    int32 endPercent;
};
