#include "devices/PEvent.h"

#include <algorithm>

constinit const FUID IPlaybackObject::iid(0x88AB30A8, 0x31784413, 0x8EA2586B, 0xF7AA320B);
constinit const FUID IPlaybackOwner::iid(0x7A6F999F, 0xBDBC4BCC, 0xAC403DAB, 0xACE8A171);

CM_REGISTER_CLASS(PEvent, CmIDLink, 0);

PEvent::PEvent()
    : tag{0, 0}, owner(nullptr), attachment(nullptr), scratch(0), auxValue(0), flags(0), time(-1.0), length(0.0),
      value(0.0)
{
}

PEvent::PEvent(const PEvent& other)
    : CmIDLink(other), IPlaybackObject(other), tag{other.tag[0], other.tag[1]}, owner(other.owner),
      attachment(other.attachment), scratch(0), auxValue(other.auxValue), flags(other.flags), time(other.time),
      length(other.length), value(other.value)
{
    if (attachment)
        attachment->incRef();
}

PEvent::~PEvent()
{
    if (attachment)
        attachment->decRef();
}

CmObject* PEvent::clone() const
{
    return new PEvent(*this);
}

int32 PEvent::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IPlaybackObject::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IPlaybackObject*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 PEvent::addRef()
{
    return CmObject::addRef();
}

int32 PEvent::release()
{
    return CmObject::release();
}

void PEvent::setAttachment(CmObject* object)
{
    if (object == attachment)
        return;
    if (object)
        object->incRef();
    CmObject* old = attachment;
    attachment = object;
    if (old)
        old->decRef();
}

void PEvent::setTime(double t)
{
    time = t;
}

double PEvent::getTime() const
{
    return time;
}

void PEvent::setLength(double l)
{
    length = l;
}

double PEvent::getLength() const
{
    return length;
}

void PEvent::setEndTime(double t)
{
    setLength(std::max(0.0, t - time));
}

double PEvent::getEndTime() const
{
    return time + length;
}

void PEvent::setValue(double v)
{
    value = v;
}

double PEvent::getValue() const
{
    return value;
}

void PEvent::moveStartBy(double d)
{
    setTime(getTime() + d);
    setLength(getLength() - d);
    setValue(getValue() + d);
}

void PEvent::shortenBy(double d)
{
    setLength(std::max(0.0, getLength() - d));
}

FUnknown* PEvent::getOwner()
{
    if (!owner)
        return nullptr;
    void* face = nullptr;
    if (owner->queryInterface(IPlaybackOwner::iid.bytes(), &face) != 0)
        return nullptr;
    return static_cast<FUnknown*>(static_cast<IPlaybackOwner*>(face));
}

IPlaybackObject* PEvent::getNextPlaybackObject(FUnknown* filter)
{
    if (!filter)
        return nullptr;
    void* object = nullptr;
    if (filter->queryInterface(FUID().bytes(), &object) != 0 || !object)
        return nullptr;
    if (!static_cast<CmObject*>(object)->isKindOf("PEvent"))
        return nullptr;
    auto* following = static_cast<PEvent*>(getNext());
    return following ? static_cast<IPlaybackObject*>(following) : nullptr;
}

double PEvent::getPlaybackStart()
{
    return time;
}

double PEvent::getPlaybackLength()
{
    return length;
}

double PEvent::getPlaybackEnd()
{
    return time + length;
}

double PEvent::getPlaybackValue()
{
    return value;
}

int32 PEvent::getReserved()
{
    return 0;
}
