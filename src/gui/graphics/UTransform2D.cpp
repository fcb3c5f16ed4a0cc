#include "gui/graphics/UTransform2D.h"

CmObject* UTransform2D::clone() const
{
    return new UTransform2D(*this);
}

void UTransform2D::reset()
{
    offset.set(0, 0);
    scaleFactor.set(1, 1);
}

void UTransform2D::translate(const FTypes::Point& delta)
{
    offset.h += delta.h;
    offset.v += delta.v;
}

void UTransform2D::scale(const FTypes::Point& factor)
{
    scaleFactor.h *= factor.h;
    scaleFactor.v *= factor.v;
}

namespace {

int32 toDevice(int32 local, int32 scale, int32 offset)
{
    if (scale != 1)
        local *= scale;
    return local + offset;
}

// A zero scale maps every point onto the offset; nothing maps back, so the
// coordinate is only moved by the offset rather than divided by zero.
int32 toLocal(int32 device, int32 scale, int32 offset)
{
    device -= offset;
    if (scale != 1 && scale != 0)
        device /= scale;
    return device;
}

}  // namespace

void UTransform2D::transform(FTypes::Point& point) const
{
    point.h = toDevice(point.h, scaleFactor.h, offset.h);
    point.v = toDevice(point.v, scaleFactor.v, offset.v);
}

void UTransform2D::transform(FTypes::Rect& rect) const
{
    rect.left = toDevice(rect.left, scaleFactor.h, offset.h);
    rect.right = toDevice(rect.right, scaleFactor.h, offset.h);
    rect.top = toDevice(rect.top, scaleFactor.v, offset.v);
    rect.bottom = toDevice(rect.bottom, scaleFactor.v, offset.v);
}

void UTransform2D::untransform(FTypes::Point& point) const
{
    point.h = toLocal(point.h, scaleFactor.h, offset.h);
    point.v = toLocal(point.v, scaleFactor.v, offset.v);
}

void UTransform2D::untransform(FTypes::Rect& rect) const
{
    rect.left = toLocal(rect.left, scaleFactor.h, offset.h);
    rect.right = toLocal(rect.right, scaleFactor.h, offset.h);
    rect.top = toLocal(rect.top, scaleFactor.v, offset.v);
    rect.bottom = toLocal(rect.bottom, scaleFactor.v, offset.v);
}
