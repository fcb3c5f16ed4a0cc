#pragma once
#include "core/FTypes.h"

class UValue;

// The progress object that long operations (archives, copies, file
// transfers) report to. It is lent, never referenced: the operation's
// caller keeps it alive. An operation brackets its work with begin() and
// end(), sets the range (setMin, setMax) and the text, reports with
// setValue or advance and asks isCanceled() (the caller's flag) or
// isAborted() (the abort value an interface binds its Abort button to)
// after each step. Values are divided by getStep() by the operation so that
// they fit 32 bits. The base passes the reports on to a progress value and
// a text value when it is bound to them (setProgressValue, setTextValue;
// neither is referenced) and drops them otherwise; getValue is then 0.
// Subclasses (a dialog, the console hook) supply the values and act on the
// transitions. processEvents lets the interface breathe during long work on
// the main thread; elsewhere it does nothing.
class UProgressHook
{
public:
    UProgressHook();
    UProgressHook(const UProgressHook&) = delete;
    UProgressHook& operator=(const UProgressHook&) = delete;
    // Releases the abort value.
    virtual ~UProgressHook();

    // Between begin and end; begin and end nest (end is not guarded).
    virtual bool isActive() const { return depth > 0; }
    bool isRunning() const { return isActive(); }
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
    virtual void setAborted(bool state);
    virtual bool isAborted() const;
    // The divisor an operation applies to its progress values; 1 unless set.
    virtual int32 getStep() const { return step; }
    void setStep(int32 divisor) { step = divisor > 0 ? divisor : 1; }
    // Sets the caller's flag, when there is one.
    void cancel();

    void setProgressValue(UValue* value) { progressValue = value; }
    void setTextValue(UValue* value) { textValue = value; }
    UValue* getProgressValue() const { return progressValue; }
    UValue* getTextValue() const { return textValue; }
    // The boolean value an Abort control may be bound to (owned).
    UValue* getAbortValue() const { return abortValue; }

    int32 getDepth() const { return depth; }

    // Gives the interface a chance to run: a full pass of pending work at
    // most every 250 ms (every call while a mouse button is held), a light
    // pass (deferred changes, key modifiers) at most every 30 ms, nothing in
    // between. The controller's idle step is held back meanwhile. Nothing
    // happens off the main thread or without a controller.
    static void processEvents();
    // One idle step of the controller and a fresh read of the modifiers.
    static void runIdle();
    // Passes run so far (tests measure the throttling with them); reset
    // also forgets the times of the last passes.
    static int32 countFullPasses();
    static int32 countLightPasses();
    static void resetPasses();

protected:
    void setDepth(int32 level) { depth = level; }

private:
    UValue* progressValue = nullptr;
    UValue* textValue = nullptr;
    UValue* abortValue = nullptr;
    bool* cancelFlag = nullptr;
    int32 depth = 0;
    int32 step = 1;
};
