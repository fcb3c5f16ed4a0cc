#pragma once
#include "gui/dialogs/UModalDialog.h"

// One content view in a dialog with OK, optional Cancel and optional Help
// buttons. OK first asks the window's controller with "modal apply": an
// answer of -1 keeps the dialog open; otherwise the dialog is confirmed and
// closes. Cancel asks the dialog to close and leaves it unconfirmed. The
// skin's "modal ok" message confirms the dialog; "modal cancel" leaves it
// unconfirmed. Main thread only.
class UStandardDialog : public UModalDialog
{
public:
    // The title defaults to the content view's name; the dialog takes a
    // reference to the view and grows to hold it above the button row.
    UStandardDialog(UView* content, uint32 style, bool hasCancel, const char* title, const char* helpTopic,
                    IController* controller);
    ~UStandardDialog() override;

    const char* getClassName() const override { return "UStandardDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    void update(CmObject* changedObject, int32 code) override;
    int32 notify(FMessage* message) override;

    // True until an OK press was accepted.
    bool isCancelled() const { return cancelled; }

private:
    bool cancelled = true;
};
