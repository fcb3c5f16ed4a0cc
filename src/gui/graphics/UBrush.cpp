#include "gui/graphics/UBrush.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

// Version 2: archives of this version and later carry the antialias switch.
CM_REGISTER_CLASS(UBrush, CmObject, 2);

UBrush::UBrush() : color(UColor::kWhite) {}

UBrush::UBrush(int colorIndex) : color(colorIndex) {}

UBrush::UBrush(const UColor& initialColor) : color(initialColor) {}

UBrush::UBrush(CmObject* bitmap) : color(UColor::kBlack)
{
    setPatternBitmap(bitmap);
}

UBrush::UBrush(const UBrush& other)
    : CmObject(other),
      mode(other.mode),
      pattern(other.pattern),
      color(other.color),
      alpha(other.alpha),
      antialias(other.antialias)
{
    setPatternBitmap(other.patternBitmap);
}

UBrush::~UBrush()
{
    setPatternBitmap(nullptr);
}

CmObject* UBrush::clone() const
{
    return new UBrush(*this);
}

UBrush& UBrush::operator=(const UBrush& other)
{
    CmObject::operator=(other);
    color = other.color;
    mode = other.mode;
    pattern = other.pattern;
    alpha = other.alpha;
    antialias = other.antialias;
    setPatternBitmap(other.patternBitmap);
    return *this;
}

bool UBrush::operator==(const UBrush& other) const
{
    return color == other.color && mode == other.mode && alpha == other.alpha && antialias == other.antialias;
}

// Takes the new reference before dropping the old, so setting the bitmap
// the brush holds already never frees it.
void UBrush::setPatternBitmap(CmObject* bitmap)
{
    if (bitmap)
        bitmap->addRef();
    if (patternBitmap)
        patternBitmap->release();
    patternBitmap = bitmap;
}

bool UBrush::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !color.writeArchive(archive))
        return false;
    stream->writeInt16(mode);
    stream->writeInt16(pattern);
    stream->writeFloat(alpha);
    stream->writeBool(antialias);
    return archive.getError() == FArchive::kNoError;
}

bool UBrush::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !color.readArchive(archive))
        return false;
    bool complete = stream->readInt16(mode) && stream->readInt16(pattern) && stream->readFloat(alpha);
    if (complete && archive.getVersion() > 1)
        complete = stream->readBool(antialias);
    if (!complete)
        archive.setError(FArchive::kBadStream);
    return archive.getError() == FArchive::kNoError;
}

bool UBrush::storeAttributes(FAttributes& attributes)
{
    attributes.storeObject("Color", &color);
    attributes.setInt("Mode", mode);
    attributes.setInt("Pattern", pattern);
    attributes.setFloat("Alpha", alpha);
    attributes.setInt("Antialias", antialias ? 1 : 0);
    return true;
}

bool UBrush::restoreAttributes(FAttributes& attributes)
{
    attributes.restoreObject("Color", &color);
    attributes.getInt("Mode", mode);
    attributes.getInt("Pattern", pattern);
    attributes.getFloat("Alpha", alpha);
    attributes.getInt("Antialias", antialias);
    return true;
}
