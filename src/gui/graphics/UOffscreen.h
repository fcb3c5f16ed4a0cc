#pragma once
#include <memory>

#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/URect.h"

class UBitmap;
class UView;

// The draw device of pixels that are not on screen, in two forms. Over a
// bitmap: a bitmap context on the bitmap's own pixel memory, flipped so that
// (0, 0) is the top-left pixel; draw on it (usually through a UDrawPort) and
// release it: its destruction marks the bitmap changed. The context defers
// (MemorySync::Deferred): its drawing reaches the pixels when a port's
// drawing ends, when the pixels are read or written through the bitmap's
// calls, and when the offscreen goes (see UBitmap::beginDrawing). The offscreen holds
// a reference to its bitmap. Over an area of a view's window: no pixels and
// no context; a draw port handed one draws directly on the view's device,
// clipped to the area. Living area-form offscreens are counted (liveCount);
// a second one makes every offscreen unusable as a drawing buffer. Clones
// share the context and the state cache; the last of them frees both.
// Main thread only.
class UOffscreen : public UPhysicalDrawDevice
{
    CM_CLASS(UOffscreen, UPhysicalDrawDevice)

public:
    // Bitmap form; a null bitmap or one whose pixels cannot be reached gives
    // an offscreen without context.
    explicit UOffscreen(UBitmap* bitmap);
    // Area form: area in the view's coordinates, kept in window coordinates.
    UOffscreen(UView* view, const URect& area);
    UOffscreen(const UOffscreen& other);
    ~UOffscreen() override;

    const URect& getArea() const { return area; }
    UBitmap* getBitmap() const { return bitmap; }
    bool isDrawingBuffer() const;
    // False without a screen; nothing is copied on this platform.
    bool copyToScreen(UPhysicalDrawDevice* screen, const URect* update);

    int32 getDrawLimitLow() override;
    int32 getDrawLimitHigh() override;

    // Living area-form offscreens.
    static int32 liveCount;

private:
    URect area;
    UBitmap* bitmap = nullptr;
    bool areaForm = false;
    std::shared_ptr<tw::platform::DrawContext> sharedContext;
    std::shared_ptr<UContextState> sharedState;
};
