#pragma once
#include "gui/graphics/UColor.h"
#include "skin/FResNode.h"

class UBitmap;

// The "bitmap" element of a skin (kind 8) and base of the elements derived
// from it (film strip, dynamic and theme bitmaps, sections): a picture file
// with an optional key colour ("mask") and a constant opacity ("alpha",
// 0..255, -1 for none; written "#%02X"). The bitmap made from it on first
// use (UIDescription::makeResource) is kept here, one reference, until the
// node is read again or goes. A "data" holding "temporary" is dropped again
// after a preload; a section whose "data" holds "reference" draws from its
// source instead of copying. Record after the FResNode record: the mask
// behind a presence flag, the alpha (int16), then a bitmap marker (0, or
// kBitmapMarker followed by the bitmap). Main
// thread.
class FBitmapNode : public FResNode
{
    TW_SKIN_ELEMENT(FBitmapNode, FResNode, 8)

public:
    // The marker after which a record carries the bitmap itself.
    static constexpr int32 kBitmapMarker = 0x504D4252;

    FBitmapNode() = default;
    // A node without XML (a script's bitmap, a bitmap made in code).
    FBitmapNode(const char* name, const char* path);
    ~FBitmapNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    // A plain bitmap entry holding its loaded pixels writes the marker and
    // the bitmap (UIDescription::writeBitmapPayload, raw); any other entry
    // writes 0 and loads its bitmap from the file on first use. A carried
    // bitmap is read back with the entry's alpha and mask applied; one that
    // does not read fails the record.
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    // Null when the node has no mask.
    const UColor* getMask() const { return hasMask ? &mask : nullptr; }
    void setMask(const UColor* color);
    int16 getAlpha() const { return alpha; }
    void setAlpha(int16 value) { alpha = value; }
    // "data" holds the text as a plain substring.
    bool dataContains(const char* text) const;

    // The kept bitmap, lent; null until made.
    UBitmap* getBitmap() const { return bitmap; }
    // Keeps a reference to bitmap (may be null) and releases the one held.
    void setBitmap(UBitmap* newBitmap);
    // Forgets the kept bitmap without releasing it: the caller takes over
    // the node's reference.
    UBitmap* takeBitmap();

private:
    UColor mask;
    bool hasMask = false;
    int16 alpha = -1;
    UBitmap* bitmap = nullptr;
};
