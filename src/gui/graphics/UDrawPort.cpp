/*
 * Lets a view draw in its own coordinates on a device that works in others. The constructors pick
 * the device and the offset, then beginDrawing saves the device's state and narrows its clip to
 * the visible part of the view. The drawing calls transform their coordinates and forward them,
 * while pens, brushes and text measurements pass without an offset. The destructor undoes the
 * set-up and, for a buffered port, first brings the buffer to the screen. The transform, the
 * port's clip and the saved device clip are shared by all of this and must stay in step.
 */
#include "gui/graphics/UDrawPort.h"

#include <cstring>

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/views/UView.h"

// Returning early leaves device null, and that is the whole mark of an empty port: the drawing
// methods and the destructor test it and do nothing. getDrawDevice hands over a reference, which
// the destructor releases, and fills origin with the offset used in the ordinary case.
UDrawPort::UDrawPort(UView* drawingView) : view(drawingView)
{
    if (!view)
        return;
    UPoint origin(0, 0);
    device = view->getDrawDevice(origin);
    if (!device)
        return;
    // An offscreen takes the view's window offset in place of the origin that came with the
    // device.
    if (device->isA("UOffscreen"))
    {
        UPoint offset(0, 0);
        view->getWindowOffset(offset);
        transform = UTransform2D(offset);
    }
    else if (UPhysicalDrawDevice* physical = device->asPhysicalDevice();
             physical && physical->getOwner() && physical->getOwner() != view->getWindow() &&
             physical->getOwner()->isA("UTransparentWindow"))
    {
        // A view drawing on an overlay laid over its window: its offset in
        // its window, less the window position of the parent of the view the
        // overlay covers.
        UPoint offset(0, 0);
        view->localToWindow(offset);
        // The cast rests on the isA test in the condition above. If the covered view or its parent
        // is missing, the plain window offset stays. Otherwise, a view at (40, 60) in its window
        // and a parent at (10, 20) give the offset (30, 40).
        UView* covered = static_cast<UTransparentWindow*>(physical->getOwner())->getTarget();
        if (UView* parent = covered ? covered->getParent() : nullptr)
        {
            UPoint base(0, 0);
            parent->localToWindow(base);
            offset.h -= base.h;
            offset.v -= base.v;
        }
        transform = UTransform2D(offset);
    }
    else
        transform = UTransform2D(origin);
    beginDrawing();
}

// The buffer's reference belongs to the port from here on, so each path either keeps it as device
// or releases it. The update rectangle is kept as a pointer and read again in the destructor, so
// it must outlive the port.
UDrawPort::UDrawPort(UView* drawingView, UDrawDevice* buffer, const URect* update, int mode)
    : view(drawingView), updateRect(update), transferMode(int16(mode))
{
    if (!view)
    {
        if (buffer)
            buffer->release();
        return;
    }
    UPoint offset(0, 0);
    view->getWindowOffset(offset);
    transform = UTransform2D(offset);
    auto* offscreen = buffer && buffer->isKindOf("UOffscreen") ? static_cast<UOffscreen*>(buffer) : nullptr;
    // Three things must hold to draw into the buffer: an update rectangle is given, the device is
    // an offscreen, and it reports itself as a drawing buffer.
    if (updateRect && offscreen && offscreen->isDrawingBuffer())
    {
        drawsIntoBuffer = true;
        device = buffer;
        beginDrawing();
        return;
    }
    // The buffer is not used: the view draws on its own device, clipped to
    // the buffer's area.
    URect area(-30000, -30000, 30000, 30000);
    // The area has to be read before the release below, which may destroy the buffer. With no
    // buffer at all the wide default stays and hardly limits anything.
    if (offscreen)
        area = offscreen->getArea();
    else if (buffer)
        buffer->getClipRect(area);
    if (buffer)
        buffer->release();
    UPoint origin(0, 0);
    device = view->getDrawDevice(origin);
    if (!device)
        return;
    // This must precede beginDrawing, which reads the device's clip and cuts the port's clip down
    // to it.
    device->setClipRect(area);
    beginDrawing();
}

