#include "containers/FIDSet.h"

#include <algorithm>
#include <limits>

FIDSet::FIDSet(int32 firstIdentifier, int32 step) : CmBitSet(step), base(firstIdentifier), growthStep(step)
{
}

CmObject* FIDSet::clone() const
{
    return new FIDSet(*this);
}

int32 FIDSet::allocate()
{
    int32 index = findFirstClear();
    if (index < 0) {
        index = size;
        // A negative step would cut identifiers that are still in use; set
        // below grows the set by one bit in any case.
        const int64 grown = int64(size) + std::max(growthStep, 0);
        setSize(static_cast<int32>(std::min<int64>(grown, std::numeric_limits<int32>::max())));
    }
    set(index);
    return static_cast<int32>(int64(index) + base);
}

void FIDSet::release(int32 identifier)
{
    // Clearing a bit beyond the set would only grow it to hold a bit that is
    // clear already; a stray identifier must not allocate memory.
    const int64 index = int64(identifier) - base;
    if (index >= 0 && index < size)
        clear(static_cast<int32>(index));
}
