#pragma once
#include "core/CmObject.h"
#include "gui/graphics/FTypesGeometry.h"

// A point as a framework object: reference counted, cloned, created by the
// name "UPoint", written to binary archives (h, v as int32) and stored as
// the integer attributes "H" and "V". Assignment copies the coordinates and
// keeps the reference count; equality through the object protocol is
// identity, value equality is the coordinates'. One thread at a time.
class UPoint : public CmObject, public FTypes::Point
{
    CM_REGISTERED_CLASS(UPoint, CmObject)

public:
    UPoint() = default;
    UPoint(int32 h, int32 v) : FTypes::Point(h, v) {}
    UPoint(const FTypes::Point& point) : FTypes::Point(point) {}
    UPoint(const UPoint& other) : CmObject(other), FTypes::Point(other) {}
    ~UPoint() override;

    UPoint& operator=(const UPoint& other)
    {
        CmObject::operator=(other);
        FTypes::Point::operator=(other);
        return *this;
    }
    UPoint& operator=(const FTypes::Point& other)
    {
        FTypes::Point::operator=(other);
        return *this;
    }

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
};
