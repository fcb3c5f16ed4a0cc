#pragma once
#include <atomic>

#include "core/FUID.h"
#include "gui/bitmaps/IWindowShape.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UView.h"

class UBitmap;
class UColor;

// The plain window shape: applying it asks the window for its platform
// window and changes nothing (windows keep their rectangular outline). A
// counted interface object (not a framework object), among the live
// interface objects while it lives. Main thread only.
class UWindowShape : public IWindowShape
{
public:
    UWindowShape();
    // The bitmap and colour are not kept.
    UWindowShape(UBitmap* bitmap, const UColor& transparentColor);
    UWindowShape(const UWindowShape&) = delete;
    UWindowShape& operator=(const UWindowShape&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;
    void apply(UWindow* window) override;
    void update(UWindow*) override {}

protected:
    virtual ~UWindowShape();

private:
    std::atomic<int32> references{1};
};

// A shape made of areas: each a zero-size view in a 100 × 100 area view,
// placed at its offset and attached to the edges its attach word names
// (0x100 left, 0x200 top, 0x400 right, 0x800 bottom), so that applying the
// shape to a window of any size moves the areas with those edges.
class UComplexWindowShape : public IWindowShape
{
public:
    UComplexWindowShape();
    UComplexWindowShape(const UComplexWindowShape&) = delete;
    UComplexWindowShape& operator=(const UComplexWindowShape&) = delete;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;
    // Lays the areas out for the window's size.
    void apply(UWindow* window) override;
    void update(UWindow* window) override { apply(window); }

    // Adds an area; it takes over the caller's reference on areaShape.
    void addArea(IWindowShape* areaShape, int32 attach, const UPoint* offset);
    UView* getAreas() const { return areas; }

protected:
    virtual ~UComplexWindowShape();

private:
    std::atomic<int32> references{1};
    UView* areas;
};

// One area of a complex shape: a view holding its shape (one reference).
class UShapeArea : public UView
{
public:
    explicit UShapeArea(IWindowShape* areaShape);
    ~UShapeArea() override;
    CmObject* clone() const override;

    IWindowShape* getShape() const { return shape; }

private:
    IWindowShape* shape;
};
