#pragma once
#include "gui/views/UView.h"

class UBitmap;

// A view that shows a bitmap at its top-left corner, clipped to the view. It
// holds its own reference to the bitmap; setBitmap swaps it and redraws.
// Main thread only.
class UImage : public UView
{
    CM_CLASS(UImage, UView)

public:
    UImage(const URect& frame, UBitmap* bitmap);
    ~UImage() override;

    bool draw(const URect& updateRect) override;

    // Takes a reference to bitmap (may be null), releases the old one and
    // invalidates the view.
    virtual void setBitmap(UBitmap* newBitmap);
    UBitmap* getBitmap() const { return bitmap; }

protected:
    UBitmap* bitmap = nullptr;
};
