#pragma once
#include "gui/dialogs/UModalDialog.h"

class UTextEdit;
class UWindowLayout;

// The small modal dialog that asks for the name of a new or recaptured
// window layout or workspace: one edit field with the layout's name, OK and
// Cancel. OK copies the name into the layout and sets accepted; Cancel
// leaves the layout as it was. The caller runs it, reads isAccepted and
// releases it. Main thread.
class UNewLayoutDialog : public UModalDialog
{
public:
    UNewLayoutDialog(UWindowLayout* layout, const char* title);
    UNewLayoutDialog(const UNewLayoutDialog&) = delete;
    UNewLayoutDialog& operator=(const UNewLayoutDialog&) = delete;
    ~UNewLayoutDialog() override;

    const char* getClassName() const override { return "UNewLayoutDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;
    void update(CmObject* changedObject, int32 message) override;

    bool isAccepted() const { return accepted; }
    UTextEdit* getNameField() const { return nameField; }

private:
    bool accepted = false;
    UWindowLayout* layout = nullptr;
    UTextEdit* nameField = nullptr;
};
