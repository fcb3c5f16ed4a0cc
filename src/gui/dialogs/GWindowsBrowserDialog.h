#pragma once
#include "gui/dialogs/UModalDialog.h"

class GWindowsBrowserView;

// The modal form of the windows browser: a dialog "Windows" holding the
// browser's content. The caller runs it (runModal) and releases it. "OK"
// asks the first selected window to come to the front ("Activate" posted
// through the messenger) and closes the dialog. Main thread only.
class GWindowsBrowserDialog : public UModalDialog
{
    CM_CLASS(GWindowsBrowserDialog, UModalDialog)

public:
    GWindowsBrowserDialog();
    ~GWindowsBrowserDialog() override;
    GWindowsBrowserDialog(const GWindowsBrowserDialog&) = delete;
    GWindowsBrowserDialog& operator=(const GWindowsBrowserDialog&) = delete;

    void update(CmObject* changedObject, int32 message) override;
    GWindowsBrowserView* getBrowserView() const { return browserView; }

private:
    GWindowsBrowserView* browserView = nullptr;
};
