#include "devices/PSmfEvent.h"

#include <cstring>

CM_REGISTER_CLASS(PSmfEvent, PEvent, 0);

PSmfEvent::PSmfEvent() : metaType(47), dataLength(0), word(0), data(nullptr) {}

PSmfEvent::PSmfEvent(int type, const uint8* bytes, int32 len, int32 w)
    : metaType(static_cast<uint8>(type)), dataLength(0), word(w), data(nullptr)
{
    if (bytes && len > 0) {
        data = new uint8[static_cast<std::size_t>(len)];
        std::memcpy(data, bytes, static_cast<std::size_t>(len));
        dataLength = len;
    }
}

PSmfEvent::PSmfEvent(const PSmfEvent& other)
    : PEvent(other), metaType(other.metaType), dataLength(0), word(other.word), data(nullptr)
{
    if (other.data && other.dataLength > 0) {
        data = new uint8[static_cast<std::size_t>(other.dataLength)];
        std::memcpy(data, other.data, static_cast<std::size_t>(other.dataLength));
        dataLength = other.dataLength;
    }
}

PSmfEvent::~PSmfEvent()
{
    delete[] data;
}

CmObject* PSmfEvent::clone() const
{
    return new PSmfEvent(*this);
}

double PSmfEvent::getLength() const
{
    return 0.0;
}
