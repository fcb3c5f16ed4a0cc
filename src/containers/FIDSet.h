#pragma once
#include "containers/CmBitSet.h"

// An allocator of integer identifiers on a bit set: bit n stands for the
// identifier base + n, set while it is in use. allocate hands out the lowest
// free identifier and grows the set by the growth step when every one is
// taken; release frees one for reuse. Not registered by name: it answers the
// bit set's class record and persists as a plain bit set, without its base
// and step. No locks: one owner at a time, as a rule the main thread.
class FIDSet : public CmBitSet
{
    CM_CLASS(FIDSet, CmBitSet)

public:
    FIDSet(int32 base, int32 growthStep);
    FIDSet(const FIDSet& other) = default;
    FIDSet& operator=(const FIDSet& other) = default;

    int32 allocate();
    // An identifier that was never handed out (below the base or beyond the
    // set) is ignored.
    void release(int32 identifier);

    int32 getBase() const { return base; }
    int32 getGrowthStep() const { return growthStep; }

private:
    // Named, so that release(identifier) is seen to hide the reference
    // release on purpose: on an identifier set, release means an identifier.
    using CmBitSet::release;

    int32 base;
    int32 growthStep;
};
