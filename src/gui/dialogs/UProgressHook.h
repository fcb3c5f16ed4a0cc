#pragma once
#include "core/FTypes.h"

// The progress object that long operations (copies, file transfers) report
// to. It is lent, never referenced: the operation's caller keeps it alive.
// An operation asks isCanceled() before each step and stops when it answers
// true; the caller cancels by setting the bool it handed to setCancelFlag.
// The base has no progress value of its own (getValue is 0, setValue does
// nothing); a dialog or console subclass supplies one. One thread: the one
// that runs the operation.
// TODO: nesting, text, range and step arrive with the progress dialogs; the
// streams need only the cancel flag and the value.
class UProgressHook
{
public:
    UProgressHook() = default;
    UProgressHook(const UProgressHook&) = delete;
    UProgressHook& operator=(const UProgressHook&) = delete;
    virtual ~UProgressHook() = default;

    virtual bool isCanceled() const { return cancelFlag && *cancelFlag; }
    // The flag is the caller's; null means the operation cannot be cancelled.
    virtual void setCancelFlag(bool* flag) { cancelFlag = flag; }
    virtual bool* getCancelFlag() const { return cancelFlag; }

    virtual void setValue(int32) {}
    virtual int32 getValue() const { return 0; }

private:
    bool* cancelFlag = nullptr;
};
