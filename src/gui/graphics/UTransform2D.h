#pragma once
#include "core/CmObject.h"
#include "gui/graphics/FTypesGeometry.h"

// The integer mapping a draw port applies between a view's local
// coordinates and its device: device = local * scale + offset, per axis.
// The identity is offset 0, 0 and scale 1, 1. untransform divides with
// truncation toward zero, so it inverts transform exactly only for points
// the scale maps onto; a zero scale is never divided by (the coordinate is
// left as it is after the offset). Not created by name. One thread.
class UTransform2D : public CmObject
{
    CM_CLASS(UTransform2D, CmObject)

public:
    UTransform2D() = default;
    explicit UTransform2D(const FTypes::Point& offset) : offset(offset) {}
    UTransform2D(const UTransform2D& other) : CmObject(other), offset(other.offset), scaleFactor(other.scaleFactor) {}
    UTransform2D& operator=(const UTransform2D& other)
    {
        CmObject::operator=(other);
        offset = other.offset;
        scaleFactor = other.scaleFactor;
        return *this;
    }

    void reset();
    void translate(const FTypes::Point& delta);
    void scale(const FTypes::Point& factor);

    void transform(FTypes::Point& point) const;
    void transform(FTypes::Rect& rect) const;
    void untransform(FTypes::Point& point) const;
    void untransform(FTypes::Rect& rect) const;

    const FTypes::Point& getOffset() const { return offset; }
    const FTypes::Point& getScale() const { return scaleFactor; }

private:
    FTypes::Point offset{0, 0};
    FTypes::Point scaleFactor{1, 1};
};
