/*
 * Wraps a reference-counted UBitmap so that scripts can make, measure and cut bitmaps.
 * createBitmap and getSection set madeForScript on what they make, which lets queryInterface offer
 * the memory interface and getMemorySize be counted. A wrapper may hold no bitmap, so the methods
 * that use its pixels test for that first.
 */
#include "skin/script/USBitmap.h"

#include "gui/bitmaps/UDIBitmap.h"
#include "skin/script/USRect.h"

namespace {

IScriptObject* createBitmap(const FScriptConstruction* construction)
{
    const FScriptArgumentList arguments{construction ? construction->count : 0,
                                        construction ? construction->values : nullptr};
    auto numberAt = [&arguments](int32 index, int32 fallback) {
        const FTaggedValue* value = FScriptObject::argumentAt(&arguments, index);
        return value ? FScriptObject::readInt(*value) : fallback;
    };
    const int32 width = numberAt(0, 1);
    const int32 height = numberAt(1, 1);
    const int32 depth = numberAt(2, 0);
    // Outside input: a size no skin needs makes no bitmap at all.
    if (width <= 0 || height <= 0 || width > USBitmap::kMaxSide || height > USBitmap::kMaxSide ||
        int64{width} * height > USBitmap::kMaxPixels)
        return new USBitmap(nullptr);
    // The pixel limit itself still passes: 4096 by 4096 is 16777216. 8192 by 8192 keeps within
    // both sides but has 67108864 pixels and has already been turned away.
    auto* bitmap = new UDIBitmap(FTypes::Point(width, height), depth);
    auto* made = new USBitmap(bitmap, true);
    // The wrapper has added its own reference, so the one from new is dropped; otherwise the
    // pixels would outlive the wrapper.
    bitmap->release();
    return made;
}

const FScriptPropertyRow kBitmapProperties[] = {{0, "width", 0}, {1, "height", 0}};
const FScriptMethodRow kBitmapMethods[] = {{0, "getSection", 1, 0}};
const FScriptClassDescription kBitmapDescription = {"Bitmap", &createBitmap, 2, kBitmapProperties, 1, kBitmapMethods};

}  // namespace

USBitmap::USBitmap(UBitmap* shared, bool made) : bitmap(shared), madeForScript(made)
{
    if (bitmap)
        bitmap->addRef();
}

USBitmap::~USBitmap()
{
    if (bitmap)
        bitmap->release();
}

CmObject* USBitmap::clone() const
{
    // The clone shares the pixels and keeps the flag, so both objects report the full size of the
    // one bitmap.
    return new USBitmap(bitmap, madeForScript);
}

int32 USBitmap::queryInterface(const uint8* iid, void** obj)
{
    // A bitmap lent by the skin falls through to the base class here, which keeps its pixels out
    // of the script's count.
    if (obj && iid && madeForScript && IScriptObjectMemory::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IScriptObjectMemory*>(this);
        return 0;
    }
    return FScriptObject::queryInterface(iid, obj);
}

int64 USBitmap::getMemorySize()
{
    if (!bitmap)
        return 0;
    const int64 height = bitmap->getHeight();
    // A UDIBitmap tells its real bytes per row; for other kinds 4 bytes a pixel are assumed, so
    // 100 by 50 counts as 20000.
    if (bitmap->isKindOf("UDIBitmap"))
        return static_cast<int64>(static_cast<UDIBitmap*>(bitmap)->getRowBytes()) * height;
    return int64{4} * bitmap->getWidth() * height;
}

const FScriptClassDescription* USBitmap::getDescription()
{
    return &kBitmapDescription;
}

UBitmap* USBitmap::bitmapOf(const FTaggedValue& value)
{
    FScriptObject* object = objectOf(value);
    // The class is checked before the cast, so a "Rect" passed by a script gives null. The bitmap
    // returned is not retained for the caller.
    if (!object || !object->isKindOf("USBitmap"))
        return nullptr;
    return static_cast<USBitmap*>(object)->getBitmap();
}

int32 USBitmap::getProperty(int32 id, FTaggedValue* value)
{
    if (!bitmap)
        return 1;
    if (id == 0)
        setInt(value, bitmap->getWidth());
    else if (id == 1)
        setInt(value, bitmap->getHeight());
    return 0;
}

int32 USBitmap::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const FTaggedValue* given = argumentAt(arguments, 0);
    FScriptObject* object = given ? objectOf(*given) : nullptr;
    if (id != 0 || !bitmap || !object || !object->isKindOf("USRect"))
        return 1;
    // Only what the bitmap has: a script's rectangle may be of any size.
    const URect& asked = static_cast<USRect*>(object)->getRect();
    // On a bitmap of 100 by 80, (-10, 20, 150, 60) is cut to (0, 20, 100, 60).
    const URect rect(asked.left > 0 ? asked.left : 0, asked.top > 0 ? asked.top : 0,
                     asked.right < bitmap->getWidth() ? asked.right : bitmap->getWidth(),
                     asked.bottom < bitmap->getHeight() ? asked.bottom : bitmap->getHeight());
    // A rectangle beside the bitmap ends up reversed: left 120 on a width of 100 gets right 100,
    // and the call answers 1.
    if (asked.right <= asked.left || asked.bottom <= asked.top || rect.right <= rect.left || rect.bottom <= rect.top)
        return 1;
    UBitmap* part = bitmap->copyPart(rect);
    if (!part)
        return 1;
    // Each local reference is released only after the next holder is in place: the wrapper for
    // part, then the result for section.
    auto* section = new USBitmap(part, true);
    part->release();
    setObject(result, section);
    section->release();
    return 0;
}
