#pragma once
#include "core/CmObject.h"
#include "gui/graphics/URect.h"
#include "gui/graphics/UPoint.h"

// A growable list of integer points (h and v interleaved) with a running
// bounding rectangle that holds the extreme coordinates themselves (right
// and bottom inclusive). The bounds start inverted (32000, 32000, -32000,
// -32000) and only the constructors and setBounds replace them: setStart,
// clear and offset leave them, so they cover every point added since.
// addPoint grows the array by 512 coordinates when full. Created by the
// name "UPolygon" with room for 48 coordinates. The binary form is the
// count and the used coordinates as int32; no attribute form. One thread.
class UPolygon : public CmObject
{
    CM_REGISTERED_CLASS(UPolygon, CmObject)

public:
    static constexpr int32 kGrowth = 512;
    static constexpr int32 kFactoryCapacity = 48;

    explicit UPolygon(int16 capacity = kFactoryCapacity);
    UPolygon(const UPolygon& other);
    UPolygon& operator=(const UPolygon&) = delete;
    ~UPolygon() override;

    void setStart(const FTypes::Point& point);
    void addPoint(const FTypes::Point& point);
    void setRect(const FTypes::Rect& rect);
    void clear() { count = 0; }
    void offset(int32 dx, int32 dy);
    void offset(const UPoint& delta) { offset(delta.h, delta.v); }

    URect& getBounds() { return bounds; }
    const URect& getBounds() const { return bounds; }
    void setBounds(const URect& rect) { bounds = rect; }

    // Coordinates in use (twice the points) and allocated.
    int32 getCount() const { return count; }
    int32 getCapacity() const { return capacity; }
    int32 getPointCount() const { return count / 2; }
    // The coordinates, h and v of each point in turn; null while none were
    // ever allocated.
    const int32* getCoords() const { return coords; }
    FTypes::Point getPoint(int32 index) const;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    void widenBounds(int32 h, int32 v);
    bool reserve(int32 newCapacity);

    int32* coords = nullptr;
    int32 count = 0;
    int32 capacity = 0;
    URect bounds{32000, 32000, -32000, -32000};
};
