#include "io/FUrlStream.h"

CM_REGISTER_CLASS(FUrlStream, NStream, 0);

FUrlStream::FUrlStream() = default;

FUrlStream::~FUrlStream() = default;

CmObject* FUrlStream::clone() const
{
    // A plain network stream over the same socket; the URL stays with this one.
    return new NStream(*this);
}

void FUrlStream::setBodyLimit(int64 bytes)
{
    bodyLeft = bytes < 0 ? -1 : bytes;
}

int64 FUrlStream::readRaw(void* buffer, int64 count)
{
    if (bodyLeft < 0)
        return NStream::readRaw(buffer, count);
    if (count > bodyLeft)
        count = bodyLeft;
    const int64 got = NStream::readRaw(buffer, count);
    if (got > 0)
        bodyLeft -= got;
    return got;
}
