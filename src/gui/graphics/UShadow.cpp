#include "gui/graphics/UShadow.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UShadow, CmObject, 0);

UShadow::UShadow()
{
    rebuildDeviceColor();
}

UShadow::UShadow(const UPoint& initialOffset) : offset(initialOffset)
{
    rebuildDeviceColor();
}

UShadow::UShadow(const UPoint& initialOffset, const UColor& initialColor, float blur, float opacity)
    : offset(initialOffset), color(initialColor), alpha(opacity), blurFactor(blur)
{
    rebuildDeviceColor();
}

UShadow::UShadow(const UShadow& other)
    : CmObject(other), offset(other.offset), color(other.color), alpha(other.alpha), blurFactor(other.blurFactor)
{
    rebuildDeviceColor();
}

UShadow::~UShadow() = default;

CmObject* UShadow::clone() const
{
    return new UShadow(*this);
}

UShadow& UShadow::operator=(const UShadow& other)
{
    CmObject::operator=(other);
    offset = other.offset;
    alpha = other.alpha;
    blurFactor = other.blurFactor;
    setColor(other.color);
    return *this;
}

bool UShadow::operator==(const UShadow& other) const
{
    return offset.h == other.offset.h && offset.v == other.offset.v && color == other.color &&
           blurFactor == other.blurFactor && alpha == other.alpha;
}

void UShadow::setColor(const UColor& newColor)
{
    color = newColor;
    rebuildDeviceColor();
}

// From the channels as stored, also for a palette colour.
void UShadow::rebuildDeviceColor()
{
    cgColor = color.createCGColor(alpha);
}

bool UShadow::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !offset.writeArchive(archive) || !color.writeArchive(archive))
        return false;
    stream->writeFloat(alpha);
    stream->writeFloat(blurFactor);
    return archive.getError() == FArchive::kNoError;
}

bool UShadow::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    bool complete = stream && offset.readArchive(archive) && color.readArchive(archive);
    if (complete && (!stream->readFloat(alpha) || !stream->readFloat(blurFactor)))
        archive.setError(FArchive::kBadStream);
    rebuildDeviceColor();
    return complete && archive.getError() == FArchive::kNoError;
}

bool UShadow::storeAttributes(FAttributes& attributes)
{
    attributes.storeObject("Offset", &offset);
    attributes.storeObject("Color", &color);
    attributes.setFloat("Alpha", alpha);
    attributes.setFloat("BlurFactor", blurFactor);
    return true;
}

bool UShadow::restoreAttributes(FAttributes& attributes)
{
    attributes.restoreObject("Offset", &offset);
    attributes.restoreObject("Color", &color);
    attributes.getFloat("Alpha", alpha);
    attributes.getFloat("BlurFactor", blurFactor);
    rebuildDeviceColor();
    return true;
}
