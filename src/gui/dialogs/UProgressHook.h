#pragma once
#include "core/FTypes.h"

// The progress object that long operations (copies, file transfers) report
// to. It is lent, never referenced: the operation's caller keeps it alive.
// An operation brackets its work with begin() and end(), sets the range
// (setMin, setMax) and the text, reports with setValue and asks isCanceled()
// after each step; the caller cancels by setting the bool it handed to
// setCancelFlag. Values are divided by getStep() by the operation so that
// they fit 32 bits. The base has no progress value of its own (getValue is
// 0; setMin, setMax, setValue and setText do nothing); a dialog or console
// subclass supplies one. One thread: the one that runs the operation.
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
    virtual void setText(const char*) {}
    // The flag is the caller's; null means the operation cannot be cancelled.
    virtual void setCancelFlag(bool* flag) { cancelFlag = flag; }
    virtual bool* getCancelFlag() const { return cancelFlag; }

    virtual void setMin(int32) {}
    virtual void setMax(int32) {}
    virtual void setValue(int32) {}
    virtual int32 getValue() const { return 0; }
    virtual void advance(int32 amount) { setValue(getValue() + amount); }
    // The divisor an operation applies to its progress values; 1 unless set.
    virtual int32 getStep() const { return step; }
    void setStep(int32 divisor) { step = divisor > 0 ? divisor : 1; }

    int32 getDepth() const { return depth; }

private:
    bool* cancelFlag = nullptr;
    int32 depth = 0;
    int32 step = 1;
};
