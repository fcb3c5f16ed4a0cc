#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FTagNode.h"

// The "for" element (kind 43): the view builder builds its children once for
// each value of the loop variable (kept in the name field), from the first
// to the last value of "range" by "step" (1 when new), moving the views by
// "offset" between repetitions. A value whose "condition" fails is skipped
// ("failskip"), skipped leaving its space ("failspace") or ends the loop.
// Only the variable and data are part of the record; the style is never
// written. Main thread.
class FForLoopNode : public FTagNode
{
    TW_SKIN_ELEMENT(FForLoopNode, FTagNode, 43)

public:
    static constexpr int32 kFailSkip = 0x1;
    static constexpr int32 kFailSpace = 0x2;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;

    const char* getVariable() const { return getName(); }
    // h the first value, v the last.
    const UPoint& getRange() const { return range; }
    const UPoint& getOffset() const { return offset; }
    const char* getCondition() const { return condition.text(); }
    int32 getStep() const { return step; }
    int32 getStyle() const { return style; }

private:
    UPoint range;
    UPoint offset;
    FString condition;
    int32 step = 1;
    int32 style = 0;
};