UDrawPort::UDrawPort(const UDrawPort& other)
    : UDrawDevice(other), view(other.view), inFrameCoordinates(other.inFrameCoordinates),
      drawsIntoBuffer(other.drawsIntoBuffer), savedDeviceClip(other.savedDeviceClip), clip(other.clip),
      transform(other.transform), device(other.device), updateRect(other.updateRect), transferMode(other.transferMode)
{
    // Each port releases its own reference and restores the state it saved,
    // so the copy takes a reference and saves the state once more.
    if (!device)
        return;
    device->addRef();
    if (UPhysicalDrawDevice* physical = device->asPhysicalDevice())
        physical->saveState();
}

CmObject* UDrawPort::clone() const
{
    return new UDrawPort(*this);
}

// The order matters. The saved clip goes back first, so the port's narrowed clip is gone when the
// buffer is copied. The copy needs the device, so the release comes last, and restoreState pairs
// with the saveState of beginDrawing or of the copy constructor.
UDrawPort::~UDrawPort()
{
    if (!device)
        return;
    device->setClipRect(savedDeviceClip);
    UPhysicalDrawDevice* physical = device->asPhysicalDevice();
    if (physical && physical->getContextState())
        physical->getContextState()->forget();
    if (drawsIntoBuffer)
        copyBufferToScreen();
    if (physical)
        physical->restoreState();
    device->release();
}

// Runs only from the destructor, while device is still the buffer. The target is the parent's
// device, or the window's own when the view is a window without a parent; for another view without
// a parent, target stays null and nothing is copied.
void UDrawPort::copyBufferToScreen()
{
    UDrawDevice* target = nullptr;
    UPoint origin(0, 0);
    if (UView* parent = view->getParent())
        target = parent->getDrawDevice(origin);
    else if (view->isKindOf("UWindow"))
        // A window's screen: the one it has, else a new one on its own port.
        target = view->getDrawDevice(origin);
    UPhysicalDrawDevice* screen = target ? target->asPhysicalDevice() : nullptr;
    if (screen)
    {
        // This cast is valid because drawsIntoBuffer is set only after the constructor has found
        // the buffer to be a UOffscreen.
        auto* buffer = static_cast<UOffscreen*>(device);
        URect r(clip);
        transformRect(r);
        URect savedClip;
        screen->getClipRect(savedClip);
        if (updateRect)
        {
            // The update rectangle is in the view's coordinates; a copy is transformed, so the
            // caller's rectangle is left as it was.
            URect update(*updateRect);
            transformRect(update);
            buffer->copyToScreen(screen, &update);
        }
        else
        {
            screen->setClipRect(r);
            screen->applyClip();
            buffer->copyToScreen(screen, nullptr);
        }
        // The screen is shared with other drawing, so its clip goes back to what it was before the
        // copy.
        screen->setClipRect(savedClip);
    }
    if (target)
        target->release();
}

bool UDrawPort::isA(const char* name) const
{
    return name && std::strcmp(name, "UDrawPort") == 0;
}

bool UDrawPort::isKindOf(const char* name) const
{
    return UDrawPort::isA(name) || UDrawDevice::isKindOf(name);
}

// Needs view, device and transform to be set. The state is saved before the clip changes, so that
// the destructor can return to it. The device clip is moved into local coordinates and cut with
// the visible part: with offset (100, 50), a device clip of (100, 50, 300, 250) becomes (0, 0,
// 200, 200), and a visible part of (0, 0, 500, 80) leaves (0, 0, 200, 80).
void UDrawPort::beginDrawing()
{
    if (UPhysicalDrawDevice* physical = device->asPhysicalDevice())
        physical->saveState();
    device->getClipRect(savedDeviceClip);
    URect visible;
    view->getVisibleRect(visible);
    URect deviceClip = savedDeviceClip;
    deviceClip.offset(-transform.getOffset().h, -transform.getOffset().v);
    visible.intersect(deviceClip);
    clip = visible;
    // The clip member must be assigned first, because setClipRect intersects with it.
    setClipRect(clip);
}

void UDrawPort::transformRect(URect& rect) const
{
    transform.transform(rect);
}

