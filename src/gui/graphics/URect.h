#pragma once
#include "core/CmObject.h"
#include "gui/graphics/FTypesGeometry.h"

// A rectangle as a framework object: reference counted, cloned, created by
// the name "URect" (0, 0, 0, 0), written to binary archives as four int32 in
// the order top, left, bottom, right, and stored as the integer attributes
// "L", "T", "R", "B" (an absent key leaves its edge alone). Assignment
// copies the edges and keeps the reference count; value equality is
// FTypes::Rect's ==. One thread at a time.
class URect : public CmObject, public FTypes::Rect
{
    CM_REGISTERED_CLASS(URect, CmObject)

public:
    URect() = default;
    URect(int32 l, int32 t, int32 r, int32 b) : FTypes::Rect(l, t, r, b) {}
    URect(int32 width, int32 height) : FTypes::Rect(width, height) {}
    URect(const FTypes::Point& topLeft, const FTypes::Point& bottomRight) : FTypes::Rect(topLeft, bottomRight) {}
    URect(const FTypes::Point& topLeft, int32 width, int32 height) : FTypes::Rect(topLeft, width, height) {}
    URect(const FTypes::Rect& rect) : FTypes::Rect(rect) {}
    URect(const URect& other) : CmObject(other), FTypes::Rect(other) {}
    ~URect() override;

    URect& operator=(const URect& other)
    {
        CmObject::operator=(other);
        FTypes::Rect::operator=(other);
        return *this;
    }
    URect& operator=(const FTypes::Rect& other)
    {
        FTypes::Rect::operator=(other);
        return *this;
    }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
};
