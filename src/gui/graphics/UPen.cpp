/*
 * Builds, copies and archives the stroke attributes. The copy constructor and the assignment list
 * the same six fields, and the two archive methods pass those fields in one shared order, so a new
 * field has to be added in all four places.
 */
#include "gui/graphics/UPen.h"

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UPen, CmObject, 0);

UPen::UPen() : color(UColor::kBlack) {}

UPen::UPen(int colorIndex) : color(colorIndex) {}

UPen::UPen(const UColor& initialColor) : color(initialColor) {}

UPen::UPen(const UPen& other)
    : CmObject(other),
      mode(other.mode),
      style(other.style),
      width(other.width),
      color(other.color),
      alpha(other.alpha),
      antialias(other.antialias)
{
}

UPen::~UPen() = default;

CmObject* UPen::clone() const
{
    return new UPen(*this);
}

UPen& UPen::operator=(const UPen& other)
{
    CmObject::operator=(other);
    mode = other.mode;
    style = other.style;
    width = other.width;
    color = other.color;
    alpha = other.alpha;
    antialias = other.antialias;
    return *this;
}

bool UPen::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    // The colour goes first, and a failure there leaves the pen's own fields unwritten. The later
    // writes are not tested singly; the archive's error code decides the result.
    if (!stream || !color.writeArchive(archive))
        return false;
    stream->writeInt16(mode);
    stream->writeInt16(style);
    stream->writeInt32(width);
    stream->writeFloat(alpha);
    stream->writeBool(antialias);
    return archive.getError() == FArchive::kNoError;
}

bool UPen::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !color.readArchive(archive))
        return false;
    // Reading stops at the first failure, so the fields before it already hold new values.
    if (!stream->readInt16(mode) || !stream->readInt16(style) || !stream->readInt32(width) ||
        !stream->readFloat(alpha) || !stream->readBool(antialias))
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}
