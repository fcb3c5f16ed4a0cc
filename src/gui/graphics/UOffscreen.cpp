/*
 * Prepares either a flipped drawing context over a bitmap's pixels or a mere area in window
 * coordinates. Copies share the context and state through shared pointers, while the raw context
 * and state pointers of the base are set again in each copy. Destruction order matters: drawing on
 * the pixels ends before the context is freed, and the bitmap is released last.
 */
#include "gui/graphics/UOffscreen.h"

#include <algorithm>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/views/UView.h"
#include "platform/draw/DrawContext.h"

using tw::platform::DrawContext;
using tw::platform::MemorySync;
using tw::platform::PixelLayout;

int32 UOffscreen::liveCount = 0;

CmObject* UOffscreen::clone() const
{
    return new UOffscreen(*this);
}

UOffscreen::UOffscreen(UBitmap* bitmap) : bitmap(bitmap), sharedState(std::make_shared<UContextState>())
{
    state = sharedState.get();
    if (!bitmap)
        return;
    bitmap->addRef();
    bitmap->getRect(area);

    void* memory = nullptr;
    size_t rowBytes = 0;
    PixelLayout layout = PixelLayout::PremultipliedFirst;
    if (bitmap->isKindOf("UDIBitmap"))
    {
        UDIBitmap* dib = static_cast<UDIBitmap*>(bitmap);
        memory = dib->getBits();
        rowBytes = dib->getRowBytes();
        // Below 32 bits the pixels carry no alpha, so the context is told to skip that component.
        if (dib->getDepth() != 32)
            layout = PixelLayout::NoneSkipFirst;
    }
    else
    {
        memory = bitmap->getPixels();
        // Other bitmaps are taken to have 4 bytes per pixel without row padding: a width of 10
        // gives 40 bytes. A negative width counts as 0.
        rowBytes = size_t(std::max(bitmap->getWidth(), 0)) * 4;
    }
    // Deferred: the drawing reaches the pixels when they are read through
    // the bitmap or the drawing of a port ends, not around every call.
    sharedContext = DrawContext::createBitmapContext(memory, bitmap->getWidth(), bitmap->getHeight(), rowBytes,
                                                     layout, MemorySync::Deferred);
    if (!sharedContext)
        return;
    bitmap->beginDrawing(sharedContext.get());
    // Top-left origin with v growing downward, then the base state that
    // re-clipping restores to.
    sharedContext->translate(0, bitmap->getHeight());
    // Together with the translation this turns v over: at a height of 100, v = 30 lands at 100 -
    // 30 = 70 in the context's upward coordinates.
    sharedContext->scale(1, -1);
    sharedContext->saveState();
    context = sharedContext.get();
}

UOffscreen::UOffscreen(UView* view, const URect& area)
    : area(area), areaForm(true), sharedState(std::make_shared<UContextState>())
{
    owner = view;
    state = sharedState.get();
    if (view)
    {
        UPoint offset(0, 0);
        view->localToWindow(offset);
        // A view at (40, 30) in its window turns the area (0, 0, 10, 10) into (40, 30, 50, 40).
        this->area.offset(offset);
    }
    ++liveCount;
}

UOffscreen::UOffscreen(const UOffscreen& other)
    : UPhysicalDrawDevice(other), area(other.area), bitmap(other.bitmap), areaForm(other.areaForm),
      sharedContext(other.sharedContext), sharedState(other.sharedState)
{
    context = sharedContext.get();
    state = sharedState.get();
    if (bitmap)
        bitmap->addRef();
    // Copies of the area form count as well, balancing the decrement in the destructor.
    if (areaForm)
        ++liveCount;
}

UOffscreen::~UOffscreen()
{
    if (areaForm)
        --liveCount;
    state = nullptr;
    sharedState.reset();
    if (areaForm && liveCount > 0)
        return;
    context = nullptr;
    // The last of the clones ends the context's drawing on the pixels.
    if (sharedContext && sharedContext.use_count() == 1 && bitmap)
        bitmap->endDrawing(sharedContext.get());
    sharedContext.reset();
    if (bitmap)
    {
        // Runs for each bitmap offscreen that goes, clones included, not just for the last one.
        bitmap->pixelsChanged();
        bitmap->release();
        bitmap = nullptr;
    }
}

bool UOffscreen::isDrawingBuffer() const
{
    // One living area form is tolerated; with two, bitmap offscreens answer false as well.
    return context != nullptr && liveCount <= 1;
}

bool UOffscreen::copyToScreen(UPhysicalDrawDevice* screen, const URect*)
{
    return screen != nullptr;
}

int32 UOffscreen::getDrawLimitLow()
{
    return -5;
}

int32 UOffscreen::getDrawLimitHigh()
{
    // An area ending at (300, 200) gives 310.
    return std::max(area.right, area.bottom) + 10;
}
