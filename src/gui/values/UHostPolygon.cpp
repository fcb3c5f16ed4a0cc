/*
 * Registers a host-class provider at start-up that gives components a polygon through its IPolygon
 * face. Points arrive as coordinate pairs and collect in the UPolygon member until reset, and
 * getPolygon lets host code read them. The provider's caller owns the first reference.
 */
#include "gui/values/UHostPolygon.h"

#include "core/FHostClasses.h"

constinit const FUID IPolygon::iid(0x5C208435, 0xB7864DC6, 0xBD23ED67, 0x324F04E1);

namespace {

// A component adding points without end stops growing the array here.
constexpr int32 kMaxPoints = 65536;

[[maybe_unused]] const bool polygonClassOffered =
    (addStartupFunction([] { FHostClasses::addClass(IPolygon::iid, UHostPolygon::create); }), true);

}  // namespace

UHostPolygon::UHostPolygon() : polygon(kInitialCapacity)
{
}

UHostPolygon::UHostPolygon(const UHostPolygon& other) : CmObject(other), IPolygon(), polygon(other.polygon)
{
}

UHostPolygon::~UHostPolygon() = default;

CmObject* UHostPolygon::clone() const
{
    return new UHostPolygon(*this);
}

FUnknown* UHostPolygon::create()
{
    return static_cast<IPolygon*>(new UHostPolygon);
}

int32 UHostPolygon::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IPolygon::iid.equals(iid)) {
        CmObject::addRef();
        *obj = static_cast<IPolygon*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

void UHostPolygon::addPoint(const int32* point)
{
    // A null point or a full array is ignored silently: with 65535 points one more goes in, with
    // 65536 none does until reset.
    if (!point || polygon.getPointCount() >= kMaxPoints)
        return;
    polygon.addPoint(FTypes::Point(point[0], point[1]));
}

void UHostPolygon::reset()
{
    polygon.clear();
}