void UDrawPort::transformPoint(UPoint& point) const
{
    transform.transform(point);
}

// ---- coordinates ------------------------------------------------------------

void UDrawPort::enterFrameCoordinates()
{
    // The flag makes a second call do nothing, so calls do not nest: one leaveFrameCoordinates
    // ends frame coordinates however often they were entered.
    if (inFrameCoordinates || !view)
        return;
    inFrameCoordinates = true;
    const URect& bounds = view->getBounds();
    // At scale 1, an offset of 100 and bounds.left of 20 give an offset of 80, so 20 in the frame
    // lands where local 0 did.
    transform.translate(FTypes::Point(-bounds.left, -bounds.top));
    URect visible;
    view->getVisibleFrame(visible);
    UPoint origin(0, 0);
    // Mapping the window's zero point gives the shift that brings the saved device clip into frame
    // coordinates. The clip is computed afresh from savedDeviceClip, so the earlier local clip
    // leaves no trace in it.
    view->windowToFrame(origin);
    URect deviceClip = savedDeviceClip;
    deviceClip.offset(origin);
    visible.intersect(deviceClip);
    clip = visible;
    setClipRect(clip);
}

void UDrawPort::leaveFrameCoordinates()
{
    if (!inFrameCoordinates || !view)
        return;
    inFrameCoordinates = false;
    const URect& bounds = view->getBounds();
    // Adds back what enterFrameCoordinates took off. The bounds are read again here, so they must
    // not change between the two calls, or the offset would not return to its old value.
    transform.translate(FTypes::Point(bounds.left, bounds.top));
    URect visible;
    view->getVisibleRect(visible);
    UPoint origin(0, 0);
    view->windowToLocal(origin);
    URect deviceClip = savedDeviceClip;
    deviceClip.offset(origin);
    visible.intersect(deviceClip);
    clip = visible;
    setClipRect(clip);
}

void UDrawPort::scale(const UPoint& factor)
{
    transform.scale(factor);
}

UPoint UDrawPort::getScale() const
{
    return UPoint(transform.getScale());
}

bool UDrawPort::prepareText()
{
    // An empty port, or a device with no physical device behind it, answers false, which tells the
    // caller not to draw into the context directly.
    UPhysicalDrawDevice* physical = device ? device->asPhysicalDevice() : nullptr;
    return physical && physical->prepareText();
}

bool UDrawPort::prepareFill()
{
    UPhysicalDrawDevice* physical = device ? device->asPhysicalDevice() : nullptr;
    return physical && physical->prepareFill();
}

// ---- points and lines -------------------------------------------------------

void UDrawPort::lineTo(const UPoint& point)
{
    if (!device)
        return;
    UPoint p(point);
    transformPoint(p);
    device->lineTo(p);
}

void UDrawPort::moveTo(const UPoint& point)
{
    if (!device)
        return;
    UPoint p(point);
    transformPoint(p);
    device->moveTo(p);
}

void UDrawPort::move(const UPoint& delta)
{
    if (!device)
        return;
    const FTypes::Point& s = transform.getScale();
    // A distance is scaled but not offset: at scale 2, a delta of (5, 3) moves the device by (10,
    // 6) wherever the view lies.
    device->move(UPoint(delta.h * s.h, delta.v * s.v));
}

void UDrawPort::drawLines(int32* coords, int32 count)
{
    if (!device || !coords)
        return;
    // Coordinates are taken in pairs; the i + 1 test keeps an odd last value from being read as
    // half a point, and it stays untransformed.
    for (int32 i = 0; i + 1 < count; i += 2)
    {
        FTypes::Point p(coords[i], coords[i + 1]);
        transform.transform(p);
        coords[i] = p.h;
        coords[i + 1] = p.v;
    }
    device->drawLines(coords, count);
}

// ---- rectangles -------------------------------------------------------------

void UDrawPort::eraseRect(const URect& rect)
{
    if (!device)
        return;
    UView* window = view->getWindow();
    // The window's background colour is preferred, and the view's own serves when it has no
    // window. The brush stays set on the device afterwards. The rectangle goes to this port's
    // fillRect untransformed, since that method applies the transform; doing it here too would
    // shift it twice.
    device->setBrush((window ? window : view)->getBackColor());
    fillRect(rect);
}

