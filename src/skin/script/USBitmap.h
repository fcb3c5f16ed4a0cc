#pragma once
#include "skin/script/FScriptObject.h"

class UBitmap;

// "Bitmap", a class scripts construct: Bitmap(width, height, depth) makes a
// new bitmap (1 by 1 and depth 0 by default); one of absurd size (a side
// above kMaxSide or more than kMaxPixels) gets none. Properties "width" and
// "height" (read only); getSection(rect) a new Bitmap of that part.
// The bitmap is retained.
class USBitmap : public FScriptObject
{
    CM_CLASS(USBitmap, FScriptObject)

public:
    static constexpr int32 kMaxSide = 8192;
    static constexpr int64 kMaxPixels = 16 * 1024 * 1024;

    // Shares bitmap (may be null).
    explicit USBitmap(UBitmap* bitmap = nullptr);
    ~USBitmap() override;

    static const FScriptClassDescription* getDescription();
    const FScriptClassDescription* getClassDescription() override { return getDescription(); }
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;

    UBitmap* getBitmap() const { return bitmap; }
    // The bitmap of a value that holds a "Bitmap" object, or null.
    static UBitmap* bitmapOf(const FTaggedValue& value);

private:
    UBitmap* bitmap;
};
