/*
 * Turns a step counter and the progress inside one step into the position of a single target
 * value. Changes arrive through update(): a change of the sub-progress moves the target at once,
 * while a change of the step value only adjusts the step count and the current step. The target
 * then follows with the next sub-progress change or a call to updateTarget().
 */
#include "gui/dialogs/UTotalProgressCalculator.h"

#include <algorithm>

#include "gui/values/UValue.h"

namespace {
constexpr int32 kStepResolution = 10000;
}

UTotalProgressCalculator::UTotalProgressCalculator(UValue* sub, UValue* total)
{
    setSubProgress(sub, total);
}

UTotalProgressCalculator::~UTotalProgressCalculator()
{
    // Passing nulls ends the observation and gives back the references, so no value goes on
    // notifying a destroyed calculator.
    setSubProgress(nullptr, nullptr);
    setStepValue(nullptr);
}

CmObject* UTotalProgressCalculator::clone() const
{
    auto* copy = new UTotalProgressCalculator(subProgress, target);
    copy->stepCount = stepCount;
    copy->currentStep = currentStep;
    return copy;
}

void UTotalProgressCalculator::setSubProgress(UValue* sub, UValue* total)
{
    // The new value is referenced before the old one is released, so setting the same value again
    // cannot destroy it in between.
    if (sub)
        sub->addRef();
    if (subProgress) {
        subProgress->removeDependent(this);
        subProgress->release();
    }
    subProgress = sub;
    if (subProgress)
        subProgress->addDependent(this);
    if (total)
        total->addRef();
    if (target)
        target->release();
    target = total;
}

void UTotalProgressCalculator::setStepValue(UValue* value)
{
    if (value)
        value->addRef();
    if (stepValue) {
        stepValue->removeDependent(this);
        stepValue->release();
    }
    stepValue = value;
    if (stepValue) {
        stepValue->addDependent(this);
        // Called by hand so that the count and the step are taken over now rather than at the
        // value's next change.
        update(stepValue, 1);
    }
}

void UTotalProgressCalculator::setStepCount(int32 count)
{
    // A count of at least 1 also keeps the division by stepCount valid.
    stepCount = std::max(count, 1);
    if (target)
        target->setMax(stepCount * kStepResolution);
    currentStep = 0;
}

void UTotalProgressCalculator::setStep(int32 index)
{
    currentStep = std::min(index, stepCount - 1);
}

int32 UTotalProgressCalculator::nextStep()
{
    currentStep = std::min(currentStep + 1, stepCount - 1);
    return currentStep;
}

void UTotalProgressCalculator::updateTarget()
{
    if (target && subProgress)
        target->setNormalized((float(currentStep) + subProgress->getNormalized()) / float(stepCount));
}

void UTotalProgressCalculator::update(CmObject* changedObject, int32 code)
{
    if (!changedObject)
        return;
    if (changedObject == subProgress && target) {
        // In step 1 of 4 (counted from 0) with the sub-progress half done, this gives (1 + 0.5) /
        // 4 = 0.375.
        target->setNormalized((float(currentStep) + subProgress->getNormalized()) / float(stepCount));
    } else if (changedObject == stepValue && code != 2) {
        const int32 steps = stepValue->getMax() - stepValue->getMin();
        if (steps != stepCount) {
            stepCount = std::max(steps, 1);
            if (target)
                target->setMax(stepCount * kStepResolution);
            currentStep = 0;
        }
        const int32 position = stepValue->getValue() - stepValue->getMin();
        // A range of 0 to 5 means five steps, 0 to 4. At its end the position is 5 and is held at
        // 4, the last step.
        if (position != currentStep)
            currentStep = std::min(position, stepCount - 1);
    }
}
