#pragma once
#include "gui/dialogs/UModalDialog.h"
#include "gui/values/IController.h"
#include "gui/values/UValueContainer.h"

class UControl;
class UProgressBar;
class UValue;

// A window that shows what a long operation on the main thread is doing:
// the title, an information line, a progress bar, optionally the estimated
// time remaining (dialog flag 0x10) and, when the caller gave a stop flag,
// an Abort button. The bar is indeterminate under dialog flag 0x4. Shown,
// it is the application's blocking window (only it takes clicks) without
// running a loop: the operation sets the values and lets the interface
// breathe through UProgressHook::processEvents. The user cancels with the
// Abort button, Escape or Command-"." (only with a stop flag): the caller's
// flag is set. The user cannot close it; close ends it and gives back the
// window's reference. The skin's "ProgressDialog" template replaces the
// built layout; it finds the values "title", "info", "time", "progress"
// and "abort" and may name a bar "progress" and an abort control "abort".
// Main thread.
class UProgressDialog : public UModalDialog, public IController
{
public:
    static constexpr int32 kTimeRemaining = 0x10;
    static constexpr int32 kIndeterminate = 0x4;
    static constexpr int32 kTitleTag = 200;
    static constexpr int32 kInfoTag = 201;
    static constexpr int32 kTimeTag = 202;
    static constexpr int32 kProgressTag = 203;
    static constexpr int32 kStepBarTag = 204;
    static constexpr int32 kStepTag = 205;
    static constexpr int32 kAbortTag = 206;
    // The name the controller's disabling dialog uses.
    static constexpr int32 kCancelTag = kAbortTag;
    static constexpr uint32 kNoTimeShown = 0xFFFFFFFFu;

    // A null title is "Progress"; a given cancel flag is set to false.
    UProgressDialog(const char* title, bool* cancelFlag, int32 dialogFlags);
    ~UProgressDialog() override;

    const char* getClassName() const override { return "UProgressDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }
    // The dialog lives by its own count; its controller face, which the
    // views of its template keep, counts nothing, so they hold no cycle.
    using UModalDialog::addRef;
    using UModalDialog::release;
    int32 notify(FMessage* message) override { return UModalDialog::notify(message); }

    bool show() override;
    void close() override;
    bool canClose() override { return false; }
    bool onMouseDown(const UPoint& where) override { return UView::onMouseDown(where); }
    bool onMouseUp(const UPoint& where) override { return UView::onMouseUp(where); }
    bool onKeyDown(const UKeyCode& key) override;
    bool key(const UKeyCode& key) override { return onKeyDown(key); }
    void update(CmObject* changedObject, int32 code) override;

    UValue* findValue(const char* name) override;
    bool checkCondition(const char* name) override;
    UView* onViewCreated(UView* view, FViewNode* node) override;
    virtual void updateTimeRemaining();

    void setCancelFlag(bool* flag);
    bool isCancelRequested() const { return cancelRequested; }
    void setInfoText(const char* text);
    void setStepText(const char* text);
    void setProgress(int32 value);
    void setProgressMin(int32 value);
    void setProgressMax(int32 value);
    void setStepValue(int32 value);
    int32 getStepValue();
    void setStepMin(int32 value);
    void setStepMax(int32 value);
    void setBarFlags(int32 flags);
    UProgressBar* getBar() const { return bar; }
    UValueContainer& getValues() { return values; }
    int32 getDialogFlags() const { return dialogFlags; }
    uint32 getShownSeconds() const { return shownSeconds; }

    // The window style of the skin's "ProgressDialog" template, else -2.
    static uint32 getTemplateStyle();

    // The names the controller's disabling dialog uses.
    void open() { show(); }
    void setText(const char* text) { setInfoText(text); }
    void getText(FString& out);

protected:
    // The multi-step dialog's start: no values, no layout, no flags.
    UProgressDialog(const URect& frame, const char* title, bool* cancelFlag);
    void cancel();
    void addAbortButton();
    // Sets "time" from the fraction done (0 to 1) as the estimate rules say.
    void showEstimate(float fraction);
    void resetEstimate();
    // Calls the setter on the named value; false when the dialog lacks it.
    bool setNamed(const char* valueName, void (UValue::*setter)(int32), int32 value);

    UProgressBar* bar = nullptr;
    UControl* abortControl = nullptr;
    uint32 startTime = 0;
    uint32 shownSeconds = kNoTimeShown;
    bool* cancelFlag = nullptr;
    bool cancelRequested = false;
    UValueContainer values;
    int32 dialogFlags = 0;

private:
    bool blocking = false;
};

// A progress dialog for work in steps: a step line and a second bar that
// counts the steps ("progressstepbar": value the current step, maximum the
// number of steps) below the bar of the current step ("progress"). It uses
// no skin template.
class UMultiStepProgressDialog : public UProgressDialog
{
public:
    UMultiStepProgressDialog(const char* title, bool* cancelFlag, int32 flags);

    const char* getClassName() const override { return "UMultiStepProgressDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    void updateTimeRemaining() override;
    UProgressBar* getStepBar() const { return stepBar; }

private:
    UProgressBar* stepBar = nullptr;
};
