#pragma once
#include "core/CmObject.h"
#include "gui/graphics/UPolygon.h"
#include "gui/values/IDrawContext.h"

// A polygon a component builds for its draw context: the host-class table
// makes one for the IPolygon identifier, with one reference for the
// component. Main thread.
class UHostPolygon : public CmObject, public IPolygon
{
    CM_CLASS(UHostPolygon, CmObject)

public:
    // Room for 48 coordinates before the point array grows.
    static constexpr int16 kInitialCapacity = 48;

    UHostPolygon();
    UHostPolygon(const UHostPolygon& other);
    UHostPolygon& operator=(const UHostPolygon&) = delete;
    ~UHostPolygon() override;

    // IPolygon gives this face with a reference; the rest as CmObject.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    void addPoint(const int32* point) override;
    void reset() override;

    const UPolygon& getPolygon() const { return polygon; }

    // The host-class provider: a new polygon's IPolygon face.
    static FUnknown* create();

private:
    UPolygon polygon;
};
