#include "devices/PMidiEvent.h"

#include "containers/CmLinkedList.h"
#include "devices/PMidiEventPool.h"

// Build the pool before the first event can be made, so the MIDI thread never
// pays for it.
[[maybe_unused]] static const bool midiEventPoolBuilt = (PMidiEventPool::instance(), true);

CM_REGISTER_CLASS(PMidiEvent, PEvent, 0);
CM_REGISTER_ABSTRACT_CLASS(PMidiStringBase, PMidiEvent, 0);
CM_REGISTER_CLASS(PMidiString, PMidiStringBase, 0);
CM_REGISTER_CLASS(PCrescendo, PMidiEvent, 0);

void* PMidiEvent::operator new(std::size_t size)
{
    return allocateMidiEvent(size);
}

void PMidiEvent::operator delete(void* block)
{
    freeMidiEvent(block);
}

PMidiEvent::PMidiEvent() : status(0), data1(0), data2(0), data3(0), attached(nullptr)
{
    addFlags(kMidiEvent);
}

PMidiEvent::PMidiEvent(int s, int d1, int d2)
    : status(static_cast<uint8>(s)), data1(static_cast<uint8>(d1)), data2(static_cast<uint8>(d2)), data3(0),
      attached(nullptr)
{
    addFlags(kMidiEvent);
}

// The attached pointer is copied as it is: the subclasses that own what it
// points to take their reference or replace it in their own copy.
PMidiEvent::PMidiEvent(const PMidiEvent& other)
    : PEvent(other), status(other.status), data1(other.data1), data2(other.data2), data3(other.data3),
      attached(other.attached)
{
    addFlags(kMidiEvent);
}

PMidiEvent::~PMidiEvent() = default;

CmObject* PMidiEvent::clone() const
{
    return new PMidiEvent(*this);
}

int PMidiEvent::getStatus() const
{
    return status > 0xEF ? status : (status & 0xF0);
}

void PMidiEvent::setStatus(int s)
{
    if (s > 0xEF)
        status = static_cast<uint8>(s);
    else
        status = static_cast<uint8>((status & 0x0F) | s);
}

void PMidiEvent::setChannel(int c)
{
    if (status <= 0xEF)
        status = static_cast<uint8>((status & 0xF0) | (c & 0x0F));
}

void PMidiEvent::setValue14(int v)
{
    data1 = static_cast<uint8>(v & 0x7F);
    data2 = static_cast<uint8>((v >> 7) & 0x7F);
}

bool PMidiEvent::isNoteOff() const
{
    const int kind = getStatus();
    return kind == 0x80 || (kind == 0x90 && data2 == 0);
}

void PMidiEvent::setNoteOffValue(int v)
{
    if (v != 0 && getStatus() == 0x90 && data2 != 0) {
        auxValue = v & 0xFF;
        addFlags(kHasNoteOffValue);
    }
}

int PMidiEvent::getNoteOffValue() const
{
    if ((flags & kHasNoteOffValue) && getStatus() == 0x90 && data2 != 0)
        return auxValue;
    return 0;
}

void PMidiEvent::formatText(FString& out) const
{
    out.format("%02X %02X %02X", getStatus(), data1, data2);
}

// ---------------------------------------------------------------------------

PMidiStringBase::PMidiStringBase() : PMidiEvent(0, 0, 0) {}

PMidiStringBase::PMidiStringBase(const PMidiStringBase& other) : PMidiEvent(other) {}

CmObject* PMidiStringBase::clone() const
{
    return nullptr;
}

// ---------------------------------------------------------------------------

PMidiString::PMidiString()
{
    auto* list = new CmLinkedList();
    list->setOwnership(CmContainer::kNotOwned);
    attached = list;
}

PMidiString::PMidiString(const PMidiString& other) : PMidiStringBase(other)
{
    auto* list = new CmLinkedList();
    list->setOwnership(CmContainer::kNotOwned);
    attached = list;
    const int32 count = other.countEvents();
    for (int32 i = 0; i < count; ++i) {
        if (PMidiEvent* event = other.getEvent(i))
            list->add(event->clone());
    }
}

PMidiString::~PMidiString()
{
    CmLinkedList* list = events();
    list->setOwnership(CmContainer::kOwned);
    list->removeAll();
    list->release();
    attached = nullptr;
}

CmObject* PMidiString::clone() const
{
    return new PMidiString(*this);
}

CmLinkedList* PMidiString::events() const
{
    return static_cast<CmLinkedList*>(attached);
}

int32 PMidiString::countEvents() const
{
    return events()->getCount();
}

PMidiEvent* PMidiString::getEvent(int32 index) const
{
    return static_cast<PMidiEvent*>(events()->at(index));
}

bool PMidiString::addEvent(PMidiEvent* event)
{
    return event && events()->add(event);
}

PMidiEvent* PMidiString::takeEvent(int32 index)
{
    PMidiEvent* event = getEvent(index);
    if (event)
        events()->remove(event);  // mode 0: the reference passes to the caller
    return event;
}

PMidiEvent* PMidiString::takeFirstEvent()
{
    return static_cast<PMidiEvent*>(events()->removeFirst());
}

// ---------------------------------------------------------------------------

PCrescendo::PCrescendo() : startTime(-1.0), duration(-1.0), startPercent(100), endPercent(100) {}

PCrescendo::PCrescendo(int start, int end)
    : PMidiEvent(0x60, 0, 0), startTime(-1.0), duration(-1.0), startPercent(start), endPercent(end)
{
}

PCrescendo::PCrescendo(const PCrescendo& other)
    : PMidiEvent(other), startTime(other.startTime), duration(other.duration), startPercent(other.startPercent),
      endPercent(other.endPercent)
{
}

CmObject* PCrescendo::clone() const
{
    return new PCrescendo(*this);
}

int32 PCrescendo::percentAt(double t) const
{
    if (t < startTime)
        return 100;
    int32 p = endPercent;
    if (startPercent != endPercent && t < startTime + duration) {
        p = static_cast<int32>(static_cast<double>(endPercent - startPercent) * ((t - startTime) / duration) +
                               (startPercent + 0.499999));
    }
    return p;
}

uint8 PCrescendo::scaleVelocity(double t, uint8 velocity) const
{
    if (t < startTime)
        return velocity;
    const int32 p = percentAt(t);
    if (p == 100)
        return velocity;
    const float x = static_cast<float>(velocity) * static_cast<float>(p) / 100.0f;
    if (x > 127.0f)
        return 127;
    if (x < 1.0f)
        return 1;
    return static_cast<uint8>(x);
}
