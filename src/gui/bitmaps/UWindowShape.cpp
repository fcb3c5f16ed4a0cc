/*
 * Implements two reference-counted window shapes: a plain one whose apply only asks for the
 * platform window, and one built of areas that it lays out to the window's size. Both start with
 * one reference, held by their creator, and delete themselves at the last release. Areas are
 * views, so once addArea has placed them, resizing the view around them is what moves them.
 */
#include "gui/bitmaps/UWindowShape.h"

#include "archive/FInterfaceCount.h"
#include "gui/views/UWindow.h"

constinit const FUID IWindowShape::iid(0x526C5A2B, 0x7B754B24, 0x9095C654, 0x7CA89757);

namespace {

// The identifiers a shape answers: FUnknown's and IWindowShape's.
bool isShapeInterface(const uint8* iid)
{
    return iid && (FUnknown::iid.equals(iid) || IWindowShape::iid.equals(iid));
}

int32 queryShape(IWindowShape* shape, const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    // A refused query still writes null, so the caller's pointer is not left with its old content.
    if (!isShapeInterface(iid))
    {
        *obj = nullptr;
        return -1;
    }
    shape->addRef();
    *obj = shape;
    return 0;
}

}  // namespace

// ---- the plain shape --------------------------------------------------------

UWindowShape::UWindowShape()
{
    incrementInstanceCount();
}

UWindowShape::UWindowShape(UBitmap*, const UColor&) : UWindowShape() {}

UWindowShape::~UWindowShape()
{
    decrementInstanceCount();
}

int32 UWindowShape::queryInterface(const uint8* iid, void** obj)
{
    return queryShape(this, iid, obj);
}

int32 UWindowShape::addRef()
{
    return ++references;
}

int32 UWindowShape::release()
{
    const int32 left = --references;
    if (left == 0)
        delete this;
    return left;
}

void UWindowShape::apply(UWindow* window)
{
    // Windows keep their rectangular outline here.
    if (window)
        window->getWindowRef();
}

// ---- shapes of areas --------------------------------------------------------

UComplexWindowShape::UComplexWindowShape() : areas(new UView(URect(0, 0, 100, 100)))
{
    incrementInstanceCount();
}

UComplexWindowShape::~UComplexWindowShape()
{
    areas->release();
    decrementInstanceCount();
}

int32 UComplexWindowShape::queryInterface(const uint8* iid, void** obj)
{
    return queryShape(this, iid, obj);
}

int32 UComplexWindowShape::addRef()
{
    return ++references;
}

int32 UComplexWindowShape::release()
{
    const int32 left = --references;
    if (left == 0)
        delete this;
    return left;
}

void UComplexWindowShape::addArea(IWindowShape* areaShape, int32 attach, const UPoint* offset)
{
    auto* area = new UShapeArea(areaShape);
    areas->addSubView(area);
    URect r = area->getFrame();
    const URect& parent = areas->getFrame();
    // A new area is an empty rectangle at 0, 0. In a parent 100 wide, 0x400 moves it to h = 100,
    // and an offset of -20 then puts it at 80, which is 20 short of the right edge.
    if (attach & 0x400)
        r.offset(parent.right - r.right, 0);
    if (attach & 0x800)
        r.offset(0, parent.bottom - r.bottom);
    if (offset)
        r.offset(offset->h, offset->v);
    area->setFrame(r, true);
    area->setSizeMode(uint32(attach));
}

void UComplexWindowShape::apply(UWindow* window)
{
    if (!window)
        return;
    URect extent;
    window->getFrameExtent(extent);
    areas->setFrame(extent, true);
    window->getWindowRef();
}

UShapeArea::UShapeArea(IWindowShape* areaShape) : UView(URect(0, 0, 0, 0)), shape(areaShape) {}

UShapeArea::~UShapeArea()
{
    if (shape)
        shape->release();
}

CmObject* UShapeArea::clone() const
{
    // The constructor takes a reference over without counting it, so the copy's own reference is
    // added first; both destructors then release one each.
    if (shape)
        shape->addRef();
    auto* copy = new UShapeArea(shape);
    copy->setFrame(getFrame(), false);
    return copy;
}
