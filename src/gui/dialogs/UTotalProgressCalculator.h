#pragma once
#include "core/CmObject.h"

class UValue;

// Combines a counter of steps and the progress within the current step
// into one total: the target's normalized position is (current step + the
// sub-progress's normalized position) / step count. The step count and the
// current step come from setStepCount and setStep, or from a step value
// (its range gives the count, its position the step). The calculator holds
// a reference to each value and observes the sub-progress and the step
// value. Main thread.
class UTotalProgressCalculator : public CmObject
{
    CM_CLASS(UTotalProgressCalculator, CmObject)

public:
    UTotalProgressCalculator(UValue* subProgress, UValue* target);
    UTotalProgressCalculator(const UTotalProgressCalculator&) = delete;
    UTotalProgressCalculator& operator=(const UTotalProgressCalculator&) = delete;
    ~UTotalProgressCalculator() override;

    void setSubProgress(UValue* subProgress, UValue* target);
    void setStepValue(UValue* value);
    // At least 1; the target's maximum becomes count x 10000; step 0.
    void setStepCount(int32 count);
    // Held below the step count.
    void setStep(int32 index);
    int32 nextStep();
    void reset() { currentStep = 0; }
    void updateTarget();
    void update(CmObject* changedObject, int32 code) override;

    int32 getStepCount() const { return stepCount; }
    int32 getStep() const { return currentStep; }

private:
    int32 stepCount = 1;
    int32 currentStep = 0;
    UValue* subProgress = nullptr;
    UValue* target = nullptr;
    UValue* stepValue = nullptr;
};
