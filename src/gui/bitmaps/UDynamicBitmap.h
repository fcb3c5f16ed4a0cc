#pragma once
#include "gui/bitmaps/UDelegatedBitmap.h"

// A bitmap drawn in nine slices: a centre rectangle of the source divides it
// into four corners, four edges and the centre. Corners keep their size;
// edges and centre are stretched, or repeated at their own size: flag 1
// ("hrepeat") repeats the side edges and the centre downwards, flag 2
// ("vrepeat") the top and bottom edges and the centre across. Everything
// else is passed on to the source. Reference counted; main thread only.
class UDynamicBitmap : public UDelegatedBitmap
{
    CM_CLASS(UDynamicBitmap, UDelegatedBitmap)

public:
    static constexpr int32 kRepeatDown = 1;
    static constexpr int32 kRepeatAcross = 2;

    UDynamicBitmap(UBitmap* source, int32 flags, const URect& centre);
    UDynamicBitmap(const UDynamicBitmap& other);

    const URect& getCentre() const { return centre; }
    int32 getFlags() const { return flags; }

    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;

private:
    URect centre;
    int32 flags;
    bool repeatDown;
    bool repeatAcross;
};