void UDrawPort::drawRect(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->drawRect(r);
}

void UDrawPort::fillRect(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->fillRect(r);
}

void UDrawPort::invertRect(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->invertRect(r);
}

void UDrawPort::drawEllipse(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->drawEllipse(r);
}

void UDrawPort::fillEllipse(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->fillEllipse(r);
}

void UDrawPort::fillRoundRect(const URect& rect, int radius)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->fillRoundRect(r, radius);
}

void UDrawPort::scrollRect(const URect& rect, const UPoint& delta)
{
    if (!device)
        return;
    URect r(rect);
    transformRect(r);
    device->scrollRect(r, delta);
}

// ---- polygons ---------------------------------------------------------------

namespace {

// Gives the caller a new polygon in device coordinates, to be released after use; the polygon
// passed in is const and is not written to. The count is of numbers, two for each point, so three
// points make a count of 6 and three rounds. Null coordinates skip the loop.
UPolygon* transformedCopy(const UPolygon& polygon, const UTransform2D& transform)
{
    auto* copy = new UPolygon(polygon);
    const int32 count = copy->getCount();
    auto* coords = const_cast<int32*>(copy->getCoords());
    for (int32 i = 0; coords && i + 1 < count; i += 2)
    {
        FTypes::Point p(coords[i], coords[i + 1]);
        transform.transform(p);
        coords[i] = p.h;
        coords[i + 1] = p.v;
    }
    return copy;
}

}  // namespace

void UDrawPort::drawPolygon(const UPolygon& polygon)
{
    if (!device)
        return;
    UPolygon* copy = transformedCopy(polygon, transform);
    device->drawPolygon(*copy);
    copy->release();
}

void UDrawPort::fillPolygon(const UPolygon& polygon)
{
    if (!device)
        return;
    UPolygon* copy = transformedCopy(polygon, transform);
    device->fillPolygon(*copy);
    copy->release();
}

void UDrawPort::drawPolyline(const UPolygon& polygon)
{
    if (!device)
        return;
    UPolygon* copy = transformedCopy(polygon, transform);
    device->drawPolyline(*copy);
    copy->release();
}

// ---- pens, brushes, fonts and shadows ----------------------------------------

namespace {
// What an empty port answers for pen, brush and font.
UPen& emptyPen()
{
    // These three objects are created on first use and shared by all empty ports, so the returned
    // reference is valid after the port is gone, and a change made through it shows up in the next
    // empty port.
    static UPen pen;
    return pen;
}
UBrush& emptyBrush()
{
    static UBrush brush;
    return brush;
}
UFont& emptyFont()
{
    static UFont font;
    return font;
}
}  // namespace

void UDrawPort::setPen(const UPen& pen)
{
    if (device)
        device->setPen(pen);
}

void UDrawPort::setPenColor(int colorIndex)
{
    // Sets a whole new pen built from the colour index, so the former pen's other settings are not
    // carried over.
    if (device)
        device->setPen(UPen(colorIndex));
}

UPen& UDrawPort::getPen()
{
    return device ? device->getPen() : emptyPen();
}

void UDrawPort::setBrush(const UBrush& brush)
{
    if (device)
        device->setBrush(brush);
}

void UDrawPort::setBrushColor(int colorIndex)
{
    if (device)
        device->setBrushColor(colorIndex);
}

UBrush& UDrawPort::getBrush()
{
    return device ? device->getBrush() : emptyBrush();
}

void UDrawPort::setFont(const UFont& font)
{
    if (!device)
        return;
    // Text is scaled through the font size, by the vertical factor alone: size 12 at a factor of 2
    // is set as 24. The caller's font is not touched, because the size is changed on a copy.
    // getFont later returns the device's font, which has the scaled size.
    const int32 scaleV = transform.getScale().v;
    if (scaleV == 1)
    {
        device->setFont(font);
        return;
    }
    UFont scaled(font);
    scaled.setSize(font.getSize() * scaleV);
    device->setFont(scaled);
}

