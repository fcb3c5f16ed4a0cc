#pragma once
#include "gui/dialogs/UModalDialog.h"

// The modal "Image Options" dialog around a graphic file handler's export
// options view: OK (tag 1) accepts, a value of tag -1 declines, and any other
// way of closing counts as declined. run builds, runs and answers whether the
// user accepted; the dialog owns the options view from then on. Main thread.
class UGraphicSettingsDialog : public UModalDialog
{
public:
    UGraphicSettingsDialog(const URect& frame, uint32 style, const char* title);

    const char* getClassName() const override { return "UGraphicSettingsDialog"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override;

    void update(CmObject* changedObject, int32 message) override;

    bool isAccepted() const { return accepted; }

    // Lays out and runs the dialog around optionsView (taken over); true when
    // the user accepted.
    static bool run(UView* optionsView);

private:
    bool accepted = false;
};
