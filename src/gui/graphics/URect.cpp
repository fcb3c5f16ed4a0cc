/*
 * Lets a rectangle be created by name, cloned, archived and stored as attributes. The binary form
 * depends on the order of the calls, the attribute form on the keys.
 */
#include "gui/graphics/URect.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(URect, CmObject, 0);

URect::~URect() = default;

CmObject* URect::clone() const
{
    return new URect(*this);
}

// Four int32 in the order top, left, bottom, right.
bool URect::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(top);
    stream->writeInt32(left);
    stream->writeInt32(bottom);
    stream->writeInt32(right);
    return archive.getError() == FArchive::kNoError;
}

bool URect::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    // Reading stops at the first failure: if bottom cannot be read, top and left are already
    // replaced while bottom's successor, right, is never tried.
    if (!stream->readInt32(top) || !stream->readInt32(left) || !stream->readInt32(bottom) ||
        !stream->readInt32(right))
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}

bool URect::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("L", left);
    attributes.setInt("T", top);
    attributes.setInt("R", right);
    attributes.setInt("B", bottom);
    return true;
}

bool URect::restoreAttributes(FAttributes& attributes)
{
    // The results are ignored, so a missing edge does not make the restore fail.
    attributes.getInt("L", left);
    attributes.getInt("T", top);
    attributes.getInt("R", right);
    attributes.getInt("B", bottom);
    return true;
}
