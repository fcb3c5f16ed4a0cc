#include "gui/values/UDrawContext.h"

#include "core/FHostObject.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/values/UHostPolygon.h"

constinit const FUID IDrawContext::iid(0x16F6C1B5, 0x6D8948E9, 0xAAF45D33, 0xB5EE82F2);

namespace {

URect toRect(const int32* rect)
{
    return URect(rect[0], rect[1], rect[2], rect[3]);
}

UPoint toPoint(const int32* point)
{
    return UPoint(point[0], point[1]);
}

UColor toColor(int32 rgb)
{
    return UColor(uint32(rgb));
}

// A font of the same face with its size, style and factor replaced.
UFont resized(const UFont& face, int32 size, int32 style, float factor)
{
    UFont font(int(face.getFontRef()), face.getName(), size, short(style), face.getMode(), factor);
    font.setColor(face.getColor());
    font.setFlags(face.getFlags());
    return font;
}

UBitmap* bitmapBehind(FUnknown* bitmap)
{
    return static_cast<UBitmap*>(findHostObject(bitmap, "UBitmap"));
}

const UHostPolygon* polygonBehind(FUnknown* polygon)
{
    return static_cast<UHostPolygon*>(findHostObject(polygon, "UHostPolygon"));
}

}  // namespace

UDrawContext::UDrawContext(UDrawDevice* drawDevice) : device(drawDevice)
{
}

UDrawContext::~UDrawContext() = default;

int32 UDrawContext::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IDrawContext::iid.equals(iid)) {
        CmObject::addRef();
        *obj = static_cast<IDrawContext*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

void UDrawContext::setPen(int32 rgb, int32 width, float alpha)
{
    UPen pen(toColor(rgb));
    pen.setWidth(width);
    pen.setAlpha(alpha);
    device->setPen(pen);
}

void UDrawContext::setBrush(int32 rgb, float alpha)
{
    UBrush brush(toColor(rgb));
    brush.setAlpha(alpha);
    device->setBrush(brush);
}

void UDrawContext::setFont(const char* name, int32 size, int32 style, float factor)
{
    if (name && *name) {
        const UFontDesc* found = UFontTable::instance()->findFont(name);
        device->setFont(resized(found ? static_cast<const UFont&>(*found) : UFont(), size, style, factor));
        return;
    }
    device->setFont(resized(device->getFont(), size, style, factor));
}

void UDrawContext::setFontObject(FUnknown* font)
{
    if (const auto* framework = static_cast<const UFont*>(findHostObject(font, "UFont")))
        device->setFont(*framework);
}

void UDrawContext::setTextColor(int32 rgb)
{
    UFont font(device->getFont());
    font.setColor(toColor(rgb));
    device->setFont(font);
}

void UDrawContext::drawLine(const int32* from, const int32* to)
{
    if (!from || !to)
        return;
    device->moveTo(toPoint(from));
    device->lineTo(toPoint(to));
}

void UDrawContext::drawRect(const int32* rect, int32 mode)
{
    if (!rect || mode < 0 || mode > 2)
        return;
    const URect r = toRect(rect);
    if (mode != 0)
        device->fillRect(r);
    if (mode != 1)
        device->drawRect(r);
}

void UDrawContext::drawEllipse(const int32* rect, int32 mode)
{
    if (!rect || mode < 0 || mode > 2)
        return;
    const URect r = toRect(rect);
    if (mode != 0)
        device->fillEllipse(r);
    if (mode != 1)
        device->drawEllipse(r);
}

void UDrawContext::drawPolygon(FUnknown* polygon, int32 mode)
{
    const UHostPolygon* host = polygonBehind(polygon);
    if (!host || mode < 0 || mode > 2)
        return;
    if (mode != 0)
        device->fillPolygon(host->getPolygon());
    if (mode != 1)
        device->drawPolygon(host->getPolygon());
}

void UDrawContext::drawPolyline(FUnknown* polygon)
{
    if (const UHostPolygon* host = polygonBehind(polygon))
        device->drawPolyline(host->getPolygon());
}

void UDrawContext::drawString(const char* text, const int32* rect, int32 align, int32 margin)
{
    if (!text || !rect)
        return;
    device->drawString(text, toRect(rect), align, margin);
}

int32 UDrawContext::getStringWidth(const char* text, int32* width)
{
    const int32 measured = text ? device->getStringWidth(text) : 0;
    if (width)
        *width = measured;
    return measured;
}

void UDrawContext::drawBitmap(FUnknown* bitmap, const int32* point)
{
    if (UBitmap* framework = bitmapBehind(bitmap); framework && point)
        device->drawBitmap(framework, toPoint(point), 0);
}

void UDrawContext::setClipRect(const int32* rect)
{
    if (rect)
        device->setClipRect(toRect(rect));
}

void UDrawContext::getClipRect(int32* rect)
{
    if (!rect)
        return;
    URect clip;
    device->getClipRect(clip);
    rect[0] = clip.left;
    rect[1] = clip.top;
    rect[2] = clip.right;
    rect[3] = clip.bottom;
}

void UDrawContext::drawBitmapRect(FUnknown* bitmap, const int32* source, const int32* destination)
{
    if (UBitmap* framework = bitmapBehind(bitmap); framework && source && destination)
        device->drawBitmapRect(framework, toRect(source), toRect(destination), 3);
}

void UDrawContext::scrollRect(const int32* rect, const int32* delta)
{
    if (rect && delta)
        device->scrollRect(toRect(rect), toPoint(delta));
}

void UDrawContext::drawBitmapAlpha(FUnknown* bitmap, const int32* source, const int32* destination,
                                   unsigned char alpha)
{
    if (UBitmap* framework = bitmapBehind(bitmap); framework && source && destination)
        device->drawBitmapAlpha(framework, toRect(source), toRect(destination), alpha, 6);
}
