#pragma once
#include "gui/dialogs/UModalDialog.h"

class UTextView;

// A small window that tells the user what a long task is doing and lets
// them cancel it: its Cancel button sets the caller's flag, which the task
// reads. While it is open it blocks the application (the controller's
// blocking window): clicks and keys go nowhere else. It does not run a
// loop of its own; the task keeps the interface alive through the
// controller. Main thread.
// TODO: the dialogs layer adds the progress bar, the option value's
// meaning and the window manager's part.
class UProgressDialog : public UModalDialog
{
public:
    // cancelFlag may be null (no Cancel button works then).
    UProgressDialog(const char* title, bool* cancelFlag, int32 option);
    ~UProgressDialog() override;

    const char* getClassName() const override { return "UProgressDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    // Shows the dialog and makes it the application's blocking window.
    void open();
    void close() override;
    void setText(const char* text);
    void getText(FString& out) const;
    int32 getOption() const { return option; }
    // The Cancel button: the flag is set.
    void update(CmObject* changedObject, int32 code) override;

    static constexpr int32 kCancelTag = 2;

private:
    bool* cancelFlag;
    int32 option;
    UTextView* textView = nullptr;
    bool blocking = false;
};
