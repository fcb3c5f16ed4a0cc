#pragma once
#include "containers/CmIDLinkedList.h"
#include "core/FTypes.h"
#include "core/FUnknown.h"

// Playback face of a timed object: its owner, the next object of its list
// and its span. Any thread that holds a reference to the object may call it.
class IPlaybackObject : public FUnknown
{
public:
    virtual FUnknown* getOwner() = 0;
    virtual IPlaybackObject* getNextPlaybackObject(FUnknown* filter) = 0;
    virtual double getPlaybackStart() = 0;
    virtual double getPlaybackLength() = 0;
    virtual double getPlaybackEnd() = 0;
    virtual double getPlaybackValue() = 0;
    virtual int32 getReserved() = 0;

    static const FUID iid;

protected:
    ~IPlaybackObject() = default;
};

// Marker face of an object that produces playback objects; an event's owner
// answers it when it takes part in playback, and PEvent::getOwner hands it
// out (the caller releases it). It has no operations of its own.
class IPlaybackOwner : public FUnknown
{
public:
    static const FUID iid;

protected:
    ~IPlaybackOwner() = default;
};

// A reference-counted, time-stamped event that is its own list link, so a
// PEventQueue keeps it in time order without nodes. Times are seconds; a
// negative time means "now". The owner names the producer (not referenced),
// the attachment is an optional referenced object. An event is filled by one
// thread before it is sent and only read afterwards; its count is atomic, so
// any thread that keeps it takes a reference and releases it when done.
class PEvent : public CmIDLink, public IPlaybackObject
{
    CM_REGISTERED_CLASS(PEvent, CmIDLink)

public:
    enum Flags : uint16
    {
        kMidiEvent = 0x0004,
        kResetEvent = 0x0010,
        kHasNoteOffValue = 0x0020,
        kFromDriver = 0x0080,
        kResetEvent2 = 0x0100,
        kNoAutoNoteOff = 0x0200
    };

    PEvent();
    PEvent(const PEvent& other);
    PEvent& operator=(const PEvent&) = delete;
    ~PEvent() override;

    // FUnknown: answers the IPlaybackObject face, the rest goes to CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    virtual void setTime(double t);
    virtual double getTime() const;
    virtual void setLength(double l);
    virtual double getLength() const;
    virtual void setEndTime(double t);
    virtual double getEndTime() const;
    virtual void setValue(double v);
    virtual double getValue() const;
    virtual void moveStartBy(double d);
    virtual void shortenBy(double d);

    // IPlaybackObject
    FUnknown* getOwner() override;
    IPlaybackObject* getNextPlaybackObject(FUnknown* filter) override;
    double getPlaybackStart() override;
    double getPlaybackLength() override;
    double getPlaybackEnd() override;
    double getPlaybackValue() override;
    int32 getReserved() override;

    // Fields
    uint16 getFlags() const { return flags; }
    void setFlags(uint16 f) { flags = f; }
    void addFlags(uint16 f) { flags = static_cast<uint16>(flags | f); }
    void clearFlags(uint16 f) { flags = static_cast<uint16>(flags & ~f); }
    bool hasFlags(uint16 f) const { return (flags & f) == f; }

    // The producer; also the key by which pending events of one owner are
    // cancelled. Not referenced.
    FUnknown* getOwnerKey() const { return owner; }
    void setOwnerKey(FUnknown* o) { owner = o; }

    CmObject* getAttachment() const { return attachment; }
    void setAttachment(CmObject* object);  // takes a reference, releases the old one

    int32 getTag(int32 which) const { return which == 0 ? tag[0] : tag[1]; }
    void setTag(int32 which, int32 value) { tag[which == 0 ? 0 : 1] = value; }
    int32 getScratch() const { return scratch; }
    void setScratch(int32 s) { scratch = s; }
    int32 getAuxValue() const { return auxValue; }
    void setAuxValue(int32 v) { auxValue = v; }

protected:
    int32 tag[2];
    FUnknown* owner;
    CmObject* attachment;
    int32 scratch;
    int32 auxValue;
    uint16 flags;
    double time;
    double length;
    double value;
};