UFont& UDrawPort::getFont()
{
    return device ? device->getFont() : emptyFont();
}

void UDrawPort::setShadow(const UShadow* shadow)
{
    if (device)
        device->setShadow(shadow);
}

// ---- text -------------------------------------------------------------------

void UDrawPort::drawString(const char* text, const URect& rect, int alignment, int margin)
{
    if (!device)
        return;
    // Only the rectangle is transformed; the margin goes on as given and so counts in device
    // units.
    URect r(rect);
    transformRect(r);
    device->drawString(text, r, alignment, margin);
}

void UDrawPort::drawStringAt(const char* text, const UPoint& point)
{
    if (!device)
        return;
    UPoint p(point);
    transformPoint(p);
    device->drawStringAt(text, p);
}

void UDrawPort::drawChar(int character, const UPoint& point)
{
    if (!device)
        return;
    UPoint p(point);
    transformPoint(p);
    device->drawChar(character, p);
}

int UDrawPort::getStringWidth(const char* text)
{
    return device ? device->getStringWidth(text) : 0;
}

void UDrawPort::getStringRect(const char* text, URect& rect)
{
    if (device)
        device->getStringRect(text, rect);
    else
        rect = URect(0, 0, 0, 0);
}

void UDrawPort::getFontMetrics(UFontInfo& metrics)
{
    if (device)
        device->getFontMetrics(metrics);
    else
        metrics = UFontInfo();
}

// ---- bitmaps ------------------------------------------------------------------

void UDrawPort::drawBitmap(UBitmap* bitmap, const UPoint& point, int16 mode)
{
    if (!device)
        return;
    UPoint p(point);
    transformPoint(p);
    device->drawBitmap(bitmap, p, mode);
}

void UDrawPort::drawBitmapRect(UBitmap* bitmap, const URect& source, const URect& destination, int16 mode)
{
    if (!device)
        return;
    // Only the destination is in the view's coordinates. The source selects a part of the bitmap
    // and must not be transformed.
    URect d(destination);
    transformRect(d);
    device->drawBitmapRect(bitmap, source, d, mode);
}

void UDrawPort::drawBitmapAlpha(UBitmap* bitmap, const URect& source, const URect& destination, int alpha,
                                int16 mode)
{
    if (!device)
        return;
    URect d(destination);
    transformRect(d);
    device->drawBitmapAlpha(bitmap, source, d, alpha, mode);
}

// ---- shapes -----------------------------------------------------------------

void UDrawPort::strokeShape(UShape* shape, bool build)
{
    if (!device)
        return;
    // A shape builds its own path, so it is handed the transform instead of being transformed
    // here. The assignment replaces whatever the shape carried and stays in it after the call. A
    // null shape is passed on as it is.
    if (shape)
        shape->transform = transform;
    device->strokeShape(shape, build);
}

void UDrawPort::fillShape(UShape* shape, bool build)
{
    if (!device)
        return;
    if (shape)
        shape->transform = transform;
    device->fillShape(shape, build);
}

void UDrawPort::drawShape(UShape* shape)
{
    if (!device)
        return;
    if (shape)
        shape->transform = transform;
    device->drawShape(shape);
}

// ---- clip -------------------------------------------------------------------

void UDrawPort::setClipRect(const URect& rect)
{
    if (!device)
        return;
    URect r(rect);
    // The intersection comes before the transform because clip is in the view's coordinates. With
    // a clip of (0, 0, 200, 80), a request for (50, 50, 400, 400) becomes (50, 50, 200, 80), and
    // an offset of (100, 50) makes it (150, 100, 300, 130) on the device. As clip itself is not
    // changed, a later call can widen the area again up to that limit.
    r.intersect(clip);
    transformRect(r);
    device->setClipRect(r);
}

void UDrawPort::getClipRect(URect& rect)
{
    if (!device)
    {
        rect = URect(0, 0, 0, 0);
        return;
    }
    // The device answers in its own coordinates, and untransform reverses the mapping: at scale 1
    // the (150, 100, 300, 130) set above comes back as (50, 50, 200, 80).
    device->getClipRect(rect);
    transform.untransform(rect);
}
