#pragma once
#include "skin/script/FScriptObject.h"

class UBitmap;

// "Bitmap", a class scripts construct: Bitmap(width, height, depth) makes a
// new bitmap (1 by 1 and depth 0 by default); one of absurd size (a side
// above kMaxSide or more than kMaxPixels) gets none. Properties "width" and
// "height" (read only); getSection(rect) a new Bitmap of that part.
// The bitmap is retained. The pixels of a bitmap made for a script (by the
// constructor or getSection) count against that script's memory cap
// (IScriptObjectMemory); a skin's bitmap lent to scripts does not.
class USBitmap : public FScriptObject, public IScriptObjectMemory
{
    CM_CLASS(USBitmap, FScriptObject)

public:
    static constexpr int32 kMaxSide = 8192;
    static constexpr int64 kMaxPixels = 16 * 1024 * 1024;

    // Shares bitmap (may be null); madeForScript when its pixels were made
    // for the script that gets it.
    explicit USBitmap(UBitmap* bitmap = nullptr, bool madeForScript = false);
    ~USBitmap() override;

    // IScriptObjectMemory is answered only for a bitmap made for a script.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return FScriptObject::addRef(); }
    int32 release() override { return FScriptObject::release(); }
    // The bytes of the pixels.
    int64 getMemorySize() override;

    static const FScriptClassDescription* getDescription();
    const FScriptClassDescription* getClassDescription() override { return getDescription(); }
    int32 getProperty(int32 id, FTaggedValue* value) override;
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override;

    UBitmap* getBitmap() const { return bitmap; }
    // The bitmap of a value that holds a "Bitmap" object, or null.
    static UBitmap* bitmapOf(const FTaggedValue& value);

private:
    UBitmap* bitmap;
    bool madeForScript;
};
