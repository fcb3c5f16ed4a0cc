#pragma once
#include "containers/CmTArray.h"
#include "core/FTypes.h"

class PDeviceNode;
class UValue;

// Records the automatable parameters of a subtree before a change and, when
// destroyed, hands each change to the automation handler of its node as two
// points at the same time (the old value and the new one). More entries than
// a positive limit: nothing is recorded. Lives for the span of one change on
// the main thread.
class PAutomationParamCollector
{
public:
    PAutomationParamCollector(double time, PDeviceNode* root, int32 limit);
    ~PAutomationParamCollector();
    PAutomationParamCollector(const PAutomationParamCollector&) = delete;
    PAutomationParamCollector& operator=(const PAutomationParamCollector&) = delete;

    int32 countEntries() const { return entries.getCount(); }

    struct State
    {
        PDeviceNode* node;
        UValue* value;
        float saved;

        bool operator==(const State& other) const { return node == other.node && value == other.value; }
    };

private:
    double time;
    CmTArray<State> entries;
};
