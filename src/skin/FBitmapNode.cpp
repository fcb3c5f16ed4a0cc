/*
 * Keeps a picture entry's mask and opacity together with one counted reference to the bitmap made
 * from it. Reading the entry again, from XML or from a record, drops that bitmap, since it may no
 * longer match the description. A record can carry the pixels themselves; otherwise the bitmap
 * stays null until it is made from the file.
 */
#include "skin/FBitmapNode.h"

#include <cstdio>
#include <cstring>

#include "containers/CmArray.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"
#include "skin/UIDescription.h"

FBitmapNode::FBitmapNode(const char* nodeName, const char* filePath) : FResNode(nodeName, filePath) {}

FBitmapNode::~FBitmapNode()
{
    setBitmap(nullptr);
}

void FBitmapNode::setBitmap(UBitmap* newBitmap)
{
    // Counted before the old one is released, so setting the bitmap already held cannot destroy
    // it.
    if (newBitmap)
        newBitmap->addRef();
    replaceHeld(bitmap, newBitmap);
}

UBitmap* FBitmapNode::takeBitmap()
{
    UBitmap* taken = bitmap;
    bitmap = nullptr;
    return taken;
}

void FBitmapNode::setMask(const UColor* color)
{
    // Clearing also resets the colour, so no old mask stays behind the flag.
    hasMask = color != nullptr;
    mask = color ? *color : UColor();
}

bool FBitmapNode::dataContains(const char* text) const
{
    return std::strstr(getData(), text) != nullptr;
}

void FBitmapNode::parseAttributes(const CmArray& attributes)
{
    FResNode::parseAttributes(attributes);
    // Read again, the node loads its picture again on next use.
    setBitmap(nullptr);
    UColor color;
    hasMask = getColorAttribute(attributes, "mask", color);
    mask = hasMask ? color : UColor();
    alpha = int16(getIntAttributeOr(attributes, "alpha", -1));
}

void FBitmapNode::writeAttributes(CmArray& attributes) const
{
    FResNode::writeAttributes(attributes);
    if (hasMask)
        setColorAttribute(attributes, "mask", mask);
    else
        setAttribute(attributes, "mask", "");
    if (alpha == -1)
    {
        setAttribute(attributes, "alpha", "");
        return;
    }
    char text[16];
    // 5 becomes "#05" and 128 "#80". The uint16 step stops a negative value from widening to eight
    // digits.
    std::snprintf(text, sizeof text, "#%02X", unsigned(uint16(alpha)));
    setAttribute(attributes, "alpha", text);
}

bool FBitmapNode::readBinary(FStream& stream)
{
    if (!FResNode::readBinary(stream))
        return false;
    setBitmap(nullptr);
    bool present = false;
    UColor color;
    if (!readFlaggedColor(stream, present, color))
        return false;
    setMask(present ? &color : nullptr);
    int32 marker = 0;
    if (!stream.readInt16(alpha) || !stream.readInt32(marker))
        return false;
    // Any other marker ends the record successfully without a bitmap.
    if (marker != kBitmapMarker)
        return true;
    UBitmap* carried = UIDescription::readBitmapPayload(stream);
    if (!carried)
        return false;
    auto* pixels = static_cast<UDIBitmap*>(carried);
    // Alpha and mask were read ahead of the pixels, so both can be applied before the node takes
    // the bitmap.
    pixels->setDrawAlpha(alpha);
    if (hasMask)
        pixels->setTransparentColor(mask);
    setBitmap(carried);
    // setBitmap took its own reference; this gives up the reader's, leaving the node's.
    carried->release();
    return true;
}

bool FBitmapNode::writeBinary(FStream& stream) const
{
    if (!FResNode::writeBinary(stream) || !writeFlaggedColor(stream, hasMask ? &mask : nullptr) ||
        !stream.writeInt16(alpha))
        return false;
    // Only a plain bitmap entry carries its pixels: the derived kinds make
    // their bitmaps again from the entries they name.
    auto* pixels = getTagIndex() == kKind ? dynamic_cast<UDIBitmap*>(bitmap) : nullptr;
    // Without loaded pixels the record still needs its marker, so 0 is written.
    if (!pixels || !static_cast<const UDIBitmap*>(pixels)->getBits())
        return stream.writeInt32(0);
    return stream.writeInt32(kBitmapMarker) && UIDescription::writeBitmapPayload(stream, *pixels, 0);
}
