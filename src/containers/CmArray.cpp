#include "containers/CmArray.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(CmArray, CmContainer, 0);

namespace {

// The largest growth step a stored array may carry: far above any step in
// use, far below a step whose first growth cannot be allocated.
constexpr int32 kMaxStoredGrowthStep = 1 << 16;

}  // namespace

int32 CmObjectSlots::indexOf(const CmObject* object, int32 from) const
{
    for (int32 i = from < 0 ? 0 : from; object && i < count; ++i)
        if (elements[i] == object)
            return i;
    return -1;
}

int32 CmObjectSlots::indexOfCurrent(const CmIterator* iterator) const
{
    return iterator && count > 0 ? indexOf(iterator->current()) : -1;
}

int32 CmObjectSlots::indexOfEqual(const CmObject* object, int32 from) const
{
    for (int32 i = from < 0 ? 0 : from; object && i < count; ++i)
        if (elements[i]->isEqual(object))
            return i;
    return -1;
}

int32 CmObjectSlots::countEqual(const CmObject* object) const
{
    int32 equal = 0;
    for (int32 i = 0; object && i < count; ++i)
        if (elements[i]->isEqual(object))
            ++equal;
    return equal;
}

CmObject* CmObjectSlots::takeAt(int32 index)
{
    CmObject* element = at(index);
    if (element && removeAt(index))
        elements[count] = nullptr;
    return element;
}

void CmObjectSlots::renew(int32 newCapacity, int32 step, int32& capacity)
{
    delta = step < 0 ? 0 : step;
    if (!resize(newCapacity > 0 ? newCapacity : 0, capacity))
        resize(0, capacity);
}

void CmObjectArrayCore::assignFrom(const CmObjectArrayCore& other)
{
    if (&other == this)
        return;
    removeAll();
    slots.renew(other.sizeWord, other.slots.delta, sizeWord);
    copyFrom(other);
}

bool CmObjectArrayCore::removeAt(int32 index)
{
    CmObject* element = slots.takeAt(index);
    if (!element)
        return false;
    releaseElement(element);
    return true;
}

void CmObjectArrayCore::removeAll()
{
    for (int32 i = 0; i < slots.count; ++i) {
        releaseElement(slots.elements[i]);
        slots.elements[i] = nullptr;
    }
    slots.count = 0;
}

CmArray::CmArray(int32 capacity, int32 growthStep) : CmObjectArrayCore(capacity, growthStep) {}

CmArray::CmArray(const CmArray& other) : CmObjectArrayCore(other)
{
    copyFrom(other);
}

CmArray::CmArray(const CmContainer& other) : CmObjectArrayCore(other.getCount(), 0)
{
    copyFrom(other);
}

CmArray& CmArray::operator=(const CmArray& other)
{
    assignFrom(other);
    return *this;
}

CmObject* CmArray::clone() const
{
    return cloneAs<CmArray>();
}

bool CmArray::add(CmObject* object)
{
    if (!object || !slots.append(object, sizeWord))
        return false;
    takeElement(object);
    return true;
}

bool CmArray::insertAt(int32 index, CmObject* object)
{
    if (!object || index < 0 || index > slots.count || !slots.insert(index, object, sizeWord))
        return false;
    takeElement(object);
    return true;
}

bool CmArray::addSorted(CmObject* object)
{
    if (!object)
        return false;
    if (slots.count == 0 || object->compare(slots.elements[slots.count - 1]) >= 0)
        return add(object);
    int32 index = 0;
    // Unless it goes before the first element, it goes before the first
    // element it compares below, so it follows every element equal to it.
    if (object->compare(slots.elements[0]) > 0)
        while (index < slots.count && object->compare(slots.elements[index]) >= 0)
            ++index;
    return insertAt(index, object);
}

bool CmArray::replaceAt(int32 index, CmObject* object)
{
    CmObject* old = slots.at(index);
    if (!object || !old)
        return false;
    // Putting an element in its own place changes nothing; releasing it first
    // would free an owned element that stays in the slot.
    if (old == object)
        return true;
    slots.elements[index] = object;
    takeElement(object);
    releaseElement(old);
    return true;
}

bool CmArray::remove(CmObject* object)
{
    return removeAt(slots.indexOf(object));
}

CmObject* CmArray::findEqual(const CmObject* object) const
{
    return slots.at(slots.indexOfEqual(object));
}

bool CmArray::containsEqual(const CmObject* object) const
{
    return slots.indexOfEqual(object) >= 0;
}

bool CmArray::contains(const CmObject* object) const
{
    return slots.indexOf(object) >= 0;
}

CmIterator* CmArray::newIterator() const
{
    return new (std::nothrow) CmArrayIterator(this);
}

bool CmArray::swap(int32 first, int32 second)
{
    if (!slots.at(first) || !slots.at(second))
        return false;
    std::swap(slots.elements[first], slots.elements[second]);
    return true;
}

void CmArray::sort()
{
    // qsort, unlike std::sort, stays inside the slots even when the elements'
    // compare is not a consistent order.
    auto byCompare = [](const void* a, const void* b) {
        return (*static_cast<CmObject* const*>(a))->compare(*static_cast<CmObject* const*>(b));
    };
    if (slots.count > 1)
        std::qsort(slots.elements, std::size_t(slots.count), sizeof(CmObject*), byCompare);
}

// Binary form: the growth step (int32), then the container's form. The step
// is restored before the elements are added, so the array grows by it while
// they are read. A step beyond any array's need is damage: one growth by it
// would allocate gigabytes.
bool CmArray::readArchive(FArchive& archive)
{
    int32 step = 0;
    if (FStream* stream = archive.getStream())
        stream->readInt32(step);
    if (step < 0 || step > kMaxStoredGrowthStep) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    slots.delta = step;
    return CmContainer::readArchive(archive);
}

bool CmArray::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream)
        return false;
    stream->writeInt32(slots.delta);
    return CmContainer::writeArchive(archive);
}
