#pragma once
#include "core/FTypes.h"

class UValue;

// The progress object that long operations (copies, file transfers) report
// to. It is lent, never referenced: the operation's caller keeps it alive.
// An operation brackets its work with begin() and end(), sets the range
// (setMin, setMax) and the text, reports with setValue or advance and asks
// isCanceled() after each step; the caller cancels by setting the bool it
// handed to setCancelFlag. Values are divided by getStep() by the operation
// so that they fit 32 bits. The base passes the reports on to a progress
// value and a text value when it is bound to them (setProgressValue,
// setTextValue; neither is referenced) and drops them otherwise; getValue
// is then 0. Subclasses (a dialog, the console hook) supply the values and
// act on the transitions. One thread: the one that runs the operation.
class UProgressHook
{
public:
    UProgressHook() = default;
    UProgressHook(const UProgressHook&) = delete;
    UProgressHook& operator=(const UProgressHook&) = delete;
    virtual ~UProgressHook() = default;

    // Between begin and end; begin and end nest.
    virtual bool isActive() const { return depth > 0; }
    virtual bool isCanceled() const { return cancelFlag && *cancelFlag; }
    virtual void begin() { ++depth; }
    virtual void end() { --depth; }
    virtual void setText(const char* text);
    // The flag is the caller's; null means the operation cannot be cancelled.
    virtual void setCancelFlag(bool* flag) { cancelFlag = flag; }
    virtual bool* getCancelFlag() const { return cancelFlag; }

    virtual void setMin(int32 value);
    virtual void setMax(int32 value);
    virtual void setValue(int32 value);
    virtual int32 getValue() const;
    // The value moved on by amount; answers amount.
    virtual int32 advance(int32 amount);
    // The divisor an operation applies to its progress values; 1 unless set.
    virtual int32 getStep() const { return step; }
    void setStep(int32 divisor) { step = divisor > 0 ? divisor : 1; }

    void setProgressValue(UValue* value) { progressValue = value; }
    void setTextValue(UValue* value) { textValue = value; }
    UValue* getProgressValue() const { return progressValue; }
    UValue* getTextValue() const { return textValue; }

    int32 getDepth() const { return depth; }

protected:
    void setDepth(int32 level) { depth = level; }

private:
    UValue* progressValue = nullptr;
    UValue* textValue = nullptr;
    bool* cancelFlag = nullptr;
    int32 depth = 0;
    int32 step = 1;
};
