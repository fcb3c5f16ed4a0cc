#include "gui/graphics/UPolygon.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UPolygon, CmObject, 0);

namespace {

// The most coordinates an archive may ask for: 2^24 points, far beyond any
// drawn shape, so a damaged count cannot make the reader allocate gigabytes.
constexpr int32 kMaxArchivedCount = 1 << 25;

}  // namespace

UPolygon::UPolygon(int16 initialCapacity)
{
    reserve(std::max<int32>(initialCapacity, 0));
}

UPolygon::UPolygon(const UPolygon& other) : CmObject(other), bounds(other.bounds)
{
    if (reserve(other.capacity)) {
        count = other.count;
        if (count > 0)
            std::memcpy(coords, other.coords, sizeof(int32) * static_cast<size_t>(count));
    }
}

UPolygon::~UPolygon()
{
    delete[] coords;
}

CmObject* UPolygon::clone() const
{
    return new UPolygon(*this);
}

// Grows the array to newCapacity, keeping the used coordinates; false (and
// nothing changed) when the memory cannot be had.
bool UPolygon::reserve(int32 newCapacity)
{
    if (newCapacity <= capacity)
        return true;
    int32* grown = new (std::nothrow) int32[static_cast<size_t>(newCapacity)];
    if (!grown)
        return false;
    if (count > 0)
        std::memcpy(grown, coords, sizeof(int32) * static_cast<size_t>(count));
    delete[] coords;
    coords = grown;
    capacity = newCapacity;
    return true;
}

void UPolygon::widenBounds(int32 h, int32 v)
{
    if (h < bounds.left)
        bounds.left = h;
    if (h > bounds.right)
        bounds.right = h;
    if (v < bounds.top)
        bounds.top = v;
    if (v > bounds.bottom)
        bounds.bottom = v;
}

// A polygon made with a capacity below two coordinates is grown first, so
// the start point never lands outside the array.
void UPolygon::setStart(const FTypes::Point& point)
{
    if (capacity < 2 && !reserve(capacity + kGrowth))
        return;
    coords[0] = point.h;
    coords[1] = point.v;
    count = 2;
    widenBounds(point.h, point.v);
}

void UPolygon::addPoint(const FTypes::Point& point)
{
    if (count + 2 > capacity && !reserve(capacity + kGrowth))
        return;
    coords[count] = point.h;
    coords[count + 1] = point.v;
    count += 2;
    widenBounds(point.h, point.v);
}

void UPolygon::setRect(const FTypes::Rect& rect)
{
    setStart(FTypes::Point(rect.left, rect.top));
    addPoint(FTypes::Point(rect.right, rect.top));
    addPoint(FTypes::Point(rect.right, rect.bottom));
    addPoint(FTypes::Point(rect.left, rect.bottom));
}

void UPolygon::offset(int32 dx, int32 dy)
{
    for (int32 i = 0; i + 1 < count; i += 2) {
        coords[i] += dx;
        coords[i + 1] += dy;
    }
}

FTypes::Point UPolygon::getPoint(int32 index) const
{
    if (index < 0 || index >= count / 2)
        return FTypes::Point();
    return FTypes::Point(coords[index * 2], coords[index * 2 + 1]);
}

bool UPolygon::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(count);
    stream->writeInt32Array(coords, count);
    return true;
}

// The count comes from outside: a negative or odd count, or one beyond what
// any drawn shape needs, refuses the record (kBadStream) and leaves the
// polygon as it was; a count beyond the capacity grows the array first.
// The bounds are neither read nor recomputed.
bool UPolygon::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    int32 stored = 0;
    if (!stream->readInt32(stored) || stored < 0 || (stored & 1) || stored > kMaxArchivedCount) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!reserve(stored)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!stream->readInt32Array(coords, stored)) {
        archive.setError(FArchive::kBadStream);
        count = 0;
        return false;
    }
    count = stored;
    return true;
}
