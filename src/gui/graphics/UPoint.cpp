/*
 * Lets a point be created by name, cloned, archived and stored as attributes. Both pairs of
 * methods must keep the same order or keys.
 */
#include "gui/graphics/UPoint.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UPoint, CmObject, 0);

UPoint::~UPoint() = default;

CmObject* UPoint::clone() const
{
    return new UPoint(*this);
}

// h, v as int32 in the streamer's byte order.
bool UPoint::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(h);
    stream->writeInt32(v);
    // The error belongs to the archive, so one set before this call also makes it return false.
    return archive.getError() == FArchive::kNoError;
}

bool UPoint::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    // If h reads and v fails, h already holds the new value.
    if (!stream->readInt32(h) || !stream->readInt32(v))
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}

bool UPoint::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("H", h);
    attributes.setInt("V", v);
    return true;
}

bool UPoint::restoreAttributes(FAttributes& attributes)
{
    attributes.getInt("H", h);
    attributes.getInt("V", v);
    return true;
}
